#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 公司信息: the organisation record. Also the first-run prompt at start-up.
class TFrm_Company : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Company(QWidget* parent = nullptr);

    bool ShowSavedMessage = true;
    bool Saved = false;

    QLineEdit* Edit3; // name
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn2; // save
    QPushButton* BitBtn1; // leave

    void FormShow();
    void BitBtn2Click();

    // The start-up use: its caption, "下次再说(&C)" and no close box.
    void makeFirstRunPrompt();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
