#pragma once

#include <QWidget>

class QMenu;
class QToolButton;
class TFrame_SS_Sale_HideDetail1;
class TFrame_SS_Sale_ShowDetail1;

// "单据录入": holds both entry frames for the life of the program and shows the one the
// option receiptsample chooses. Closing it only minimises it.
class TForm_SS_Sale : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_SS_Sale(QWidget* parent = nullptr);

    QWidget* Panel1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QMenu* PopupMenu1;

    // Builds both frames; run once, at the first show.
    void FormShow();
    void SpeedButton1Click();
    void N1Click();
    void N2Click();

    TFrame_SS_Sale_ShowDetail1* itemisedFrame() const { return ItemisedFrame; }
    TFrame_SS_Sale_HideDetail1* simpleFrame() const { return SimpleFrame; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showSimple(bool simple);
    void storeSample(bool simple);
    void checkProposedNumber(bool simple);
    void placeSimpleFrame();

    QWidget* m_body;
    TFrame_SS_Sale_ShowDetail1* ItemisedFrame = nullptr;
    TFrame_SS_Sale_HideDetail1* SimpleFrame = nullptr;
};
