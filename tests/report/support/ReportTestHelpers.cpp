#include "ReportTestHelpers.h"

#include "core/ReportFunctions.h"
#include "platform/text/NumberText.h"
#include "receipts/reports/ReceiptDatasets.h"

#include <QProcess>
#include <QRegularExpression>

namespace report_testing {

QString sampleLayoutPath()
{
    return QStringLiteral(SR_LAYOUT_DIR "/Print_bak/Sample.fr3");
}

void registerAmtToCNStandIn()
{
    RegisterCoreReportFunctions();
    RegisterReportFunction(QStringLiteral("AmtToCN"),
                           {QStringLiteral("function AmtToCN(dAmt: Double): String;"), QStringLiteral("小写金额转大写"),
                            QStringLiteral("小写金额转大写的函数"), [](const QVariantList& p) -> QVariant {
                                const double amount = p.value(0).toDouble();
                                if (amount == 125)
                                    return QStringLiteral("壹佰贰拾伍元整");
                                if (amount == 999)
                                    throw std::runtime_error("stand-in refuses 999");
                                return QStringLiteral("金额") + text::generalNumber(amount);
                            }});
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf, int page)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args);
}

int pdfPageCount(const QString& pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The names a select list gives its columns ("x as 名称"); commas inside brackets
// (substr(billdate,1,4)) do not end an item.
static QStringList columnNames(const QString& selectList)
{
    QStringList names;
    int depth = 0;
    QString item;
    for (QChar c : selectList + QLatin1Char(',')) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            names << item.section(QStringLiteral(" as "), -1).trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    return names;
}

QList<report::ReportDataset> receiptDatasets(const QString& billCode, double total, const QStringList& lineNames)
{
    const QStringList names = columnNames(ReceiptHeaderFieldList());
    report::ReportDataset header(QStringLiteral("frxDBDataset1"), names);
    QVariantList row;
    for (const QString& n : names) {
        if (n == QStringLiteral("单据编号")) row << billCode;
        else if (n == QStringLiteral("总金额") || n == QStringLiteral("空金额")) row << total;
        else if (n == QStringLiteral("学员姓名")) row << QStringLiteral("张三");
        else if (n == QStringLiteral("百")) row << QStringLiteral("1");
        else if (n == QStringLiteral("十")) row << QStringLiteral("2");
        else if (n == QStringLiteral("元")) row << QStringLiteral("5");
        else row << QVariant();
    }
    header.addRow(row);
    const QStringList lineFieldNames = columnNames(ReceiptLineFieldList());
    report::ReportDataset lines(QStringLiteral("frxDBDataset2"), lineFieldNames);
    for (const QString& name : lineNames) {
        QVariantList line;
        for (const QString& n : lineFieldNames)
            line << (n == QStringLiteral("名称") ? QVariant(name) : QVariant());
        lines.addRow(line);
    }
    return {header, lines};
}

} // namespace report_testing
