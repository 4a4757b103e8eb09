#include "TForm_SM_Send2.h"

#include "core/ShareDM.h"
#include "platform/sys/Prompter.h"
#include "sms/SmsBatch.h"
#include "sms/SmsRecipients.h"
#include "ui/InfoBox.h"
#include "ui/TForm_Importprocess.h"
#include "ui/BarButton.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <optional>

namespace {

const int LinkmanColumn = 4;
const int MobileColumn = 5;
const int ContentColumn = 6;

ListWindow::Options send2Options()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("批量发送短信(严禁使用本软件发送非法短信)");
    return o;
}

} // namespace

TForm_SM_Send2::TForm_SM_Send2(QWidget* parent) : ListWindow(send2Options(), parent)
{
    setObjectName(QStringLiteral("TForm_SM_Send2"));
    setColumns({{QStringLiteral("已发送次数"), 80, Qt::AlignRight},
                {QStringLiteral("学员姓名"), 120},
                {QStringLiteral("性别"), 100},
                {QStringLiteral("学员班级"), 120},
                {QStringLiteral("联系人"), 80},
                {QStringLiteral("联系电话"), 100},
                {QStringLiteral("短信内容"), 1500}});
    ListView1->setToolTip(QStringLiteral("双击删除"));

    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    SpeedButton3 = MakeBarButton(bar, "SpeedButton3", QStringLiteral("发送短信"));
    SpeedButton2 = MakeBarButton(bar, "SpeedButton2", QStringLiteral("导出"));
    SpBtClose = MakeBarButton(bar, "SpBtClose", QStringLiteral("退出"));
    row->addWidget(SpeedButton3);
    row->addStretch();
    row->addWidget(SpeedButton2);
    row->addWidget(SpBtClose);
    setTopBar(bar);

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_SM_Send2::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListWindow::ExportExcel);
    connect(SpBtClose, &QToolButton::clicked, this, &ListWindow::closeWindow);
}

qint64 TForm_SM_Send2::SourceRowId(const ListItem& item, int /*referBillType*/)
{
    // The key leads the hidden values of every list: the receipt query's and the fee list's.
    return item.hidden(0).toLongLong();
}

std::vector<ListRow> TForm_SM_Send2::loadRows()
{
    std::vector<ListRow> rows;
    if (!SourceList)
        return rows;
    QList<ListItem> taken;
    if (CheckedCount > 0) {
        for (int i = 0; i < SourceList->topLevelItemCount() && taken.size() < CheckedCount; ++i)
            if (SourceList->topLevelItem(i)->checkState(0) == Qt::Checked)
                taken << SourceList->topLevelItem(i);
    } else if (const ListItem selected = SourceList->selectedItem()) {
        taken << selected;
    } else if (SourceList->currentItem()) {
        taken << SourceList->currentItem();
    }
    if (taken.isEmpty())
        return rows;

    m_withoutMobile.clear();
    ProgressRun progress(int(taken.size()));
    const QString templateText = SmsBatchTemplate(ReferBillType);
    for (const ListItem& item : taken) {
        const qint64 id = SourceRowId(item, ReferBillType);
        QString noMobile;
        if (const std::optional<SmsBatchRow> r =
                PrepareSmsBatchRow(ShareDM1->ShareConn, ReferBillType, id, templateText, &noMobile))
            rows.push_back({{r->sentCount, r->name, r->sex, r->className, r->linkman, r->mobile, r->content},
                            {r->code, QString::number(r->id)}});
        else if (!noMobile.isEmpty())
            m_withoutMobile << noMobile;
        progress.step();
    }
    return rows;
}

void TForm_SM_Send2::rowActivated(const ListItem& item)
{
    if (!item || !sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除数据？")))
        return;
    removeRow(item);
    selectFirstRow();
}

void TForm_SM_Send2::SpeedButton3Click()
{
    const int count = ListView1->topLevelItemCount();
    if (count == 0)
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定全部加入短信发送队列？")))
        return;
    std::vector<SmsBatchRow> rows;
    for (int i = 0; i < count; ++i) {
        const ListItem item = ListView1->topLevelItem(i);
        SmsBatchRow r;
        r.linkman = item->text(LinkmanColumn);
        r.mobile = item->text(MobileColumn);
        r.content = item->text(ContentColumn);
        r.code = hiddenValue(item, 0);
        r.id = hiddenValue(item, 1).toLongLong();
        rows.push_back(r);
    }
    bool queued = false;
    {
        ProgressRun progress(count);
        try {
            QueueSmsBatch(ShareDM1->ShareConn, rows, ReferBillType, [&progress] { progress.step(); });
            queued = true;
        } catch (const std::exception&) {
            // The transaction rolled back: nothing of this press is queued.
        }
    }
    ShowInfoBox(queued ? SmsQueuedMessage(count, m_withoutMobile) : QStringLiteral("发送失败！"));
}
