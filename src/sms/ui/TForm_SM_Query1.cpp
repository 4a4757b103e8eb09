#include "TForm_SM_Query1.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/sys/Prompter.h"
#include "ui/TForm_AA_ShowBillInfo.h"
#include "ui/TForm_Importprocess.h"
#include "ui/BarButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int SmsIdHidden = 0;
const int BillCodeHidden = 1;
const int ContentHidden = 2;

ListWindow::Options query1Options()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("短信查询");
    o.checkBoxes = true;
    o.sortToggle = 0;
    o.waitWindow = true;
    return o;
}

} // namespace

TForm_SM_Query1::TForm_SM_Query1(QWidget* parent) : ListWindow(query1Options(), parent)
{
    setObjectName(QStringLiteral("TForm_SM_Query1"));
    setColumns({{QStringLiteral("短信状态"), 120},
                {QStringLiteral("生成时间"), 145},
                {QStringLiteral("发送人"), 100},
                {QStringLiteral("发送时间"), 145},
                {QStringLiteral("接收人"), 100},
                {QStringLiteral("接收号码"), 120},
                {QStringLiteral("单据编号"), 145}});

    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    ComboBox2 = new QComboBox(bar);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("今日短信"), QStringLiteral("本月短信"), QStringLiteral("全部短信")});
    Edit1 = new QLineEdit(bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(200);
    SpeedButton3 = MakeBarButton(bar, "SpeedButton3", QStringLiteral("查询"));
    SpBtDelete = MakeBarButton(bar, "SpBtDelete", QStringLiteral("删除"));
    SpBtClose = MakeBarButton(bar, "SpBtClose", QStringLiteral("退出"));
    row->addWidget(new QLabel(QStringLiteral("查询范围："), bar));
    row->addWidget(ComboBox2);
    row->addWidget(new QLabel(QStringLiteral("关键词："), bar));
    row->addWidget(Edit1);
    row->addWidget(SpeedButton3);
    row->addStretch();
    row->addWidget(SpBtDelete);
    row->addWidget(SpBtClose);
    setTopBar(bar);

    // The message text sits below the list, behind a splitter.
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto* pages = new QTabWidget;
    pages->addTab(Memo1, QStringLiteral("短信内容"));
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        const int at = box->indexOf(ListView1);
        box->removeWidget(ListView1);
        auto* splitter = new QSplitter(Qt::Vertical, this);
        splitter->setObjectName(QStringLiteral("Splitter1"));
        splitter->addWidget(ListView1);
        splitter->addWidget(pages);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 1);
        box->insertWidget(at, splitter, 1);
    }

    connect(ComboBox2, &QComboBox::activated, this, &TForm_SM_Query1::ComboBox2Change);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_SM_Query1::SpeedButton3Click);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_SM_Query1::SpBtDeleteClick);
    connect(SpBtClose, &QToolButton::clicked, this, &ListWindow::closeWindow);
    ComboBox2->installEventFilter(this);
    Edit1->installEventFilter(this);

    FilterText.operatorName = State().CurOperatorName;
}

void TForm_SM_Query1::showEvent(QShowEvent* event)
{
    if (!m_opened) {
        m_opened = true;
        FilterText = {State().CurOperatorName, SmsLogRange::Today, QString()};
        ComboBox2->setCurrentIndex(0);
    }
    ListWindow::showEvent(event);
    Edit1->setFocus();
}

std::vector<ListRow> TForm_SM_Query1::loadRows()
{
    const std::vector<SmsLogRow> log = LoadSmsLog(ShareDM1->ShareConn, FilterText);
    Memo1->clear();
    std::vector<ListRow> rows;
    rows.reserve(log.size());
    for (const SmsLogRow& r : log)
        rows.push_back({{r.stateText, r.createdate, r.opname, r.senddate, r.linkman, r.mobile, r.billcode},
                        {QString::number(r.smsid), r.billcode, r.content}});
    return rows;
}

void TForm_SM_Query1::rowSelected(const ListItem& item)
{
    Memo1->setPlainText(hiddenValue(item, ContentHidden));
}

void TForm_SM_Query1::ComboBox2Change()
{
    FilterText = {State().CurOperatorName, SmsLogRange(ComboBox2->currentIndex()), QString()};
    Reload();
    Edit1->setFocus();
}

void TForm_SM_Query1::SpeedButton3Click()
{
    FilterText = {State().CurOperatorName, SmsLogRange(ComboBox2->currentIndex()), Edit1->text()};
    Reload();
    Edit1->setFocus();
    Edit1->end(false);
}

void TForm_SM_Query1::SpBtDeleteClick()
{
    if (checkedOrSelectedRows().isEmpty())
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除？")))
        return;
    const QString failures = removeCheckedRows(
        [](const ListItem& item) { return DeleteSmsMessage(hiddenValue(item, SmsIdHidden).toLongLong()); }, BillCodeHidden);
    if (ListView1->topLevelItemCount() == 0)
        Memo1->clear();
    ShowFailureList(this, failures);
}

bool TForm_SM_Query1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ComboBox2) {
                Edit1->setFocus();
                return true;
            }
            if (watched == Edit1) {
                SpeedButton3Click();
                return true;
            }
        }
    }
    return ListWindow::eventFilter(watched, event);
}
