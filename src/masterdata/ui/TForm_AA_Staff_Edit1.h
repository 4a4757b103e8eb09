#pragma once

#include "EditDialogBase.h"
#include "masterdata/StaffRecords.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "员工资料": adds or changes one staff member of the staff list.
class TForm_AA_Staff_Edit1 : public EditDialogBase
{
    Q_OBJECT

public:
    explicit TForm_AA_Staff_Edit1(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 编号
    QLineEdit* Edit5; // 姓名
    QLineEdit* Edit2; // 助记码
    QComboBox* ComboBox1; // 类型
    QCheckBox* CheckBox1; // 登陆标志
    masterdata::StaffFields Loaded;

    masterdata::StaffFields shownFields() const;

protected:
    bool saveFields(int mode) override;
    void loadValues(int kind) override;
    bool isChanged() const override;
};
