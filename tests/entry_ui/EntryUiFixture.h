/*
 * Gives each entry-window test a database copied fresh into a temporary folder and fixed settings,
 * with SetUp and TearDown acquiring and releasing in mirror order. exec, scalar and count run SQL
 * on the shared connection. addStudent and addGoods seed the student and goods tables, and
 * printIntoSink redirects printing for the rest of one test.
 */
#pragma once

#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "platform/db/Query.h"
#include "platform/sys/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A connected ShareDM1 on a fresh copy of the shipped database, the clock fixed and every
// prompt answered from a script that fails on anything unexpected.
class EntryUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        m_clock = std::make_unique<testing_support::ScopedClock>(QStringLiteral("2024-05-06 10:00:00"));
        // AppDir is pointed at the temporary folder before the database is copied there and
        // connected.
        State().AppDir = m_folder.path();
        testing_support::copyShippedDatabase(m_folder);
        ConnectDatabase();
        RunSchemaUpgrade();
        ProgramState& s = State();
        s.GridRowCount = 5;
        s.AmountDecimals = -1;
        s.AmountFormula = QStringLiteral("数量*单价");
        s.CurOperatorName = QStringLiteral("系统管理员");
        s.CurOperatorType = QStringLiteral("管理员");
        s.SimpleReceiptMode = true;
        // An unexpected prompt is reported with its text as a test failure.
        m_prompter = std::make_shared<sys::ScriptedPrompter>([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        sys::setPrompter(m_prompter);
    }

    void TearDown() override
    {
        // Any queued answer that no prompt used fails here, and the failure lists what is still
        // pending.
        EXPECT_TRUE(m_prompter->allAnswered()) << m_prompter->pending().join(QLatin1Char(',')).toStdString();
        // The print sink is cleared on every teardown, since printIntoSink sets it only for the
        // test that calls it.
        qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
        // Pending events run while the prompter and the connection are still in place; the clock
        // is released last, after the state reset.
        QApplication::processEvents();
        sys::setPrompter(nullptr);
        DisconnectDatabase();
        ResetProgramState();
        m_clock.reset();
    }

    // From here to the test's end prints become PDF files in the returned folder, on the
    // shipped receipt layout.
    QString printIntoSink()
    {
        const QString sink = m_folder.file(QStringLiteral("sink"));
        QDir().mkpath(sink);
        qputenv("SCHOOLRECEIPT_PRINT_SINK", sink.toUtf8());
        QDir().mkpath(m_folder.file(QStringLiteral("Print")));
        QFile::copy(QStringLiteral(SR_SOURCE_DIR "/resources/Print/ss_sale1.fr3"),
                    m_folder.file(QStringLiteral("Print/ss_sale1.fr3")));
        return sink;
    }

    void exec(const QString& sql, const db::Params& params = {})
    {
        db::Query q(ShareDM1->ShareConn);
        q.execute(sql, params);
    }
    QVariant scalar(const QString& sql, const db::Params& params = {})
    {
        db::Query q(ShareDM1->ShareConn);
        q.open(sql, params);
        // Returns a null QVariant when the query yields no row, so toInt or toString on it give 0
        // or empty.
        return q.eof() ? QVariant() : q.value(0);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        // table and where are pasted into the SQL text, not bound, so where is a fragment such as
        // saleid=5; the default 1=1 counts every row.
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    void addStudent(qint64 id, const QString& code, const QString& name, const QString& mnemonic, bool left = false,
                    const QString& nextdate = {})
    {
        // left maps to useflag 1 and an empty nextdate is stored as NULL; the other columns get
        // the same fixed values for every student.
        exec(QStringLiteral("insert into aa_company(companyid,tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr,"
                            "useflag,nextdate) values(?,?,?,?,'女','一班','王母','13800138000','长街1号',?,?)"),
             {id, code, name, mnemonic, left ? 1 : 0, nextdate.isEmpty() ? QVariant() : QVariant(nextdate)});
    }
    void addGoods(qint64 id, const QString& code, const QString& name, double price, bool fixed = false,
                  const QString& barcode = {})
    {
        // namecode is given the code, an empty barcode is stored as NULL and fixed maps to fixflag
        // 1.
        exec(QStringLiteral("insert into aa_goods(goodsid,tablecode,name,namecode,unit_name,price,fixflag,barcode) "
                            "values(?,?,?,?,'次',?,?,?)"),
             {id, code, name, code, price, fixed ? 1 : 0, barcode.isEmpty() ? QVariant() : QVariant(barcode)});
    }

    testing_support::TempFolder m_folder;
    // Held by pointer so it starts in SetUp and can be released explicitly at the end of TearDown.
    std::unique_ptr<testing_support::ScopedClock> m_clock;
    std::shared_ptr<sys::ScriptedPrompter> m_prompter;
};
