#include "ReportPrinter.h"

#include "platform/report/PrintSink.h"
#include "platform/report/ReportPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

QPageLayout layoutOf(const PreparedPage& page)
{
    const QPageSize size(QSizeF(page.size.width() / 10.0, page.size.height() / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QString noPrinterMessage()
{
    return QStringLiteral("没有找到打印机，请先安装打印机！");
}

bool printerAvailable(QString* error)
{
    if (!printSinkFolder().isEmpty() || !QPrinterInfo::defaultPrinter().isNull())
        return true;
    if (error)
        *error = noPrinterMessage();
    return false;
}

bool paintOnPrinter(const PreparedReport& report, QPrinter& printer, QString* error)
{
    if (report.isEmpty()) {
        if (error)
            *error = QStringLiteral("报表没有页面，无法打印！");
        return false;
    }
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("打印机无法开始打印！");
        return false;
    }
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            printer.setPageLayout(layoutOf(report.pages.at(i)));
            printer.newPage();
        }
        paintPage(painter, report.pages.at(i), printer.resolution() / 25.4);
    }
    return painter.end();
}

bool printWithoutDialog(const PreparedReport& report, QString* error)
{
    const QString sink = printSinkFolder();
    if (!sink.isEmpty())
        return !printToSink(report, sink, error).isEmpty();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = noPrinterMessage();
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("收据"));
    return paintOnPrinter(report, printer, error);
}

} // namespace report
