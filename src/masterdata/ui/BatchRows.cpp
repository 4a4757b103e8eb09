#include "BatchRows.h"

#include "platform/sys/Prompter.h"
#include "ui/InfoBox.h"
#include "ui/TForm_Importprocess.h"

namespace masterdata {

bool batchAllowed(const ListWindow& list)
{
    return list.ListView1->topLevelItemCount() > 0 && (list.CheckedCount > 0 || list.currentItem());
}

void updateCheckedRows(ListWindow& list, int idHidden, int codeHidden, const std::function<bool(qint64 id)>& change,
                       const std::function<std::optional<ListRow>(qint64 id)>& freshRow,
                       void (*showFailures)(QWidget* owner, const QString& lines))
{
    const QList<ListItem> rows = list.checkedOrSelectedRows();
    if (rows.isEmpty())
        return;
    QString failures;
    {
        ProgressRun progress(int(rows.size()));
        for (const ListItem& item : rows) {
            const qint64 id = ListWindow::hiddenValue(item, idHidden).toLongLong();
            if (change(id)) {
                if (const auto fresh = freshRow(id))
                    list.writeRow(item, *fresh);
            } else {
                failures += ListWindow::hiddenValue(item, codeHidden) + QStringLiteral("：修改失败！\r\n");
            }
            progress.step();
        }
    }
    if (failures.isEmpty())
        ShowInfoBox(QStringLiteral("修改成功！"));
    else
        showFailures(&list, failures);
}

void deleteCheckedRows(ListWindow& list, int idHidden, int codeHidden, const std::function<bool(qint64 id)>& remove,
                       void (*showFailures)(QWidget* owner, const QString& lines))
{
    if (list.checkedOrSelectedRows().isEmpty())
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除？")))
        return;
    const QString failures = list.removeCheckedRows(
        [&](const ListItem& item) { return remove(ListWindow::hiddenValue(item, idHidden).toLongLong()); }, codeHidden);
    showFailures(&list, failures);
}

} // namespace masterdata
