#pragma once

#include "EditDialogBase.h"

class QLineEdit;

// "分类资料": adds a category beside or below the selected one, or changes one.
class TForm_AA_Tree_Edit1 : public EditDialogBase
{
    Q_OBJECT

public:
    explicit TForm_AA_Tree_Edit1(QWidget* parent = nullptr);

    // EditMode: 0 beside the selected node, 1 below it, 2 edit it.
    int ParentId = -1;
    int NodeId = 0;
    QString TableName = QStringLiteral("aa_goodstype");
    QString KeyField = QStringLiteral("goodstypeid");
    bool Saved = false;
    QString LoadedName;
    QString LoadedCode;

    QLineEdit* Edit1; // 名称
    QLineEdit* Edit2; // 编号

protected:
    // Saves in the dialog's own mode, whichever button asked (保存新增 adds nothing in mode 2).
    bool saveFields(int mode) override;
    void loadValues(int kind) override;
    bool isChanged() const override;
};
