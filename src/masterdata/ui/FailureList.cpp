#include "FailureList.h"

#include "DialogRunner.h"
#include "ui/TForm_AA_ShowBillInfo.h"

#include <QPlainTextEdit>

namespace masterdata {

void showFailureLines(QWidget* owner, const QString& lines)
{
    if (lines.isEmpty())
        return;
    TForm_AA_ShowBillInfo dialog(owner);
    QString text = lines;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    dialog.Memo1->setPlainText(text);
    runDialog(dialog);
}

} // namespace masterdata
