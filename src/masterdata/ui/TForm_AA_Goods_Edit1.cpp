#include "TForm_AA_Goods_Edit1.h"

#include "CategoryBox.h"
#include "CategoryTreeView.h"
#include "GoodsRows.h"
#include "PopupCloser.h"
#include "TForm_AA_Tree_Select1.h"
#include "masterdata/CodeLists.h"
#include "platform/text/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

using namespace masterdata;

namespace {

bool isWithin(QObject* target, const QWidget* widget)
{
    for (QObject* o = target; o; o = o->parent())
        if (o == widget)
            return true;
    return false;
}

} // namespace

TForm_AA_Goods_Edit1::TForm_AA_Goods_Edit1(QWidget* parent) : EditDialogBase(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Goods_Edit1"));
    setWindowTitle(QStringLiteral("项目资料"));
    resize(347, 478);
    auto edit = [this](const char* name, int limit) {
        auto* e = new QLineEdit(Panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(limit);
        return e;
    };
    Edit1 = edit("Edit1", 50);
    Edit1->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    Edit5 = edit("Edit5", 100);
    Edit2 = edit("Edit2", 100);
    BoxType = new CategoryBox(Panel);
    BoxType->setObjectName(QStringLiteral("BoxType"));
    Edit4 = edit("Edit4", 100);
    ComboBox1 = new QComboBox(Panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->lineEdit()->setMaxLength(50);
    Edit3 = edit("Edit3", 50);
    Edit3->setText(QStringLiteral("0"));
    Edit6 = edit("Edit6", 50);
    CheckBox1 = new QCheckBox(QStringLiteral("固定项目"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    addField(QStringLiteral("编号："), Edit1, 0);
    addField(QStringLiteral("名称："), Edit5, 1);
    addField(QStringLiteral("助记码："), Edit2, 2);
    addField(QStringLiteral("类别："), BoxType, 3);
    addField(QStringLiteral("规格："), Edit4, 4);
    addField(QStringLiteral("单位："), ComboBox1, 5);
    addField(QStringLiteral("单价："), Edit3, 6);
    addField(QStringLiteral("条码："), Edit6, 7);
    static_cast<QGridLayout*>(Panel->layout())->setRowStretch(8, 1);
    // The check box sits at the top right, above the buttons.
    if (auto* side = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout()))
        side->insertWidget(0, CheckBox1);

    Form_AA_Tree_Select11 = new TForm_AA_Tree_Select1(Panel);
    m_closer = new PopupCloser([this](QObject* target) { mouseButtonAnywhere(target); }, this);

    setMnemonicFields(Edit5, Edit2);
    onLeave(Edit5, [this] { fillMnemonic(Edit5, Edit2); });
    onLeave(Edit2, [this] { fillMnemonic(Edit5, Edit2); });
    onLeave(Edit3, [this] { Edit3Exit(); });
    onLeave(BoxType, [this] { BoxTypeExit(); });
    BoxType->onDropDown = [this] { BoxTypeDropDown(); };
    connect(BoxType->lineEdit(), &QLineEdit::textEdited, this, &TForm_AA_Goods_Edit1::BoxTypeChange);
    connect(Form_AA_Tree_Select11->TreeView1, &QTreeWidget::itemDoubleClicked, this,
            &TForm_AA_Goods_Edit1::TreeDblClick);
}

void TForm_AA_Goods_Edit1::prepare()
{
    Form_AA_Tree_Select11->LoadCategoryTree();
    ComboBox1->clear();
    ComboBox1->addItems(codeListNames(CodeListKind::Units));
}

void TForm_AA_Goods_Edit1::showEvent(QShowEvent* event)
{
    EditDialogBase::showEvent(event);
    placeFrame();
}

void TForm_AA_Goods_Edit1::resizeEvent(QResizeEvent* event)
{
    EditDialogBase::resizeEvent(event);
    placeFrame();
}

void TForm_AA_Goods_Edit1::placeFrame()
{
    const QRect box = BoxType->geometry();
    Form_AA_Tree_Select11->setGeometry(box.left(), box.bottom(), 211, 120);
    Form_AA_Tree_Select11->hide();
}

void TForm_AA_Goods_Edit1::BoxTypeDropDown()
{
    if (Form_AA_Tree_Select11->isVisible()) {
        Form_AA_Tree_Select11->hide();
    } else {
        const QRect box = BoxType->geometry();
        Form_AA_Tree_Select11->move(box.left(), box.bottom());
        Form_AA_Tree_Select11->show();
        Form_AA_Tree_Select11->raise();
    }
    BoxType->lineEdit()->end(false);
}

void TForm_AA_Goods_Edit1::BoxTypeChange()
{
    if (!Form_AA_Tree_Select11->isVisible())
        BoxTypeDropDown();
    TypeId = 0; // a typed text is no category
}

void TForm_AA_Goods_Edit1::BoxTypeExit()
{
    if (TypeId == 0)
        BoxType->setEditText(QString());
}

void TForm_AA_Goods_Edit1::TreeDblClick()
{
    if (QTreeWidgetItem* node = selectedNode(Form_AA_Tree_Select11->TreeView1)) {
        const NODEDATA n = nodeData(node);
        TypeId = n.id > 0 ? n.id : 0;
        BoxType->setEditText(TypeId == 0 ? QString() : n.name);
    }
    Form_AA_Tree_Select11->hide();
    Edit4->setFocus();
}

void TForm_AA_Goods_Edit1::mouseButtonAnywhere(QObject* target)
{
    if (!Form_AA_Tree_Select11->isVisible())
        return;
    const bool inTree = isWithin(target, Form_AA_Tree_Select11->TreeView1);
    const bool inFocusedBox = isWithin(target, BoxType) && BoxType->hasFocus();
    if (!inTree && !inFocusedBox)
        Form_AA_Tree_Select11->hide();
}

bool TForm_AA_Goods_Edit1::eventFilter(QObject* watched, QEvent* event)
{
    // Tab and Enter leave the box: the tree would otherwise stay open over the fields below.
    if (watched == BoxType && event->type() == QEvent::KeyPress && Form_AA_Tree_Select11->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)
            Form_AA_Tree_Select11->hide();
    }
    return EditDialogBase::eventFilter(watched, event);
}

void TForm_AA_Goods_Edit1::Edit3Exit()
{
    const auto n = text::parseNumber(Edit3->text());
    if (!n || *n < 0)
        Edit3->setText(QStringLiteral("0"));
}

GoodsFields TForm_AA_Goods_Edit1::shownFields() const
{
    GoodsFields f;
    f.code = Edit1->text();
    f.name = Edit5->text();
    f.namecode = Edit2->text();
    f.typeId = TypeId;
    f.goodsModal = Edit4->text();
    f.unit = ComboBox1->currentText();
    f.price = normalisedPrice(Edit3->text());
    f.barcode = Edit6->text();
    f.fixed = CheckBox1->isChecked();
    return f;
}

void TForm_AA_Goods_Edit1::loadValues(int kind)
{
    if (kind == 0) {
        Loaded = GoodsFields();
        Loaded.typeId = DefaultTypeId;
        TypeId = DefaultTypeId;
        for (QLineEdit* e : {Edit1, Edit5, Edit2, Edit4, Edit6})
            e->clear();
        ComboBox1->setEditText(QString());
        Edit3->setText(QStringLiteral("0"));
        BoxType->setEditText(DefaultTypeName);
        CheckBox1->setChecked(false);
        return;
    }
    if (!CurrentItem)
        return;
    const ListRow row = ListWindow::rowOf(CurrentItem);
    GoodsFields f;
    f.code = row.cells.value(0);
    f.name = row.cells.value(1);
    f.namecode = row.cells.value(2);
    f.goodsModal = row.cells.value(4);
    f.unit = row.cells.value(5);
    f.price = text::parseNumber(row.cells.value(6)).value_or(0);
    f.barcode = row.cells.value(7);
    f.typeId = text::toIntOr(row.hidden.value(GoodsHiddenTypeId), 0);
    f.fixed = text::toIntOr(row.hidden.value(GoodsHiddenFixed), 0) != 0;
    RecordId = row.hidden.value(GoodsHiddenId).toLongLong();
    TypeId = f.typeId;
    if (kind == 1) {
        Edit1->setText(f.code);
        Edit5->setText(f.name);
        Edit2->setText(f.namecode);
        BoxType->setEditText(row.cells.value(3));
        Edit4->setText(f.goodsModal);
        ComboBox1->setEditText(f.unit);
        Edit3->setText(row.cells.value(6));
        Edit6->setText(f.barcode);
        CheckBox1->setChecked(f.fixed);
    }
    Loaded = f;
}

bool TForm_AA_Goods_Edit1::isChanged() const
{
    return !(shownFields() == Loaded);
}

bool TForm_AA_Goods_Edit1::saveFields(int mode)
{
    GoodsFields now = shownFields();
    now.code = now.code.trimmed();
    if (mode == 1 && now.code.isEmpty()) {
        refuse(QStringLiteral("编号不能为空！"), Edit1);
        return false;
    }
    if (now.name.isEmpty()) {
        refuse(QStringLiteral("名称不能为空！"), Edit5);
        return false;
    }
    Edit3Exit();
    const QString priceText = Edit3->text();
    // A typed text that was never picked is no category, so the row shows none.
    const QString typeName = TypeId == 0 ? QString() : BoxType->currentText();
    if (mode == 1 && CurrentItem) {
        RecordId = ListWindow::hiddenValue(CurrentItem, GoodsHiddenId).toLongLong();
        if (now == Loaded)
            return true;
        if (now.code != Loaded.code && goodsCodeExists(now.code)) {
            refuse(QStringLiteral("编号重复！"), Edit1);
            return false;
        }
        if (!updateGoods(RecordId, now, Loaded)) {
            refuseFailedSave(Edit1);
            return false;
        }
        rowSavedAfterEdit(goodsRow(RecordId, now, typeName, priceText));
        return true;
    }
    if (goodsCodeExists(now.code)) {
        refuse(QStringLiteral("编号重复！"), Edit1);
        return false;
    }
    RecordId = insertGoods(now);
    if (RecordId == 0) {
        refuseFailedSave(Edit1);
        return false;
    }
    rowSavedAfterAdd(goodsRow(RecordId, now, typeName, priceText));
    return true;
}
