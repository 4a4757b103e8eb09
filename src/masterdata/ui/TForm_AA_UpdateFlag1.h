#pragma once

#include <QDialog>

class BlankDateEdit;
class QPushButton;

// "更新下次交费": asks for the next due date of a batch update (blank clears it).
class TForm_AA_UpdateFlag1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_AA_UpdateFlag1(QWidget* parent = nullptr);

    BlankDateEdit* D_Date1;
    QPushButton* BitBtn2; // 确定
    QPushButton* BitBtn3; // 取消
    int Confirmed = 0;
    QString NextDateText;
};
