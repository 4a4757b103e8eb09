#pragma once

#include "sms/SmsConfigStore.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// 短信参数设置: the shared sm_smsconfig row and this workstation's gateway (config.ini).
class TForm_SM_Config : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SM_Config(QWidget* parent = nullptr);

    // Set by a successful save; the opener then reloads the settings.
    bool Saved = false;

    QComboBox* BoxSendType;
    QComboBox* BoxDefaulttemplet;
    QLineEdit* Edit3;     // account
    QLineEdit* MaskEdit2; // password
    QTabWidget* PageControl2;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QPlainTextEdit* Memo4;
    QPlainTextEdit* Memo5;
    QPlainTextEdit* Memo6;
    QLineEdit* Edit1; // company short name
    QLineEdit* Edit2; // signature
    QButtonGroup* RadioGroup1;
    QPushButton* BitBtn4; // save
    QPushButton* BitBtn1; // leave

    void FormShow();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* memo(int index) const;

    SmsConfig m_config;
    bool m_shown = false;
};
