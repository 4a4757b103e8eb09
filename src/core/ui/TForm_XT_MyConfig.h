#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// 我的设置: the logged-in operator's idle lock time and print preview preferences.
class TForm_XT_MyConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_XT_MyConfig(QWidget* parent = nullptr);

    QLineEdit* Edit1;     // 离开锁定时间
    QCheckBox* CheckBox1; // 打印单据前先预览
    QCheckBox* CheckBox2; // 保存单据后直接打印预览
    QPushButton* BitBtn1; // 保存(&S)
    QPushButton* BitBtn2; // 退出(&C)

    void FormShow();
    void Edit1Exit();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
