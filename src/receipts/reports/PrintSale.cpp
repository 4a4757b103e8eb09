#include "PrintSale.h"

#include "PrintSaleHost.h"
#include "ReceiptDatasets.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDebug>
#include <QFileInfo>

namespace {

struct PrintStyle
{
    QString printFile;
    QString mydefineName;
    QString styleName;
};

std::optional<PrintStyle> readStyle(int style)
{
    auto& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from pr_printcfg where RecID=?"), {style});
    if (q.eof())
        return std::nullopt;
    return PrintStyle{q.asString(QStringLiteral("PrintFile")), q.asString(QStringLiteral("MydefineName")),
                      q.asString(QStringLiteral("stylename"))};
}

// Loads the style's layout into the report; false with the message when it cannot be used.
bool loadStyleLayout(int style, PrintStyle* out, QString* error)
{
    const auto found = readStyle(style);
    if (!found || found->printFile.trimmed().isEmpty()) {
        *error = report::missingLayoutMessage();
        return false;
    }
    *out = *found;
    // The file name comes from the database: keep it inside the Print folder.
    const QString name = QFileInfo(found->printFile).fileName();
    return frxReport1().layout().load(AppPath(QStringLiteral("Print/") + name), error);
}

void setTitle(report::ReportLayout& layout, const PrintStyle& style)
{
    if (report::ReportObject* title = layout.findObject(QStringLiteral("Title"))) {
        title->visible = true;
        title->text = State().OrgName + style.mydefineName;
    }
}

// False when the receipt no longer exists: deleted meanwhile, say in 单据查询 while a tab of
// 单据录入 still shows it. A blank form (id below 1) has no receipt to look for.
bool setDatasets(qint64 saleId)
{
    report::ReportDataset header;
    report::ReportDataset lines;
    OpenReceiptDatasets(saleId, header, lines);
    frxReport1().setDatasets({header, lines});
    return saleId < 1 || header.rowCount() > 0;
}

QString missingReceiptMessage(const QString& billCode)
{
    return QStringLiteral("单据【%1】已不存在（可能已被删除），无法打印！").arg(billCode);
}

// The log row and the counter of one printed receipt, in one transaction. A failure of the
// counter or the commit rolls both back and is only logged for the developer.
void logPrinted(qint64 saleId, const QString& billCode, const PrintStyle& style)
{
    try {
        db::Transaction tx(ShareDM1->ShareConn);
        const QString text = saleId >= 1 ? QStringLiteral("【打印】单据【%1】").arg(style.styleName)
                                         : QStringLiteral("【打印】空白单据【%1】").arg(style.styleName);
        WriteOpLog(false, text, billCode, saleId, 1);
        ShareDM1->ShareUpdate1.execute(QStringLiteral("update ss_sale set printqty=printqty+1 where saleid=?"),
                                       {saleId});
        tx.commit();
    } catch (const db::DbError& e) {
        qWarning() << "print log not written:" << e.what();
    }
}

bool output(const report::PreparedReport& prepared)
{
    PrintSaleHost& host = CurrentPrintSaleHost();
    QString error;
    if (State().PreviewBeforePrint) {
        if (host.previewReport(prepared))
            return true;
        // No preview window here: print as if the preview had not been asked for.
    }
    if (!host.printerAvailable(&error) || !host.printReport(prepared, &error)) {
        host.showMessage(error);
        return false;
    }
    return true;
}

QString failureMessage(const std::exception& e)
{
    return QStringLiteral("打印失败：%1").arg(QString::fromUtf8(e.what()));
}

} // namespace

report::ReportEngine& frxReport1()
{
    static report::ReportEngine engine;
    return engine;
}

bool PrintSale(bool design, qint64 saleId, const QString& billCode, int style, int copies)
{
    PrintSaleHost& host = CurrentPrintSaleHost();
    report::ReportEngine& engine = frxReport1();
    PrintStyle printStyle;
    try {
        ShareDM1->PrintQuery1.close();
        ShareDM1->PrintQuery2.close();
        QString error;
        if (!loadStyleLayout(style, &printStyle, &error)) {
            host.showMessage(error);
            return false;
        }
        if (!setDatasets(saleId)) {
            host.showMessage(missingReceiptMessage(billCode));
            return false;
        }
        engine.layout().setCopies(copies);
        if (design) {
            host.designReport(engine.layout(), AppPath(QStringLiteral("Print/") + QFileInfo(printStyle.printFile).fileName()));
            return false;
        }
        setTitle(engine.layout(), printStyle);
        engine.prepare();
    } catch (const std::exception& e) {
        host.showMessage(failureMessage(e));
        return false;
    }
    if (!output(engine.prepared()))
        return false;
    logPrinted(saleId, billCode, printStyle);
    return true;
}

bool PrintSaleList(ReceiptListRows& list, int /*checkedCount*/, int style)
{
    QList<int> rows;
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.isChecked(r))
            rows << r;
    if (rows.isEmpty()) {
        const int selected = list.selectedRow();
        if (selected < 0 || selected >= list.rowCount())
            return false;
        rows << selected;
    }
    PrintSaleHost& host = CurrentPrintSaleHost();
    report::ReportEngine& engine = frxReport1();
    host.showWait(QStringLiteral("正在准备报表，请稍候......"));
    PrintStyle printStyle;
    QString error;
    try {
        ShareDM1->PrintQuery1.close();
        ShareDM1->PrintQuery2.close();
        if (loadStyleLayout(style, &printStyle, &error)) {
            setTitle(engine.layout(), printStyle);
            engine.prepared().clear();
            for (int row : rows) {
                if (!setDatasets(list.saleId(row))) {
                    error = missingReceiptMessage(list.billCode(row));
                    break;
                }
                engine.prepare(true);
            }
        }
    } catch (const std::exception& e) {
        // A receipt that cannot be prepared stops the whole list before anything is written.
        error = failureMessage(e);
    }
    if (error.isEmpty() && !State().PreviewBeforePrint)
        host.printerAvailable(&error);
    host.hideWait();
    if (!error.isEmpty()) {
        engine.prepared().clear();
        host.showMessage(error);
        return false;
    }
    for (int row : rows) {
        list.markPrinted(row);
        if (State().SmsSendType == 2)
            host.queueReceiptSms(list.saleId(row), list.billCode(row));
        logPrinted(list.saleId(row), list.billCode(row), printStyle);
    }
    return output(engine.prepared());
}
