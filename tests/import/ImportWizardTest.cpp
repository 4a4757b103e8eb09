#include "ImportTestFixture.h"
#include "ZipFixture.h"
#include "core/DataFolder.h"
#include "import/ui/ClickLabel.h"
#include "import/ui/TForm_AA_InToData_Excel1.h"
#include "import/ui/TForm_AA_InToData_Excel3.h"
#include "platform/sheet/SheetReaderProcess.h"
#include "ui/ListView.h"
#include "ui/TForm_Importprocess.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QStringEncoder>
#include <QApplication>
#include <tuple>

class ImportWizardTest : public ImportTest
{
protected:
    QString receiptBook()
    {
        const QString path = m_folder.file(QStringLiteral("收据.xlsx"));
        EXPECT_TRUE(writeXlsxFixture(path, {{QStringLiteral("Sheet1"),
                                             {{QStringLiteral("学员姓名"), QStringLiteral("明细行数"), QStringLiteral("*收据模式(0-有明细模式 1-无明细模式)"),
                                               QStringLiteral("名称"), QStringLiteral("*金额")},
                                              {QStringLiteral("张三"), 1, 0, QStringLiteral("学费"), 100},
                                              {QString(), 1, 0, QStringLiteral("学费"), 100}}}}));
        return path;
    }
    static QStringList listLines(const ListView* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
};

TEST_F(ImportWizardTest, ReceiptWizardRunsFromFileToResults)
{
    TForm_AA_InToData_Excel1 w;
    w.ImportMode = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("导入收据"));
    EXPECT_EQ(w.ComboBox3->count(), 1);
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("收款收据资料1"));
    EXPECT_TRUE(w.Label7->isVisibleTo(&w));
    EXPECT_FALSE(w.BitBtn1->isEnabled());

    m_prompter->expect(QStringLiteral("请选择您要导入的文件！"));
    w.BitBtn2->click();

    w.openSpreadsheet(receiptBook());
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("Sheet1"));
    w.BitBtn2->click();
    ASSERT_TRUE(w.ValueListEditor1->isVisibleTo(&w));
    const dataimport::ImportMapping m = w.mapping();
    EXPECT_EQ(m[0].column, QStringLiteral("明细行数"));
    EXPECT_EQ(m[5].column, QStringLiteral("学员姓名"));
    EXPECT_EQ(m[17].column, QStringLiteral("名称"));
    EXPECT_EQ(m[22].key, QStringLiteral("金额"));
    EXPECT_EQ(m[22].column, QString()); // "*金额" is not the row 金额

    // Delete on a mapped row empties it.
    w.ValueListEditor1->setCurrentCell(17, 1);
    QTest::keyClick(w.ValueListEditor1, Qt::Key_Delete);
    EXPECT_EQ(w.mapping()[17].column, QString());
    m_prompter->expect(QStringLiteral("带*号的为必选字段，请重新选择！"));
    w.BitBtn2->click();
    EXPECT_TRUE(w.ListView3->topLevelItemCount() == 0);

    ASSERT_TRUE(w.setMappedColumn(QStringLiteral("*名称"), QStringLiteral("名称")));
    ASSERT_TRUE(w.setMappedColumn(QStringLiteral("金额"), QStringLiteral("*金额")));
    w.BitBtn2->click();
    EXPECT_EQ(listLines(w.ListView3), QStringList{QStringLiteral("导入成功！第(1)笔收据！")});
    EXPECT_EQ(listLines(w.ListView2), QStringList{QStringLiteral("导入失败！学员姓名为空！")});
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_FALSE(w.BitBtn2->isEnabled());
    EXPECT_TRUE(w.BitBtn4->isEnabled());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);

    w.N2->trigger();
    QFile f(m_folder.file(QStringLiteral("InDataError.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringEncoder("GBK").encode(QStringLiteral("导入失败！学员姓名为空！\r\r\n")));
    EXPECT_EQ(m_shell->requests, QStringList{QStringLiteral("path:") + m_folder.file(QStringLiteral("InDataError.txt"))});

    // 上一步 back to the mapping, a second run starts over.
    w.BitBtn1->click();
    EXPECT_TRUE(w.BitBtn2->isEnabled());
    w.BitBtn2->click();
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 2);
    EXPECT_EQ(w.ListView3->topLevelItemCount(), 1);
}

TEST_F(ImportWizardTest, ReceiptWizardFileChecks)
{
    TForm_AA_InToData_Excel1 w;
    w.ImportMode = 1;
    w.show();
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("收款收据资料2"));
    EXPECT_FALSE(w.Label7->isVisibleTo(&w));
    // No Template folder here: the user is told which file is missing.
    m_prompter->expect(QStringLiteral("找不到导入模板文件：\n") + m_folder.file(QStringLiteral("Template/收款收据资料导入模板3.xls")));
    w.Label5Click();
    EXPECT_TRUE(m_shell->requests.isEmpty());

    const QString bad = m_folder.file(QStringLiteral("bad.xls"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    m_prompter->expect(QStringLiteral("您要导入的文件错误，请重新选择！\n文件不是 Excel 工作簿"));
    w.openSpreadsheet(bad);
    m_prompter->expect(QStringLiteral("请选择您要导入的工作表！"));
    w.BitBtn2->click();
    w.Edit1->setText(m_folder.file(QStringLiteral("missing.xlsx")));
    m_prompter->expect(QStringLiteral("您要导入的文件不存在，请重新选择！"));
    w.BitBtn2->click();
    m_prompter->expectOpenFile(m_folder.file(QStringLiteral("gone.xlsx")));
    m_prompter->expect(QStringLiteral("您要导入的文件不存在，请重新选择！"));
    w.SpeedButton1Click();
}

TEST_F(ImportWizardTest, CloseIsIgnoredWhileBusy)
{
    TForm_AA_InToData_Excel3 w;
    w.show();
    w.BitBtn4->setEnabled(false);
    QCloseEvent refused;
    QApplication::sendEvent(&w, &refused);
    EXPECT_FALSE(refused.isAccepted());
    w.BitBtn4->setEnabled(true);
    w.BitBtn4->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ImportWizardTest, DataImportWizardSwitchesKinds)
{
    const QString path = m_folder.file(QStringLiteral("items.xlsx"));
    ASSERT_TRUE(writeXlsxFixture(path, {{QStringLiteral("项目"),
                                         {{QStringLiteral("编号"), QStringLiteral("*名称"), QStringLiteral("单价"), QStringLiteral("*规格")},
                                          {QStringLiteral("G9"), QStringLiteral("学费"), 12.5, QStringLiteral("A")}}}}));
    TForm_AA_InToData_Excel3 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数据导入"));
    EXPECT_EQ(w.ComboBox3->currentText(), QStringLiteral("项目资料"));
    w.openSpreadsheet(path);
    w.ComboBox3->setCurrentIndex(1);
    w.ComboBox3Change();
    m_prompter->expect(QStringLiteral("找不到导入模板文件：\n") + m_folder.file(QStringLiteral("Template/学员资料导入模板.xls")));
    w.Label5Click();
    w.BitBtn2->click();
    EXPECT_EQ(w.ValueListEditor1->rowCount(), 13);
    m_prompter->expect(QStringLiteral("带*号的为必选字段，请重新选择！"));
    w.BitBtn2->click();
    w.BitBtn1->click();
    w.ComboBox3->setCurrentIndex(0);
    w.ComboBox3Change();
    w.BitBtn2->click();
    ASSERT_EQ(w.ValueListEditor1->rowCount(), 7);
    const dataimport::ImportMapping m = w.mapping();
    EXPECT_EQ(m[0].column, QStringLiteral("编号"));
    EXPECT_EQ(m[1].column, QStringLiteral("*名称"));
    EXPECT_EQ(m[2].column, QString()); // *规格 is not 规格
    EXPECT_EQ(m[4].column, QStringLiteral("单价"));
    w.BitBtn2->click();
    EXPECT_EQ(w.ListView3->topLevelItemCount(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select price from aa_goods where tablecode='G9'")).toDouble(), 12.5);
}

// A file that crashed the .xls library or our .xlsx reader shows the message with a reason,
// and the program goes on: the next good file opens and reads.
TEST_F(ImportWizardTest, DamagedSpreadsheetsShowTheMessageAndTheProgramGoesOn)
{
    const QString climbing = m_folder.file(QStringLiteral("climbing.xlsx"));
    ASSERT_TRUE(writeZipFixture(climbing, xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", {}, QStringLiteral("../../x.xml"))));
    // .xls files on which the .xls library reads out of bounds, crashes, or asks for 4 GB.
    QStringList damagedFiles{climbing};
    for (const char* name : {"freexl-iconv-fault.xls", "freexl-segv.xls", "freexl-huge-allocation.xls"}) {
        damagedFiles << m_folder.file(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(testing_support::fixturePath(QStringLiteral("import/") + QString::fromLatin1(name)), damagedFiles.last()));
    }
    const QString good = testing_support::fixturePath(QStringLiteral("import/receipts.xls"));

    TForm_AA_InToData_Excel1 w;
    w.ImportMode = 0;
    w.show();
    for (const QString& damaged : damagedFiles) {
        SCOPED_TRACE(damaged.toStdString());
        m_prompter->expectContaining(QStringLiteral("您要导入的文件错误，请重新选择！\n"));
        w.openSpreadsheet(damaged);
        ASSERT_FALSE(m_prompter->messages().isEmpty());
        EXPECT_GT(m_prompter->messages().last().text.size(), QStringLiteral("您要导入的文件错误，请重新选择！\n").size());

        w.openSpreadsheet(good);
        ASSERT_EQ(w.ComboBox1->count(), 1);
        w.BitBtn2->click();
        EXPECT_EQ(w.mapping()[5].column, QStringLiteral("学员姓名"));
        w.BitBtn1->click();
    }
}

namespace {

// A reader program made of a shell script.
QString readerScript(testing_support::TempFolder& folder, const QByteArray& body)
{
    const QString path = folder.file(QStringLiteral("reader.sh"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// Opening a sheet and reading it can take a while (a reader process, a large sheet): the
// progress window with 取消 shows meanwhile, the wizard takes no input, and the window is
// gone again before anything else is shown.
TEST_F(ImportWizardTest, OpeningAndReadingASheetShowTheProgressWindowWithCancel)
{
    // A reader that takes a moment before it reads, as a slow machine would.
    sheet::setSheetReaderProgram(readerScript(m_folder, "sleep 0.4\nexec '" SR_SHEET_READER "' \"$@\""));
    TForm_Importprocess* progress = Form_Importprocess();
    int seen = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (progress->isVisible() && progress->CancelButton->isVisible() && progress->isModal())
            ++seen;
    });
    look.start(5);
    TForm_AA_InToData_Excel1 w;
    w.ImportMode = 0;
    w.show();
    w.openSpreadsheet(testing_support::fixturePath(QStringLiteral("import/receipts.xls")));
    const int seenWhileOpening = seen;
    EXPECT_FALSE(progress->isVisible());
    w.BitBtn2->click();
    look.stop();
    sheet::setSheetReaderProgram(QStringLiteral(SR_SHEET_READER));

    EXPECT_GT(seenWhileOpening, 0);
    EXPECT_GT(seen, seenWhileOpening);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->CancelButton->isVisible());
    EXPECT_EQ(w.mapping()[5].column, QStringLiteral("学员姓名"));
}

// 取消 ends the open at once, ends the reader, shows nothing and leaves the wizard as it was.
TEST_F(ImportWizardTest, CancelStopsAnOpenAndChangesNothing)
{
    TForm_AA_InToData_Excel1 w;
    w.ImportMode = 0;
    w.show();
    const QString good = testing_support::fixturePath(QStringLiteral("import/receipts.xls"));
    w.openSpreadsheet(good);
    ASSERT_EQ(w.ComboBox1->count(), 1);

    sheet::setSheetReaderProgram(readerScript(m_folder, "exec sleep 30")); // a reader that never answers
    TForm_Importprocess* progress = Form_Importprocess();
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (progress->isVisible() && progress->CancelButton->isEnabled())
            progress->CancelButton->click();
    });
    press.start(20);
    const QString other = m_folder.file(QStringLiteral("other.xls"));
    ASSERT_TRUE(QFile::copy(good, other));
    w.openSpreadsheet(other); // no message: the prompter fails on any
    press.stop();
    sheet::setSheetReaderProgram(QStringLiteral(SR_SHEET_READER));

    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(w.ComboBox1->count(), 1);
    w.Edit1->setText(good);
    w.BitBtn2->click(); // the workbook opened before still reads
    EXPECT_EQ(w.mapping()[5].column, QStringLiteral("学员姓名"));
}

TEST_F(ImportWizardTest, TemplateLinksOpenTheShippedWorkbooksWhoseHeadingsMapEveryField)
{
    const QString data = m_folder.file(QStringLiteral("prepared"));
    ASSERT_EQ(PrepareDataFolder(data, QFileInfo(testing_support::shippedDatabasePath()).absolutePath()), QString());
    State().AppDir = data;

    struct Link
    {
        bool receipts;
        int mode;
        const char* label;
        const char* file;
    };
    for (const Link& link : {Link{true, 0, "Label5", "收款收据资料导入模板1.xls"},
                             Link{true, 0, "Label7", "收款收据资料导入模板2.xls"},
                             Link{true, 1, "Label5", "收款收据资料导入模板3.xls"},
                             Link{false, 0, "Label5", "项目资料导入模板.xls"},
                             Link{false, 1, "Label5", "学员资料导入模板.xls"}}) {
        const QString file = QString::fromUtf8(link.file);
        SCOPED_TRACE(file.toStdString());
        std::unique_ptr<ImportWizard> w;
        if (link.receipts)
            w = std::make_unique<TForm_AA_InToData_Excel1>();
        else
            w = std::make_unique<TForm_AA_InToData_Excel3>();
        w->ImportMode = link.mode;
        w->show();
        m_shell->requests.clear();
        QTest::mouseClick(w->findChild<ClickLabel*>(QString::fromLatin1(link.label)), Qt::LeftButton);
        const QString path = data + QStringLiteral("/Template/") + file;
        EXPECT_EQ(m_shell->requests, QStringList{QStringLiteral("path:") + path});
        ASSERT_TRUE(QFileInfo::exists(path));

        w->openSpreadsheet(path);
        EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("Sheet1"));
        w->BitBtn2->click();
        const dataimport::ImportMapping mapping = w->mapping();
        ASSERT_FALSE(mapping.empty());
        for (const dataimport::MappedField& field : mapping)
            EXPECT_EQ(field.column, field.key) << "the heading of " << field.key.toStdString();
    }
}

TEST_F(ImportWizardTest, ATemplateTheDesktopCannotOpenIsToldWithItsFullPath)
{
    const QString data = m_folder.file(QStringLiteral("prepared"));
    ASSERT_EQ(PrepareDataFolder(data, QFileInfo(testing_support::shippedDatabasePath()).absolutePath()), QString());
    State().AppDir = data;
    m_shell->typesWithoutProgram = {QStringLiteral("xls")};
    for (const auto& [receipts, label, file] : {std::tuple{true, "Label5", "收款收据资料导入模板1.xls"},
                                                std::tuple{true, "Label7", "收款收据资料导入模板2.xls"},
                                                std::tuple{false, "Label5", "项目资料导入模板.xls"}}) {
        std::unique_ptr<ImportWizard> w;
        if (receipts)
            w = std::make_unique<TForm_AA_InToData_Excel1>();
        else
            w = std::make_unique<TForm_AA_InToData_Excel3>();
        w->ImportMode = 0;
        w->show();
        const QString path = data + QStringLiteral("/Template/") + QString::fromUtf8(file);
        ASSERT_TRUE(QFileInfo::exists(path));
        m_prompter->expect(QStringLiteral("系统中没有可以打开 .xls 文件的程序，无法打开导入模板。\n"
                                          "请用表格软件手工打开该文件：\n")
                           + path);
        QTest::mouseClick(w->findChild<ClickLabel*>(QString::fromLatin1(label)), Qt::LeftButton);
        EXPECT_TRUE(m_prompter->allAnswered()) << file;
        // Nothing was handed to an opener that would fail without a word.
        EXPECT_TRUE(m_shell->requests.isEmpty());
    }
}
