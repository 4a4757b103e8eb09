/*
 * Declares the password dialog: a read-only name field, three masked fields for the old, new and
 * repeated password, save and exit buttons, and a reset-to-empty button.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// 更改登陆密码: the logged-in operator changes or clears his own password.
class TForm_XT_UserChangePWD : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_XT_UserChangePWD(QWidget* parent = nullptr);

    QLineEdit* ComboBox1;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QLineEdit* MaskEdit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QToolButton* SpeedButton1;

    void BitBtn1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
