#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class ListView;

// 交费提醒: the students whose fees fall due, modeless; every use of the command opens
// a new one, which frees itself when closed.
class TForm_AA_Company_Edit2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_AA_Company_Edit2(QWidget* parent = nullptr);

    QToolButton* SpeedButton3;
    QToolButton* SpeedButton1;
    QToolButton* SpBtClose;
    ListView* ListView1;
    QStatusBar* StatusBar1;
    QMenu* AutoResfreshPop1;

    void LoadList();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void ListView1ColumnClick(int column);
    void N2Click();
    void N3Click();
    void N13Click();

    int checkedCount() const;
    qint64 selectedCompanyId() const;

    // 转入开单 hands the student to receipt entry through this (the main window's
    // DispatchSaleCommand(1) unless replaced).
    static void setTransferHandler(std::function<void()> handler);
    // The batch SMS dialog (list, checked count, refer bill type), once it exists.
    static void setBatchSmsHandler(std::function<void(ListView*, int, int)> handler);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePanels();

    QLabel* m_total;
    QLabel* m_current;
    QLabel* m_checked;
    int m_sortColumn = -1;
    bool m_directionOne = true;
    bool m_loaded = false;
};
