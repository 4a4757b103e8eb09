// Shows one window of the program on example content and saves a picture of it, for the
// README. Run under Xvfb so the windows are drawn as on a desktop:
//   xvfb-run -a -s "-screen 0 1366x768x24" window_screenshot --window advanced-query --out FILE.png
//   xvfb-run -a -s "-screen 0 1600x900x24" window_screenshot --window designer --layout FILE.fr3 --out FILE.png
// The designer opens on a copy of the layout at 200 %, with three signature fields lined up.
#include "platform/report/DesignerDocument.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ui/DesignerScene.h"
#include "platform/report/ui/TForm_ReportDesigner.h"
#include "receipts/reports/ReceiptDatasets.h"
#include "receipts/reports/ui/ReceiptCriteriaPanel.h"
#include "receipts/reports/ui/TForm_SS_GroupCondition.h"
#include "platform/text/ChineseLocale.h"
#include "ui/ChineseUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

// Lets the window be laid out and painted before it is grabbed.
bool save(QApplication& app, QWidget& window, const QString& file)
{
    window.show();
    window.raise();
    window.activateWindow();
    for (int i = 0; i < 20; ++i)
        app.processEvents();
    return window.grab().save(file, "PNG");
}

int advancedQuery(QApplication& app, const QString& out)
{
    TForm_SS_GroupCondition dialog;
    using P = ReceiptCriteriaPanel;
    const struct { P::Criterion criterion; QString text; } typed[] = {
        {P::Student, QStringLiteral("欧阳诸葛司马上官慕容")},
        {P::Operator, QStringLiteral("系统管理员")},
        {P::ItemName, QStringLiteral("学费")},
    };
    for (const auto& t : typed) {
        dialog.Panel1->box(t.criterion)->setChecked(true);
        QWidget* input = dialog.Panel1->input(t.criterion);
        if (auto* combo = qobject_cast<QComboBox*>(input))
            combo->setEditText(t.text);
        else if (auto* edit = qobject_cast<QLineEdit*>(input))
            edit->setText(t.text);
    }
    return save(app, dialog, out) ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
}

// The receipt datasets without rows: their fields fill the designer's tree.
report::ReportDataset fieldsOnly(const QString& name, const QString& selectList)
{
    // "column" or "expression as 名称", split at the commas outside brackets.
    QStringList fields;
    QString field;
    int depth = 0;
    for (const QChar c : selectList + QLatin1Char(',')) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c != QLatin1Char(',') || depth > 0) {
            field += c;
            continue;
        }
        fields << field.section(QStringLiteral(" as "), -1).trimmed();
        field.clear();
    }
    return report::ReportDataset(name, fields);
}

int designer(QApplication& app, const QString& layoutFile, const QString& out)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("ss_sale1.fr3"));
    if (!QFile::copy(layoutFile, copy))
        return fail(QStringLiteral("cannot copy %1").arg(layoutFile));
    report::ReportLayout layout;
    QString error;
    if (!layout.load(copy, &error))
        return fail(error);
    const QList<report::ReportDataset> datasets = {
        fieldsOnly(QStringLiteral("frxDBDataset1"), ReceiptHeaderFieldList()),
        fieldsOnly(QStringLiteral("frxDBDataset2"), ReceiptLineFieldList())};
    report::TForm_ReportDesigner dialog(layout, copy, datasets);
    dialog.resize(1560, 860);
    report::DesignerDocument* doc = dialog.document();
    auto refOf = [doc](const QString& name) {
        for (const report::DesignerRef& ref : doc->objectsOnPage(0))
            if (doc->object(ref)->name == name)
                return ref;
        return report::DesignerRef{};
    };
    // Signature fields as a hand would leave them, then lined up along their tops.
    const report::DesignerRefs signs = {refOf(QStringLiteral("Sign0")), refOf(QStringLiteral("Sign1")),
                                        refOf(QStringLiteral("Sign2"))};
    for (const report::DesignerRef& ref : signs)
        if (!ref.isValid())
            return fail(QStringLiteral("the layout has no signature fields Sign0 to Sign2"));
    doc->setGeometries({signs[1], signs[2]}, {doc->object(signs[1])->geometry.translated(30, 25),
                                              doc->object(signs[2])->geometry.translated(60, -15)});
    dialog.scene()->selectRefs(signs);
    dialog.alignSelected(report::DesignerAlignment::Top);
    dialog.show();
    dialog.view()->setZoom(200);
    QRectF around;
    for (const report::DesignerRef& ref : signs)
        around |= QRectF(doc->pageRect(ref)).translated(dialog.scene()->areaOrigin());
    dialog.view()->centerOn(around.center());
    const bool written = save(app, dialog, out);
    doc->undoStack()->setClean(); // closes without asking
    return written ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    text::installChineseLocale(app);
    InstallChineseFonts();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"window", "advanced-query or designer.", "name"},
                       {"layout", "Layout file the designer opens (a copy of it).", "file"},
                       {"out", "PNG file.", "file"}});
    parser.process(app);
    const QString window = parser.value("window");
    const QString out = parser.value("out");
    if (out.isEmpty())
        return fail(QStringLiteral("usage: window_screenshot --window advanced-query|designer [--layout FILE] --out FILE.png"));
    if (window == QLatin1String("advanced-query"))
        return advancedQuery(app, out);
    if (window == QLatin1String("designer")) {
        if (!parser.isSet("layout"))
            return fail(QStringLiteral("--window designer needs --layout FILE"));
        return designer(app, parser.value("layout"), out);
    }
    return fail(QStringLiteral("unknown window: %1").arg(window));
}
