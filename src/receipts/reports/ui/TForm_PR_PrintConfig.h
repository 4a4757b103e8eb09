#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;
class TForm_PR_PrintConfig_Edit1;

// "打印配置": the print styles, their layouts, new styles, imports, exports and deletes.
class TForm_PR_PrintConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_PR_PrintConfig(QWidget* parent = nullptr);

    QTableWidget* DBGridEh6;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn8;
    QPushButton* BitBtn11;
    QPushButton* BitBtn4;
    QPushButton* BitBtn9;
    QPushButton* BitBtn7;
    QPushButton* BitBtn3;

    void LoadStyles(int selectRecId = 0);
    int currentRecId() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn8Click();
    void BitBtn11Click();
    void BitBtn4Click();
    void BitBtn9Click();
    void BitBtn7Click();

    // Runs the style dialog; tests replace it to stay out of exec().
    std::function<void(TForm_PR_PrintConfig_Edit1&)> runEditDialog;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runStyleDialog(int editMode, const QString& sourceFile, const QString& proposedName);
    bool m_loaded = false;
};
