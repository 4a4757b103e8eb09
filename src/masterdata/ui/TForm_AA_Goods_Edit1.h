#pragma once

#include "EditDialogBase.h"
#include "masterdata/GoodsRecords.h"

class CategoryBox;
class PopupCloser;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TForm_AA_Tree_Select1;

// "项目资料": adds or changes one charge item of the charge-item list.
class TForm_AA_Goods_Edit1 : public EditDialogBase
{
    Q_OBJECT

public:
    explicit TForm_AA_Goods_Edit1(QWidget* parent = nullptr);

    int DefaultTypeId = 0;
    QString DefaultTypeName;
    int TypeId = 0; // 0: no category

    QLineEdit* Edit1; // 编号
    QLineEdit* Edit5; // 名称
    QLineEdit* Edit2; // 助记码
    CategoryBox* BoxType;
    QLineEdit* Edit4; // 规格
    QComboBox* ComboBox1; // 单位
    QLineEdit* Edit3; // 单价
    QLineEdit* Edit6; // 条码
    QCheckBox* CheckBox1; // 固定项目
    TForm_AA_Tree_Select1* Form_AA_Tree_Select11;

    masterdata::GoodsFields Loaded;

    void Edit3Exit();
    void BoxTypeDropDown();
    void BoxTypeChange();
    void BoxTypeExit();
    void TreeDblClick();
    masterdata::GoodsFields shownFields() const;

protected:
    bool saveFields(int mode) override;
    void prepare() override;
    void loadValues(int kind) override;
    bool isChanged() const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFrame();
    void mouseButtonAnywhere(QObject* target);
    PopupCloser* m_closer;
};
