#pragma once

#include "EditDialogBase.h"
#include "masterdata/StudentRecords.h"

class BlankDateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "学员资料": adds or changes one student of the student list.
class TForm_AA_Company_Edit1 : public EditDialogBase
{
    Q_OBJECT

public:
    explicit TForm_AA_Company_Edit1(QWidget* parent = nullptr);

    QString DefaultClass;

    QLineEdit* Edit6;  // 学号
    QLineEdit* Edit1;  // 姓名
    QLineEdit* Edit2;  // 助记码
    QComboBox* ComboBox2; // 性别
    QComboBox* ComboBox1; // 班级
    QLineEdit* Edit3;  // 联系人
    QLineEdit* Edit4;  // 联系电话
    QLineEdit* Edit5;  // 地址
    BlankDateEdit* D_Date1; // 入学日期
    QComboBox* BoxChargetype;
    QLineEdit* Edit10; // 天数/日期
    BlankDateEdit* D_Date3; // 下次交费
    BlankDateEdit* D_Date2; // 结业日期
    QLineEdit* Edit9;  // 备注
    QCheckBox* CheckBox1; // 已结业/退学

    masterdata::StudentFields Loaded;

    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void Edit10Exit();
    masterdata::StudentFields shownFields() const;

protected:
    bool saveFields(int mode) override;
    void prepare() override;
    void loadValues(int kind) override;
    bool isChanged() const override;

private:
    void exchangeNameAndLinkman();
};
