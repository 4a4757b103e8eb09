/*
 * Lists the students whose fees fall due within State().ReminderDaysAhead days, in a checkable
 * list with per-column sorting, a right-click menu and three status-bar counts. The rows are
 * loaded once, on the first show, and F5 or 刷新 reloads them. After each load, sort, check command,
 * check change or current-row change, updatePanels brings the total, current-row and checked
 * counts up to date. 转入开单 and the SMS button hand their work to two handlers shared by the whole
 * process, which other code installs through the static setters; each click reads whichever
 * handler is set at that moment.
 */
#include "TForm_AA_Company_Edit2.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/ShellTexts.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/FeeReminder.h"
#include "ui/InfoBox.h"
#include "ui/ListView.h"
#include "ui/ListViewExport.h"
#include "ui/SharedWindowRoutines.h"
#include "ui/TForm_XT_MyHint.h"
#include "ui/BarButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace receipts;

namespace {

// Function-local statics, so each handler lives for the whole program and every open reminder
// window sees the same one; an empty function means none is set.
std::function<void()>& transferHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<void(ListView*, int, int)>& batchSmsHandler()
{
    static std::function<void(ListView*, int, int)> handler;
    return handler;
}

// Count of shown columns: it sizes the caption and width tables, cuts each loaded row to that many
// cells and bounds the columns a click may sort.
const int VisibleColumns = 16;

// Hidden values of a row: the student's id, code and whether the student has left.
const int HiddenLeft = 2;

} // namespace

// Replaces the handler for all windows, open or later; an empty function restores the fallback to
// the main window.
void TForm_AA_Company_Edit2::setTransferHandler(std::function<void()> handler)
{
    transferHandler() = std::move(handler);
}

// With no handler set, the SMS button does nothing once its checks pass.
void TForm_AA_Company_Edit2::setBatchSmsHandler(std::function<void(ListView*, int, int)> handler)
{
    batchSmsHandler() = std::move(handler);
}

