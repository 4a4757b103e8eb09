#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: start-up (LoginMode 1), change of operator (2) and leave lock (3).
class TForm_XT_UserLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_XT_UserLogin(QWidget* parent = nullptr);

    int LoginMode = 1;

    QLabel* Image1;
    QLabel* LB_Ver;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* BoxOp;
    QLineEdit* MaskEdit1;
    QCheckBox* CheckBox1;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

public slots:
    void reject() override; // Escape and the window manager's close do nothing

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_closing = false;
};
