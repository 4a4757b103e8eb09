#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "更新学员班级" / "更新学员性别": asks for the class or sex of a batch update.
class TForm_AA_UpdateFlag2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_AA_UpdateFlag2(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* BoxGoodsFlag;
    QPushButton* BitBtn2; // 确定
    QPushButton* BitBtn3; // 取消
    int Confirmed = 0;
    int UpdateKind = 0; // 0 class, 1 sex

    QString chosenText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_filled = false;
};
