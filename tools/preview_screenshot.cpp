// Opens the print preview on an example receipt (total 125, three lines) and saves a
// picture of the dialog, for the README:
//   preview_screenshot --layout FILE [--org NAME] [--size WxH] --out FILE.png
// Run with QT_QPA_PLATFORM=offscreen to need no display.
#include "core/ReportFunctions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreviewDialog.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/reports/ReceiptDatasets.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHash>
#include <QPixmap>
#include <cstdio>

namespace {

// Prints the text to stderr and returns 1 for main to use as the exit code.
int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

// The aliases of a select list ("column as 名称, …") in order.
QStringList aliases(const QString& selectList)
{
    QStringList names;
    for (const QString& f : selectList.split(QLatin1Char(',')))
        names << f.section(QStringLiteral(" as "), -1);
    return names;
}

// Fills each row in the order of the aliases. A field missing from a row's hash gets a null
// QVariant.
report::ReportDataset datasetOf(const QString& name, const QString& selectList,
                                const QList<QHash<QString, QVariant>>& rows)
{
    const QStringList fields = aliases(selectList);
    report::ReportDataset dataset(name, fields);
    for (const auto& values : rows) {
        QVariantList row;
        for (const QString& f : fields)
            row << values.value(f);
        dataset.addRow(row);
    }
    return dataset;
}

// Spreads a ten-character amount over the place columns from 千万 to 分, with a space giving an empty
// cell. For example, "     12500" puts 1 in 百, 2 in 十, 5 in 元 and 0 in 角 and 分, which is 125.00.
// The string must have at least ten characters.
QHash<QString, QVariant> digits(const QString& tenDigits)
{
    static const QStringList names = {QStringLiteral("千万"), QStringLiteral("百万"), QStringLiteral("十万"),
                                      QStringLiteral("万"),   QStringLiteral("千"),   QStringLiteral("百"),
                                      QStringLiteral("十"),   QStringLiteral("元"),   QStringLiteral("角"),
                                      QStringLiteral("分")};
    QHash<QString, QVariant> out;
    for (int i = 0; i < names.size(); ++i)
        out.insert(names.at(i), tenDigits.at(i) == QLatin1Char(' ') ? QString() : QString(tenDigits.at(i)));
    return out;
}

QList<report::ReportDataset> exampleReceipt()
{
    QHash<QString, QVariant> header = digits(QStringLiteral("     12500"));
    header.insert(QStringLiteral("收款日期"), QStringLiteral("2024-05-01 00:00:00"));
    header.insert(QStringLiteral("单据编号"), QStringLiteral("SK0007"));
    header.insert(QStringLiteral("开单人"), QStringLiteral("系统管理员"));
    header.insert(QStringLiteral("学员姓名"), QStringLiteral("张小明"));
    header.insert(QStringLiteral("年"), QStringLiteral("2024"));
    header.insert(QStringLiteral("月"), QStringLiteral("05"));
    header.insert(QStringLiteral("日"), QStringLiteral("01"));
    header.insert(QStringLiteral("主管"), QStringLiteral("王主管"));
    header.insert(QStringLiteral("会计"), QStringLiteral("李会计"));
    header.insert(QStringLiteral("收款人"), QStringLiteral("赵收款"));
    header.insert(QStringLiteral("收款方式"), QStringLiteral("现金"));
    header.insert(QStringLiteral("总金额"), 125.0);
    header.insert(QStringLiteral("空金额"), 125.0);
    header.insert(QStringLiteral("大写人民币"), QStringLiteral("壹佰贰拾伍元整"));
    header.insert(QStringLiteral("打印次数"), 0);
    header.insert(QStringLiteral("联系人"), QStringLiteral("张伟"));
    header.insert(QStringLiteral("联系电话"), QStringLiteral("13800000000"));
    header.insert(QStringLiteral("地址"), QStringLiteral("岚帆市东城区学府路 8 号"));
    header.insert(QStringLiteral("备注"), QStringLiteral("春季学期"));
    header.insert(QStringLiteral("收据内容"), QStringLiteral("学费、书本费、资料费"));
    header.insert(QStringLiteral("性别"), QStringLiteral("男"));
    header.insert(QStringLiteral("学员班级"), QStringLiteral("三年级二班"));

    struct Line
    {
        const char* name;
        const char* unit;
        double amount;
        const char* digits;
    };
    // The three amounts, 100 + 20 + 5, add up to the header's total of 125, and each digits string
    // spells its own amount the same way.
    const Line lineData[] = {{"学费", "学期", 100, "     10000"}, {"书本费", "套", 20, "      2000"},
                             {"资料费", "份", 5, "       500"}};
    QList<QHash<QString, QVariant>> lines;
    int number = 0;
    for (const auto& l : lineData) {
        QHash<QString, QVariant> line = digits(QString::fromLatin1(l.digits));
        line.insert(QStringLiteral("编号"), ++number);
        line.insert(QStringLiteral("名称"), QString::fromUtf8(l.name));
        line.insert(QStringLiteral("单位"), QString::fromUtf8(l.unit));
        line.insert(QStringLiteral("规格"), QStringLiteral("标准"));
        line.insert(QStringLiteral("数量"), 1);
        line.insert(QStringLiteral("单价"), l.amount);
        line.insert(QStringLiteral("金额"), l.amount);
        lines << line;
    }
    // The header is a dataset with one row and the lines are a dataset with three rows, each built
    // from its receipt field list.
    return {datasetOf(QStringLiteral("frxDBDataset1"), ReceiptHeaderFieldList(), {header}),
            datasetOf(QStringLiteral("frxDBDataset2"), ReceiptLineFieldList(), lines)};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"layout", "Layout file.", "file"},
                       {"org", "Organisation name put before the title.", "name", QStringLiteral("岚帆测试学校")},
                       {"size", "Dialog size.", "WxH", QStringLiteral("1000x760")},
                       {"out", "PNG file.", "file"}});
    parser.process(app);
    // --layout and --out have no defaults and must be given.
    if (!parser.isSet("layout") || !parser.isSet("out"))
        return fail(QStringLiteral("usage: preview_screenshot --layout FILE --out FILE.png"));
    const QStringList size = parser.value("size").split(QLatin1Char('x'));
    // The size must be two numbers joined by "x", each at least 200. A part that does not parse
    // gives 0 and is rejected.
    if (size.size() != 2 || size.at(0).toInt() < 200 || size.at(1).toInt() < 200)
        return fail(QStringLiteral("--size wants WxH, at least 200x200"));

    // The report functions are registered before the layout is loaded and prepared.
    RegisterCoreReportFunctions();
    RegisterReceiptReportFunctions();

    report::ReportEngine engine;
    QString error;
    if (!engine.layout().load(parser.value("layout"), &error))
        return fail(error);
    // If the layout has an object named Title, its text is replaced with the organisation name
    // followed by 收据.
    if (report::ReportObject* title = engine.layout().findObject(QStringLiteral("Title")))
        title->text = parser.value("org") + QStringLiteral("收据");
    engine.setDatasets(exampleReceipt());
    // The report date is fixed to match the example receipt's date.
    engine.setDate(QDate(2024, 5, 1));
    engine.prepare();

    report::ReportPreviewDialog dialog(engine.prepared());
    dialog.resize(size.at(0).toInt(), size.at(1).toInt());
    dialog.show();
    // The preview lays out its pages on the event loop.
    for (int i = 0; i < 5; ++i)
        app.processEvents();
    if (!dialog.grab().save(parser.value("out"), "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(parser.value("out")));
    // Prints the PNG path and the dialog's page text.
    std::printf("%s: %s\n", qPrintable(parser.value("out")), qPrintable(dialog.pageText()));
    return 0;
}