TForm_AA_Company_Edit2::TForm_AA_Company_Edit2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm_AA_Company_Edit2"));
    setWindowTitle(QStringLiteral("交费提醒"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(819, 461);
    setMinimumSize(835, 500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    top->setFixedHeight(50);
    auto* bar = new QHBoxLayout(top);
    SpeedButton3 = MakeBarButton(top, "SpeedButton3", QStringLiteral("转入开单"));
    SpeedButton1 = MakeBarButton(top, "SpeedButton1", QStringLiteral("交费提醒短信"));
    SpBtClose = MakeBarButton(top, "SpBtClose", QStringLiteral("退出"));
    bar->addWidget(SpeedButton3);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    bar->addWidget(SpBtClose);
    layout->addWidget(top);

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The check boxes sit in column 0, which is the column checkedCount reads.
    ListModel::Look look = ListView1->listModel()->look();
    look.checkBoxes = true;
    look.flagHidden = HiddenLeft;
    ListView1->listModel()->setLook(look);
    const QStringList captions = {
        QStringLiteral("应交费日期"), QStringLiteral("最新交费"), QStringLiteral("最近发送短信"), QStringLiteral("学号"),
        QStringLiteral("姓名"),       QStringLiteral("助记码"),   QStringLiteral("性别"),         QStringLiteral("班级"),
        QStringLiteral("联系人"),     QStringLiteral("联系电话"), QStringLiteral("地址"),         QStringLiteral("入学日期"),
        QStringLiteral("交费方式"),   QStringLiteral("天数/日期"), QStringLiteral("结业日期"),    QStringLiteral("备注")};
    const int widths[] = {125, 85, 90, 120, 120, 70, 50, 100, 100, 120, 150, 85, 100, 80, 85, 200};
    std::vector<ListColumn> columns;
    // The FeeReminderDaysColumn column is right-aligned; every other column is left-aligned.
    for (int i = 0; i < VisibleColumns; ++i)
        columns.push_back({captions[i], widths[i], i == FeeReminderDaysColumn ? Qt::AlignRight : Qt::AlignLeft});
    ListView1->setColumns(columns);
    ListView1->header()->setSectionsClickable(true);
    layout->addWidget(ListView1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_total = new QLabel(StatusBar1);
    m_current = new QLabel(StatusBar1);
    m_checked = new QLabel(StatusBar1);
    m_total->setFixedWidth(105);
    m_current->setFixedWidth(105);
    m_checked->setMinimumWidth(50);
    StatusBar1->addWidget(m_total);
    StatusBar1->addWidget(m_current);
    StatusBar1->addWidget(m_checked, 1);
    layout->addWidget(StatusBar1);

    AutoResfreshPop1 = new QMenu(this);
    AutoResfreshPop1->setObjectName(QStringLiteral("AutoResfreshPop1"));
    QAction* refresh = AutoResfreshPop1->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("MenuItem1"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Adding the action to the window with a window shortcut makes F5 work whenever this window is
    // active, not only while the menu is open.
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh);
    QAction* all = AutoResfreshPop1->addAction(QStringLiteral("全选"));
    all->setObjectName(QStringLiteral("N2"));
    QAction* none = AutoResfreshPop1->addAction(QStringLiteral("全清"));
    none->setObjectName(QStringLiteral("N3"));
    QAction* invert = AutoResfreshPop1->addAction(QStringLiteral("反选"));
    invert->setObjectName(QStringLiteral("N13"));
    AutoResfreshPop1->addSeparator();
    QAction* exportList = AutoResfreshPop1->addAction(QStringLiteral("导出Excel"));
    exportList->setObjectName(QStringLiteral("MenuItem3"));

    connect(refresh, &QAction::triggered, this, &TForm_AA_Company_Edit2::LoadList);
    connect(all, &QAction::triggered, this, &TForm_AA_Company_Edit2::N2Click);
    connect(none, &QAction::triggered, this, &TForm_AA_Company_Edit2::N3Click);
    connect(invert, &QAction::triggered, this, &TForm_AA_Company_Edit2::N13Click);
    connect(exportList, &QAction::triggered, this, [this] { ExportListView(ListView1); });
    // For a scroll area the request position is relative to the viewport, so it is mapped to
    // global coordinates from there.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { AutoResfreshPop1->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TForm_AA_Company_Edit2::ListView1ColumnClick);
    connect(ListView1, &ListView::itemChanged, this, [this] { updatePanels(); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updatePanels(); });
    // A double-click does the same as the 转入开单 button.
    connect(ListView1, &ListView::itemDoubleClicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Company_Edit2::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_Company_Edit2::SpeedButton1Click);
    connect(SpBtClose, &QToolButton::clicked, this, [this] { CloseOwnWindow(this); });
    // Until the first load the panels read zero rows, row 0 and zero checked.
    updatePanels();
}

// Only the first show loads; later shows keep the list, its checks and its order as they stand.
void TForm_AA_Company_Edit2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        LoadList();
    }
}

void TForm_AA_Company_Edit2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void TForm_AA_Company_Edit2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseOwnWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Replaces the rows with a fresh query and makes the first row current. The sort flags are left as
// they were.
void TForm_AA_Company_Edit2::LoadList()
{
    WaitHint wait;
    const std::vector<FeeReminderRow> rows = LoadFeeReminderRows(ShareDM1->ShareConn, State().ReminderDaysAhead);
    ListRows list;
    // Each row keeps its first VisibleColumns cells plus three hidden values: the id as text, the
    // code, and "-1" for a student who has left or "0" otherwise. selectedCompanyId reads the id
    // back from hidden index 0.
    for (const FeeReminderRow& r : rows)
        list.add({r.cells.mid(0, VisibleColumns), {QString::number(r.companyId), r.code, r.left ? QStringLiteral("-1") : QStringLiteral("0")}},
                 VisibleColumns);
    ListView1->listModel()->setRows(std::move(list));
    // An empty result leaves no current row, so the current-row panel reads 0.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    updatePanels();
}

// Visits every top-level row on each call, including each panel update, and counts the rows
// checked in column 0.
int TForm_AA_Company_Edit2::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++n;
    return n;
}

