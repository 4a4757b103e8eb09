// Shows one window of the program on example content and saves a picture of it, for the
// README. Run under Xvfb (with a window manager such as openbox for title bars) so the
// windows are drawn as on a desktop; the windows that read the database take a data folder
// made by `schoolreceipt --prepare-data-dir`, into which a few example receipts are saved:
//   xvfb-run -a -s "-screen 0 1366x768x24" window_screenshot --window advanced-query --out FILE.png
//   xvfb-run -a -s "-screen 0 1366x768x24" window_screenshot --window designer --layout FILE.fr3 --out FILE.png
//   xvfb-run -a -s "-screen 0 1366x768x24" window_screenshot --window detail --data-dir DIR --out FILE.png
//   xvfb-run -a -s "-screen 0 1366x768x24" sh -c 'openbox & sleep 1; window_screenshot --window edit-simple --out FILE.png'
// Windows: advanced-query, designer, detail (单据明细), summary (单据汇总), query (单据查询),
// student-calendar (学员资料 with the calendar of 入学日期 open), edit-simple and edit-itemised
// (单据修改), restore-dialog (the file dialog of 恢复数据库 on the data folder, the day's backups
// in it). The program's windows are shown inside the maximised main window and the whole
// screen is saved.
// The designer opens on a copy of the layout at 200 %, with three signature fields lined up.
// edit-simple and edit-itemised show 单据修改 on a receipt of that kind saved into a copy of the
// shipped database beside the tool; the dialog opens maximised, which needs a window manager.
#include "core/ProgramState.h"
#include "core/ui/AppIcon.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/DailyBackup.h"
#include "core/shell/OperatorLogin.h"
#include "core/ui/TForm_Main.h"
#include "masterdata/ui/BlankDateEdit.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "platform/db/Query.h"
#include "platform/report/DesignerDocument.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ui/DesignerScene.h"
#include "platform/report/ui/TForm_ReportDesigner.h"
#include "platform/sys/Clock.h"
#include "receipts/entry/ReceiptWriter.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/reports/ReceiptDatasets.h"
#include "receipts/reports/ui/ReceiptCriteriaPanel.h"
#include "receipts/reports/ui/ReceiptReportWindows.h"
#include "receipts/reports/ui/TForm_SS_GroupCondition.h"
#include "platform/text/ChineseLocale.h"
#include "ui/ChineseUi.h"
#include "ui/KeyboardRules.h"
#include "ui/WidgetPrompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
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

// Lets the window manager place and size the windows and the layouts follow.
void settle(QApplication& app)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 800)
        app.processEvents(QEventLoop::AllEvents, 50);
}

// The whole screen, popups and title bars included.
bool saveScreen(QApplication& app, const QString& file)
{
    settle(app);
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(file, "PNG");
}

// A few receipts of today and yesterday, one of them printed, as a cashier leaves them.
void saveExampleReceipts()
{
    const QDate today = sys::today();
    const struct { const char* student; const char* className; int daysAgo; const char* code; const char* item;
                   const char* qty; const char* price; } rows[] = {
        {"欧阳诸葛司马", "一年级一班", 0, "A01", "学费", "1", "1200"},
        {"王小明", "一年级二班", 0, "A02", "书本费", "2", "35.5"},
        {"李雷", "二年级一班", 0, "A03", "餐费", "20", "12"},
        {"韩梅梅", "二年级一班", 1, "A01", "学费", "1", "1200"},
    };
    for (const auto& r : rows) {
        receipts::ReceiptDraft draft;
        draft.header.billDate = today.addDays(-r.daysAgo);
        draft.header.companyName = QString::fromUtf8(r.student);
        draft.header.className = QString::fromUtf8(r.className);
        draft.header.payee = QStringLiteral("系统管理员");
        draft.header.paymentMethod = QStringLiteral("现金");
        const double amount = QString::fromLatin1(r.qty).toDouble() * QString::fromLatin1(r.price).toDouble();
        draft.header.total = QString::number(amount);
        draft.lines.push_back({QString::fromLatin1(r.code), QString::fromUtf8(r.item), {}, QStringLiteral("次"),
                               QString::fromLatin1(r.qty), QString::fromLatin1(r.price), QString::number(amount), {}});
        receipts::SaveReceipt(draft);
    }
    db::Query q(ShareDM1->ShareConn);
    q.execute(QStringLiteral("update ss_sale set printqty=1 where saleid=(select min(saleid) from ss_sale)"));
}

