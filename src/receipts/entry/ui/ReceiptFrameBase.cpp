#include "ReceiptFrameBase.h"

#include "DropDownGrid.h"
#include "PickerComboBox.h"
#include "core/BillCode.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/OperatorChange.h"
#include "platform/sys/Clock.h"
#include "receipts/entry/ReceiptWriter.h"
#include "receipts/reports/PrintSale.h"
#include "sms/SmsQueue.h"
#include "ui/InfoBox.h"
#include "ui/SharedWindowRoutines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace receipts;

namespace {

template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* listBox(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void setItems(QComboBox* box, const QStringList& items)
{
    // The typed text stays; only the list changes.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void clearOrSingle(QComboBox* box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    if (box->count() == 1)
        box->setCurrentIndex(0);
}

} // namespace

ReceiptFrameBase::ReceiptFrameBase(QWidget* parent) : QFrame(parent)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);

    DateTimePicker1 = named(new QDateEdit(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    Label30 = named(new QLabel(QStringLiteral("单据编号："), this), "Label30");
    Edit1 = named(new QLineEdit(this), "Edit1");
    EditOP = named(new QLineEdit(this), "EditOP");
    EditOP->setReadOnly(true);
    BoxCompany = named(new PickerComboBox(this), "BoxCompany");
    BoxCompany->lineEdit()->setPlaceholderText(QStringLiteral("可输入学员编号/姓名/助记码进行快速查找"));
    QPalette red = BoxCompany->palette();
    red.setColor(QPalette::Text, Qt::red);
    BoxCompany->setPalette(red);
    BoxXB = named(new QComboBox(this), "BoxXB");
    BoxXB->setEditable(true);
    BoxXB->setInsertPolicy(QComboBox::NoInsert);
    BoxXB->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    BoxXYBJ = listBox(this, "BoxXYBJ");
    Edit7 = named(new QLineEdit(this), "Edit7");
    Edit7->setMaxLength(50);
    Edit8 = named(new QLineEdit(this), "Edit8");
    Edit8->setMaxLength(100);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setMaxLength(100);
    BoxZG = listBox(this, "BoxZG");
    BoxKJ = listBox(this, "BoxKJ");
    BoxSKR = listBox(this, "BoxSKR");
    BoxSKFS = listBox(this, "BoxSKFS");
    Edit9 = listBox(this, "Edit9");

    CompanyDB = named(new DropDownGrid({65, 70, 50, 40, 80}, this), "CompanyDB");
    CompanyDB->resize(333, 160);

    connect(BoxCompany, &PickerComboBox::textTyped, this, [this] {
        placeDropDown(CompanyDB, BoxCompany, 333);
        CompanyDB->show();
        CompanyDB->raise();
        searchStudents();
    });
    connect(BoxCompany, &PickerComboBox::dropDownRequested, this, [this] {
        if (CompanyDB->isVisible()) {
            CompanyDB->hide();
        } else {
            placeDropDown(CompanyDB, BoxCompany, 333);
            searchStudents();
            CompanyDB->show();
            CompanyDB->raise();
        }
        focusAtEnd(BoxCompany);
    });
    connect(CompanyDB, &DropDownGrid::picked, this, &ReceiptFrameBase::PickStudent);
    connect(&OperatorChange::notifier(), &OperatorChange::operatorSet, this, &ReceiptFrameBase::operatorSet);
}

void ReceiptFrameBase::createFooter()
{
    Label8 = named(new QLabel(QStringLiteral("打印样式："), this), "Label8");
    BoxPrintStyle = named(new QComboBox(this), "BoxPrintStyle");
    BoxPrintStyle->setMaxVisibleItems(12);
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("刷新"));
    SpeedButton1->setToolTip(QStringLiteral("刷新加载项"));
    SpeedButton1->setAutoRaise(true);
    CheckBox1 = named(new QCheckBox(QStringLiteral("保存单据后直接打印预览"), this), "CheckBox1");
    CheckBox1->setToolTip(QStringLiteral("请在工具->我的设置中默认设置"));
    BitBtn4 = named(new QPushButton(QStringLiteral("新单(&N)"), this), "BitBtn4");
    BitBtn1 = named(new QPushButton(QStringLiteral("保存新增(&S)"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("打印预览(&O)"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消(&C)"), this), "BitBtn3");
    for (QPushButton* b : {BitBtn4, BitBtn1, BitBtn2, BitBtn3}) {
        b->setFixedSize(100, 30);
        b->setAutoDefault(false);
    }
    BitBtn3->hide();
    connect(SpeedButton1, &QToolButton::clicked, this, &ReceiptFrameBase::LoadLists);
    connect(BitBtn4, &QPushButton::clicked, this, &ReceiptFrameBase::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &ReceiptFrameBase::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ReceiptFrameBase::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ReceiptFrameBase::BitBtn3Click);
}

db::Connection& ReceiptFrameBase::connection() const
{
    return ShareDM1->ShareConn;
}

void ReceiptFrameBase::styleTotalField(QLineEdit* edit)
{
    QPalette red = edit->palette();
    red.setColor(QPalette::Text, Qt::red);
    edit->setPalette(red);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
}

void ReceiptFrameBase::styleCapitalField(QLineEdit* edit)
{
    edit->setReadOnly(true);
    QFont kai(QStringLiteral("楷体"));
    kai.setPixelSize(15);
    kai.setBold(true);
    edit->setFont(kai);
}

void ReceiptFrameBase::focusAtEnd(QWidget* w)
{
    w->setFocus();
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
        box->lineEdit()->end(false);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->end(false);
}

void ReceiptFrameBase::focusCompany()
{
    focusAtEnd(BoxCompany);
}

void ReceiptFrameBase::placeDropDown(QWidget* grid, QWidget* box, int minWidth)
{
    const QPoint at = box->mapTo(this, QPoint(0, box->height() - 1));
    grid->setGeometry(at.x(), at.y(), box->width() > minWidth ? box->width() + 1 : std::max(minWidth, box->width() + 1),
                      grid->height());
}

void ReceiptFrameBase::LoadLists()
{
    // Watching the whole application starts once the frame is fully built.
    if (!m_watching) {
        m_watching = true;
        qApp->installEventFilter(this);
    }
    const EntryLists lists = LoadEntryLists(connection(), State().CurOperatorName);
    OperatorIsPayee = lists.operatorIsPayee;
    setItems(BoxXYBJ, lists.classes);
    setItems(BoxZG, lists.supervisors);
    setItems(BoxKJ, lists.accountants);
    setItems(BoxSKR, lists.payees);
    setItems(BoxSKFS, lists.paymentMethods);
    setItems(Edit9, lists.remarks);
    BoxPrintStyle->clear();
    for (const PrintStyleItem& s : lists.printStyles)
        BoxPrintStyle->addItem(s.name, s.recId);
    if (BoxPrintStyle->count() > 0)
        BoxPrintStyle->setCurrentIndex(0);
    listsLoaded(lists);
}

void ReceiptFrameBase::setHeader(const ReceiptHeader& h, bool withDateCodeOperator)
{
    if (withDateCodeOperator) {
        DateTimePicker1->setDate(h.billDate);
        Edit1->setText(h.billCode);
    }
    BoxCompany->setEditText(h.companyName);
    BoxXB->setEditText(h.sex);
    BoxXYBJ->setEditText(h.className);
    Edit7->setText(h.linkman);
    Edit8->setText(h.phone);
    Edit2->setText(h.address);
    BoxZG->setEditText(h.supervisor);
    BoxKJ->setEditText(h.accountant);
    BoxSKR->setEditText(h.payee);
    BoxSKFS->setEditText(h.paymentMethod);
    Edit9->setEditText(h.remark);
}

void ReceiptFrameBase::ProposeBillCode()
{
    m_proposedBillCode = NextBillCode(connection(), 4);
    Edit1->setText(m_proposedBillCode);
}

void ReceiptFrameBase::NewOrLoad()
{
    resetLines();
    if (!EditMode) {
        SaleId = 0;
        BillCode.clear();
        DateTimePicker1->setDate(sys::today());
        ProposeBillCode();
        EditOP->setText(State().CurOperatorName);
        setHeader(ReceiptHeader{}, false);
        BoxXB->setCurrentIndex(0);
        clearOrSingle(BoxZG);
        clearOrSingle(BoxKJ);
        BoxSKR->setCurrentIndex(-1);
        BoxSKR->setEditText(QString());
        if (OperatorIsPayee)
            BoxSKR->setEditText(State().CurOperatorName);
        else if (BoxSKR->count() > 0)
            BoxSKR->setCurrentIndex(0);
        clearOrSingle(BoxSKFS);
        Edit9->setCurrentIndex(-1);
        Edit9->setEditText(QString());
        newReceiptPart();
        BitBtn1->setEnabled(true);
        CheckBox1->setChecked(State().PreviewAfterSave);
    } else {
        if (const std::optional<StoredReceipt> stored = LoadStoredReceipt(connection(), SaleId)) {
            setHeader(stored->draft.header, true);
            EditOP->setText(stored->operatorName);
            loadReceiptPart(*stored);
        }
        showModificationSet();
    }
    Edit1->setReadOnly(!State().BillCodeEditable);
    QPalette p = Label30->palette();
    p.setColor(QPalette::WindowText, State().BillCodeEditable ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
    Label30->setPalette(p);
    m_shownDraft = gatherDraft();
}

bool ReceiptFrameBase::holdsUnsavedInput() const
{
    return m_shownDraft && BitBtn1->isEnabled() && gatherDraft() != *m_shownDraft;
}

void ReceiptFrameBase::operatorSet()
{
    if (EditMode || !BitBtn1->isEnabled() || !m_shownDraft)
        return; // a stored receipt keeps the operator who made it out
    if (holdsUnsavedInput()) {
        EditOP->setText(State().CurOperatorName);
        return;
    }
    // Untouched: made out anew, so the new operator's own defaults (收款人) apply as well.
    LoadLists();
    NewOrLoad();
}

void ReceiptFrameBase::showModificationSet()
{
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(BoxPrintStyle),
                       static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(CheckBox1),
                       static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn2)})
        w->hide();
    BitBtn3->show();
    BitBtn1->setText(QStringLiteral("保存修改(&S)"));
}

void ReceiptFrameBase::CopyReceipt()
{
    NewOrLoad();
    if (const std::optional<StoredReceipt> stored = LoadStoredReceipt(connection(), State().CopySaleId)) {
        setHeader(stored->draft.header, false);
        copyReceiptPart(*stored);
    }
    focusCompany();
}

void ReceiptFrameBase::TransferStudent(qint64 companyId)
{
    NewOrLoad();
    m_students = StudentById(connection(), companyId);
    QList<QStringList> rows;
    for (const StudentPick& s : m_students)
        rows << s.listCells();
    CompanyDB->setRows(rows);
    PickStudent();
}

void ReceiptFrameBase::searchStudents()
{
    m_students = FindStudents(connection(), BoxCompany->currentText());
    QList<QStringList> rows;
    rows.reserve(qsizetype(m_students.size()));
    for (const StudentPick& s : m_students)
        rows << s.listCells();
    CompanyDB->setRows(std::move(rows));
}

void ReceiptFrameBase::PickStudent()
{
    const int row = CompanyDB->currentRowIndex();
    if (row < 0 || row >= int(m_students.size())) {
        BoxXB->setFocus();
        CompanyDB->hide();
        return;
    }
    const StudentPick s = m_students[size_t(row)];
    BoxCompany->setEditText(s.name);
    BoxXB->setEditText(s.sex);
    BoxXYBJ->setEditText(s.className);
    Edit7->setText(s.linkman);
    Edit8->setText(s.phone);
    Edit2->setText(s.address);
    studentPicked();
    CompanyDB->hide();
}

ReceiptDraft ReceiptFrameBase::gatherDraft() const
{
    ReceiptDraft d;
    d.saleId = EditMode ? SaleId : 0;
    ReceiptHeader& h = d.header;
    h.billDate = DateTimePicker1->date();
    h.billCode = Edit1->text();
    h.companyName = BoxCompany->currentText();
    h.sex = BoxXB->currentText();
    h.className = BoxXYBJ->currentText();
    h.linkman = Edit7->text();
    h.phone = Edit8->text();
    h.address = Edit2->text();
    h.supervisor = BoxZG->currentText();
    h.accountant = BoxKJ->currentText();
    h.payee = BoxSKR->currentText();
    h.paymentMethod = BoxSKFS->currentText();
    h.remark = Edit9->currentText();
    fillDraft(d);
    return d;
}

void ReceiptFrameBase::BitBtn1Click()
{
    ReceiptDraft draft = gatherDraft();
    if (const auto problem = CheckReceipt(draft, State().AllowNegative,
                                          [this](const QString& c) { return shownCaption(c); })) {
        ShowInfoBox(problem->message);
        focusProblem(*problem);
        return;
    }
    // An untouched proposal is drawn again inside the save's transaction, so a receipt
    // saved meanwhile under that number cannot be doubled; a typed number stays as typed.
    const bool untouched = !EditMode && !m_proposedBillCode.isEmpty() && draft.header.billCode == m_proposedBillCode;
    if (untouched)
        draft.header.billCode.clear();
    const SaveOutcome out = SaveReceipt(draft);
    if (EditMode) {
        if (!out.ok) {
            ShowInfoBox(out.message);
            return;
        }
        Saved = true;
        if (QWidget* host = window(); host != this)
            host->close();
        return;
    }
    if (!out.ok) {
        SaleId = 0;
        ShowInfoBox(out.message);
        return;
    }
    SaleId = out.saleId;
    BillCode = out.billCode;
    if (untouched)
        Edit1->setText(out.billCode);
    BitBtn1->setEnabled(false);
    if (State().SmsSendType == 1)
        QueueReceiptSms(SaleId, BillCode);
    if (CheckBox1->isChecked() && BoxPrintStyle->count() > 0)
        BitBtn2Click();
}

void ReceiptFrameBase::BitBtn2Click()
{
    if (SaleId == 0) {
        ShowInfoBox(QStringLiteral("请先保存新增后再打印预览！"));
        return;
    }
    // A receipt that was not printed (gone meanwhile, no layout) gets no notice either.
    if (BoxPrintStyle->count() > 0 && !PrintSale(false, SaleId, BillCode, BoxPrintStyle->currentData().toInt(), 1))
        return;
    if (State().SmsSendType == 2)
        QueueReceiptSms(SaleId, BillCode);
}

void ReceiptFrameBase::BitBtn4Click()
{
    NewOrLoad();
    focusCompany();
}

void ReceiptFrameBase::BitBtn3Click()
{
    if (QWidget* host = window(); host != this)
        host->close();
}

void ReceiptFrameBase::onEnter(QWidget* from, std::function<void()> action)
{
    m_enter.insert(from, std::move(action));
    if (auto* box = qobject_cast<QComboBox*>(from); box && box->lineEdit())
        m_enter.insert(box->lineEdit(), m_enter.value(from));
}

void ReceiptFrameBase::closeDropDownOnClick(QWidget* target, DropDownGrid* grid, QWidget* box)
{
    if (!grid->isVisible())
        return;
    if (target == grid || grid->isAncestorOf(target))
        return;
    const bool onBox = target == box || box->isAncestorOf(target);
    if (onBox && (box->hasFocus() || box->isAncestorOf(QApplication::focusWidget())))
        return;
    grid->hide();
}

void ReceiptFrameBase::mousePressedSomewhere(QWidget* target)
{
    closeDropDownOnClick(target, CompanyDB, BoxCompany);
}

DropDownGrid* ReceiptFrameBase::openListOf(QObject* keyTarget) const
{
    const bool inCompany = keyTarget == BoxCompany || keyTarget == BoxCompany->lineEdit();
    return inCompany && CompanyDB->isVisible() ? CompanyDB : nullptr;
}

bool ReceiptFrameBase::eventFilter(QObject* watched, QEvent* event)
{
    // Esc closes an open list and nothing more: the typed text stays and the hosting
    // window neither closes nor runs a shortcut of its own.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (DropDownGrid* list = openListOf(watched)) {
            if (event->type() == QEvent::KeyPress)
                list->hide();
            event->accept();
            return true;
        }
    }
    if (IsMouseButtonEvent(event->type())) {
        if (watched->isWidgetType())
            mousePressedSomewhere(static_cast<QWidget*>(watched));
        return false;
    }
    // The keyboard moving on to another control closes the lists as a click there does;
    // the focus coming back with its window, or from a popup, leaves them as they are.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            mousePressedSomewhere(static_cast<QWidget*>(watched));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool inCompany = watched == BoxCompany || watched == BoxCompany->lineEdit();
    if (inCompany && CompanyDB->isVisible() && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        CompanyDB->moveBy(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (inCompany && CompanyDB->isVisible()) {
        PickStudent();
        return true;
    }
    const auto it = m_enter.constFind(watched);
    if (it == m_enter.constEnd())
        return false;
    it.value()();
    return true;
}
