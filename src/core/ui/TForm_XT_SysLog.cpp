/*
 * Lists the operation log in a ListWindow with check boxes and a wait window, filtered by
 * Condition. The range box and the 查询 button each rebuild Condition from today's date and the
 * chosen range; the search also adds the keyword. Both then call Reload, which comes back through
 * fillRows to run LoadSysLogTable on the shared connection. 删除 deletes the checked or selected
 * rows one log id at a time and lists any failures. Enter in the keyword field searches, and Enter
 * in the range box moves focus to the keyword.
 */
#include "TForm_XT_SysLog.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Prompter.h"
#include "ui/TForm_AA_ShowBillInfo.h"
#include "ui/TForm_Importprocess.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>

namespace {

// These are the positions of the hidden values each row carries: the log id used for deletion and
// the bill code handed to removeCheckedRows.
enum HiddenValue { HiddenLogId = 0, HiddenBillCode = 1 };

QToolButton* flatButton(const char* name, const QString& text)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setMinimumSize(60, 40);
    return b;
}

ListWindow::Options listOptions()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("系统日志");
    o.checkBoxes = true;
    o.waitWindow = true;
    o.checkedPanelWidth = 50;
    return o;
}

} // namespace

TForm_XT_SysLog::TForm_XT_SysLog(QWidget* parent) : ListWindow(listOptions(), parent)
{
    setObjectName(QStringLiteral("TForm_XT_SysLog"));
    const ProgramState& s = State();
    // The stored child size is used only where it is at least 835 by 500.
    resize(std::max(835, s.ChildFormWidth), std::max(500, s.ChildFormHeight));
    setColumns({{QStringLiteral("操作员"), 120}, {QStringLiteral("操作时间"), 145},
                {QStringLiteral("单据编号"), 145}, {QStringLiteral("事件"), 300}});

    auto* top = new QWidget;
    top->setFixedHeight(50);
    auto* bar = new QHBoxLayout(top);
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("今日日志"), QStringLiteral("本月日志"), QStringLiteral("全部日志")});
    ComboBox2->installEventFilter(this);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    SpeedButton3 = flatButton("SpeedButton3", QStringLiteral("查询"));
    SpBtClose = flatButton("SpBtClose", QStringLiteral("退出"));
    bar->addWidget(new QLabel(QStringLiteral("查询范围：")));
    bar->addWidget(ComboBox2);
    bar->addWidget(new QLabel(QStringLiteral("关键词：")));
    bar->addWidget(Edit1);
    bar->addWidget(SpeedButton3);
    bar->addStretch();
    bar->addWidget(SpBtClose);
    setTopBar(top);

    addCommand(QStringLiteral("删除"), [this] { N10Click(); })->setObjectName(QStringLiteral("N10"));

    // The condition is set here so that the list's first load, on the first show, already has one.
    Condition = SysLogRangeCondition(SysLogRange::Today, sys::today());
    // activated fires only on a user's choice, so setting the index in code does not reload the
    // list.
    connect(ComboBox2, &QComboBox::activated, this, &TForm_XT_SysLog::ComboBox2Change);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_XT_SysLog::SpeedButton3Click);
    connect(SpBtClose, &QToolButton::clicked, this, &ListWindow::closeWindow);
}

void TForm_XT_SysLog::showEvent(QShowEvent* event)
{
    // The first show lists today's rows (the list's own first load).
    ListWindow::showEvent(event);
    if (!event->spontaneous())
        Edit1->setFocus();
}

void TForm_XT_SysLog::fillRows(ListRows& rows)
{
    rows.texts = LoadSysLogTable(ShareDM1->ShareConn, Condition);
}

SysLogRange TForm_XT_SysLog::range() const
{
    // Clamping turns an index of -1, meaning nothing is chosen, into 0, and it keeps any index
    // past the third entry at 2.
    return SysLogRange(std::clamp(ComboBox2->currentIndex(), 0, 2));
}

QString TForm_XT_SysLog::panelText(int panel) const
{
    // These are the status bar's direct child labels in child order. An index with no label, such
    // as 3, gives an empty string.
    const QList<QLabel*> panels = StatusBar1->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return panels.value(panel) ? panels.value(panel)->text() : QString();
}

void TForm_XT_SysLog::ComboBox2Change()
{
    Condition = SysLogRangeCondition(range(), sys::today());
    Reload();
    Edit1->setFocus();
}

void TForm_XT_SysLog::SpeedButton3Click()
{
    // The keyword is combined with the current range and date, and the result replaces any earlier
    // range-only condition.
    Condition = SysLogSearchCondition(Edit1->text(), range(), sys::today());
    Reload();
    Edit1->setFocus();
    // The caret goes after the keyword with nothing selected, so typing extends the keyword.
    Edit1->end(false);
}

void TForm_XT_SysLog::N10Click()
{
    // If nothing is checked or selected, no question is asked.
    if (checkedOrSelectedRows().isEmpty())
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除？")))
        return;
    // Each row is deleted by its hidden log id, and the lambda's result reports that row's
    // success. The bill code index is passed along with it.
    const QString failures = removeCheckedRows(
        [](const ListItem& item) { return DeleteSysLogRow(hiddenValue(item, HiddenLogId).toLongLong()); }, HiddenBillCode);
    if (!failures.isEmpty())
        ShowFailureList(this, failures);
}

bool TForm_XT_SysLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1) {
                SpeedButton3Click();
                return true;
            }
            if (watched == ComboBox2) {
                // Enter in the range box only moves focus, because choosing a range already
                // reloads the list.
                Edit1->setFocus();
                return true;
            }
        }
    }
    // Other keys and other watched objects go on to the list's own filter.
    return ListWindow::eventFilter(watched, event);
}