// Runs `shoot` on the program's database in the data folder, the administrator logged in,
// over example receipts; its result is the tool's exit code.
int withProgram(const QString& dataDir, const std::function<int()>& shoot)
{
    if (!QFile::exists(dataDir + QStringLiteral("/velmodata18.0.mdb")))
        return fail(QStringLiteral("no database in %1; prepare it with schoolreceipt --prepare-data-dir").arg(dataDir));
    State().AppDir = dataDir;
    ConnectDatabase();
    RunSchemaUpgrade();
    OperatorRecord admin;
    admin.name = QStringLiteral("系统管理员");
    admin.type = QStringLiteral("管理员");
    ApplyLogin(admin);
    saveExampleReceipts();
    const int code = shoot();
    DisconnectDatabase();
    return code;
}

// Runs `shoot` in the maximised main window over the example receipts; its result is the
// tool's exit code.
int inMainWindow(QApplication& app, const QString& dataDir, const std::function<int(TForm_Main&)>& shoot)
{
    return withProgram(dataDir, [&] {
        RegisterReceiptEntryWindows();
        RegisterReceiptReportWindows();
        TForm_Main main;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        settle(app);
        const int code = shoot(main);
        main.StopSmsSender();
        return code;
    });
}

// One of the main window's commands, run in the maximised main window.
int programWindow(QApplication& app, const QString& dataDir, void (TForm_Main::*command)(), const QString& out)
{
    return inMainWindow(app, dataDir, [&](TForm_Main& main) {
        (main.*command)();
        settle(app);
        return saveScreen(app, out) ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
    });
}

// The file dialog of 恢复数据库 over the main window, as the prompter opens it, on a data
// folder holding a manual backup and the day's automatic one.
int restoreDialog(QApplication& app, const QString& dataDir, const QString& out)
{
    return inMainWindow(app, dataDir, [&](TForm_Main&) {
        QDir(dataDir).mkdir(QStringLiteral("自动备份数据"));
        BackupDatabase(ShareDM1->ShareConn, dataDir + QLatin1Char('/') + ProposedBackupName(sys::today()));
        MakeDailyBackup(ShareDM1->ShareConn, dataDir, sys::today());
        int code = 1;
        QTimer::singleShot(0, [&] {
            code = saveScreen(app, out) ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        WidgetPrompter().openFileName(QStringLiteral("恢复数据库"), dataDir, QStringLiteral("备份文件 (*.bak *.BAK)"));
        return code;
    });
}

// 学员资料 for a new student, with the calendar of its blank 入学日期 open.
int studentCalendar(QApplication& app, const QString& dataDir, const QString& out)
{
    return withProgram(dataDir, [&] {
        TForm_AA_Company_Edit1 dialog;
        dialog.DefaultClass = QStringLiteral("一年级一班");
        dialog.show();
        settle(app);
        dialog.Edit1->setText(QStringLiteral("王小明"));
        BlankDateEdit* picker = dialog.D_Date1;
        picker->setFocus();
        KeyboardRules::openCalendar(picker);
        const int code = saveScreen(app, out) ? 0 : fail(QStringLiteral("cannot write %1").arg(out));
        picker->calendarWidget()->hide();
        dialog.CloseWithoutAsking = true;
        return code;
    });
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
    const bool written = saveScreen(app, out);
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
    app.setWindowIcon(ApplicationIcon());
    text::installChineseLocale(app);
    InstallChineseFonts();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"window", "advanced-query, designer, detail, summary, query, student-calendar, restore-dialog, edit-simple or edit-itemised.", "name"},
                       {"layout", "Layout file the designer opens (a copy of it).", "file"},
                       {"data-dir", "Data folder made by schoolreceipt --prepare-data-dir.", "folder"},
                       {"out", "PNG file.", "file"}});
    parser.process(app);
    const QString window = parser.value("window");
    const QString out = parser.value("out");
    if (out.isEmpty())
        return fail(QStringLiteral("usage: window_screenshot --window NAME [--layout FILE] [--data-dir DIR] --out FILE.png"));
    if (!sys::applyClockFromEnvironment())
        return fail(QStringLiteral("SCHOOLRECEIPT_NOW: yyyy-mm-dd hh:mm:ss"));
    const QString dataDir = parser.value("data-dir");
    if (window == QLatin1String("detail"))
        return programWindow(app, dataDir, &TForm_Main::N18Click, out);
    if (window == QLatin1String("summary"))
        return programWindow(app, dataDir, &TForm_Main::N10Click, out);
    if (window == QLatin1String("query"))
        return programWindow(app, dataDir, &TForm_Main::N2Click, out);
    if (window == QLatin1String("restore-dialog"))
        return restoreDialog(app, dataDir, out);
    if (window == QLatin1String("student-calendar"))
        return studentCalendar(app, dataDir, out);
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
