// Shows one window of the program on example content and saves a picture of it, for the
// README. Run under Xvfb so the windows are drawn as on a desktop:
//   xvfb-run -a -s "-screen 0 1366x768x24" window_screenshot --window advanced-query --out FILE.png
//   xvfb-run -a -s "-screen 0 1600x900x24" window_screenshot --window designer --layout FILE.fr3 --out FILE.png
//   xvfb-run -a -s "-screen 0 1366x768x24" sh -c 'openbox & sleep 1; window_screenshot --window edit-simple --out FILE.png'
// The designer opens on a copy of the layout at 200 %, with three signature fields lined up.
// edit-simple and edit-itemised show 单据修改 on a receipt of that kind saved into a copy of the
// shipped database beside the tool; the dialog opens maximised, which needs a window manager.
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "platform/report/DesignerDocument.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ui/DesignerScene.h"
#include "platform/report/ui/TForm_ReportDesigner.h"
#include "receipts/entry/ReceiptWriter.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/reports/ReceiptDatasets.h"
#include "receipts/reports/ui/ReceiptCriteriaPanel.h"
#include "receipts/reports/ui/TForm_SS_GroupCondition.h"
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

// 单据修改 on a saved receipt, simple (one item and its total) or itemised (three lines).
int editDialog(QApplication& app, bool simple, const QString& out)
{
    QTemporaryDir folder;
    const QString shipped = QCoreApplication::applicationDirPath() + QLatin1Char('/') + DatabaseFileName;
    if (!QFile::copy(shipped, folder.filePath(DatabaseFileName)))
        return fail(QStringLiteral("cannot copy %1").arg(shipped));
    ProgramState& s = State();
    s.AppDir = folder.path();
    ConnectDatabase();
    RunSchemaUpgrade();
    s.GridRowCount = 8;
    s.AmountDecimals = 2;
    s.AmountFormula = QStringLiteral("数量*单价");
    s.CurOperatorName = QStringLiteral("系统管理员");
    s.CurOperatorType = QStringLiteral("管理员");

    receipts::ReceiptDraft draft;
    draft.kind = simple ? receipts::ReceiptDraft::Kind::Simple : receipts::ReceiptDraft::Kind::Itemised;
    draft.header.billDate = QDate(2026, 12, 12);
    draft.header.companyName = QStringLiteral("欧阳小明");
    draft.header.sex = QStringLiteral("男");
    draft.header.className = QStringLiteral("三年级二班");
    draft.header.linkman = QStringLiteral("欧阳大海");
    draft.header.phone = QStringLiteral("13800138000");
    draft.header.address = QStringLiteral("长街1号");
    draft.header.paymentMethod = QStringLiteral("现金");
    if (simple) {
        draft.simpleItemName = QStringLiteral("学费");
        draft.header.total = QStringLiteral("1200");
    } else {
        draft.lines = {{QStringLiteral("XM0001"), QStringLiteral("学费"), {}, QStringLiteral("学期"), QStringLiteral("1"),
                        QStringLiteral("1200"), QStringLiteral("1200"), {}},
                       {QStringLiteral("XM0002"), QStringLiteral("书本费"), {}, QStringLiteral("套"), QStringLiteral("2"),
                        QStringLiteral("40"), QStringLiteral("80"), {}},
                       {QStringLiteral("XM0003"), QStringLiteral("校服费"), QStringLiteral("夏季"), QStringLiteral("件"),
                        QStringLiteral("2"), QStringLiteral("60"), QStringLiteral("120"), {}}};
        draft.header.total = QStringLiteral("1400");
    }
    const receipts::SaveOutcome saved = receipts::SaveReceipt(draft);
    if (!saved.ok)
        return fail(saved.message);
    int result = 0;
    {
        TForm_SS_Edit1 dialog;
        dialog.SaleId = saved.saleId;
        dialog.IsSimpleMode = simple;
        result = save(app, dialog, out) ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
    }
    DisconnectDatabase();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallChineseTranslations(app);
    InstallChineseFonts();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"window", "advanced-query, designer, edit-simple or edit-itemised.", "name"},
                       {"layout", "Layout file the designer opens (a copy of it).", "file"},
                       {"out", "PNG file.", "file"}});
    parser.process(app);
    const QString window = parser.value("window");
    const QString out = parser.value("out");
    if (out.isEmpty())
        return fail(QStringLiteral("usage: window_screenshot --window advanced-query|designer|edit-simple|edit-itemised "
                                   "[--layout FILE] --out FILE.png"));
    if (window == QLatin1String("advanced-query"))
        return advancedQuery(app, out);
    if (window == QLatin1String("designer")) {
        if (!parser.isSet("layout"))
            return fail(QStringLiteral("--window designer needs --layout FILE"));
        return designer(app, parser.value("layout"), out);
    }
    if (window == QLatin1String("edit-simple") || window == QLatin1String("edit-itemised"))
        return editDialog(app, window == QLatin1String("edit-simple"), out);
    return fail(QStringLiteral("unknown window: %1").arg(window));
}