// Returns 0 when there is no current row, or when the hidden id does not parse as a number.
qint64 TForm_AA_Company_Edit2::selectedCompanyId() const
{
    const ListItem item = ListView1->currentItem();
    return item ? item.hidden(0).toLongLong() : 0;
}

void TForm_AA_Company_Edit2::updatePanels()
{
    const ListItem current = ListView1->currentItem();
    m_total->setText(QStringLiteral("总记录：%1").arg(ListView1->topLevelItemCount()));
    // Shown 1-based: the first row reads 当前行：1, and no current row reads 0.
    m_current->setText(QStringLiteral("当前行：%1").arg(current ? ListView1->indexOfTopLevelItem(current) + 1 : 0));
    m_checked->setText(QStringLiteral("已勾选：%1").arg(checkedCount()));
}

void TForm_AA_Company_Edit2::ListView1ColumnClick(int column)
{
    // Clicks outside the visible columns are ignored and change neither flag.
    if (column < 0 || column >= VisibleColumns)
        return;
    m_sortColumn = column;
    // One direction flag is shared by all columns, so clicking a different column carries on the
    // alternation instead of starting afresh. Starting from true, the first click sets it false,
    // which gives ascending = false for a text column and ascending = true for 天数/日期.
    m_directionOne = !m_directionOne;
    // The first click sorts a text column descending and 天数/日期 ascending.
    const bool ascending = column == FeeReminderDaysColumn ? !m_directionOne : m_directionOne;
    const bool days = column == FeeReminderDaysColumn;
    // Descending order swaps the operands in front of the same less-than test. 天数/日期 is compared
    // with CompareReminderNumbers and every other column as case-insensitive text.
    ListView1->listModel()->sortWith(column, [days, ascending](QStringView a, QStringView b) {
        if (!ascending)
            std::swap(a, b);
        return days ? CompareReminderNumbers(a.toString(), b.toString()) < 0 : a.compare(b, Qt::CaseInsensitive) < 0;
    });
    updatePanels();
}

// Checks every row through the model, then refreshes the checked count.
void TForm_AA_Company_Edit2::N2Click()
{
    ListView1->listModel()->checkAll(true);
    updatePanels();
}

// Clears every check through the model, then refreshes the checked count.
void TForm_AA_Company_Edit2::N3Click()
{
    ListView1->listModel()->checkAll(false);
    updatePanels();
}

// Inverts each row's check through the model, then refreshes the checked count.
void TForm_AA_Company_Edit2::N13Click()
{
    ListView1->listModel()->invertChecks();
    updatePanels();
}

// The id goes into the shared program state before dispatching, because the receiver reads it from
// there, as TForm_SS_Sale::N2Click reads State().TransferCompanyId.
void TForm_AA_Company_Edit2::SpeedButton3Click()
{
    const qint64 id = selectedCompanyId();
    // With no current row, or an id of 0 or less, nothing happens and the window stays open.
    if (id <= 0)
        return;
    State().TransferCompanyId = id;
    // An installed handler takes precedence; otherwise the main window, if one exists, gets sale
    // command 1. If neither exists, the id is still stored and the window still closes.
    if (transferHandler())
        transferHandler()();
    else if (TForm_Main* main = TForm_Main::instance())
        main->DispatchSaleCommand(1);
    close();
}

// Goes on only with at least one row and either a checked row or a current row, and only for an
// administrator.
void TForm_AA_Company_Edit2::SpeedButton1Click()
{
    const int checked = checkedCount();
    if (ListView1->topLevelItemCount() == 0 || (checked == 0 && !ListView1->currentItem()))
        return;
    if (!State().isAdministrator()) {
        ShowInfoBox(QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！"));
        return;
    }
    // The handler gets the list, the checked count and 6 as the refer bill type.
    if (batchSmsHandler())
        batchSmsHandler()(ListView1, checked, 6);
}
