#pragma once

#include "EditDialogBase.h"
#include "masterdata/CodeLists.h"

class QLineEdit;

// The edit dialog of a code list (收款方式, 备注资料, 班级资料, 单位资料).
class CodeListEditDialog : public EditDialogBase
{
    Q_OBJECT

public:
    explicit CodeListEditDialog(masterdata::CodeListKind kind, QWidget* parent = nullptr);

    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // mnemonic code
    QString LoadedName;
    QString LoadedNameCode;

    void Edit1Exit();
    void Edit2Exit();

protected:
    bool saveFields(int mode) override;
    void loadValues(int kind) override;
    bool isChanged() const override;

private:
    masterdata::CodeListKind m_kind;
};
