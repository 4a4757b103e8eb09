#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(SqlFunctions, AnswerByTheProgramsClock)
{
    ScopedClock clock("2017-04-12 09:30:05");
    TempFolder folder;
    db::Connection conn;
    conn.open(folder.file("f.db"), db::OpenMode::Create);
    db::Query q(conn);
    const struct { const char* expr; const char* expected; } cases[] = {
        {"now()", "2017-04-12 09:30:05"},
        {"datediff('d','2017-04-10','2017-04-12')", "2"},
        {"datediff('d','2017-04-12 23:59:59','2017-04-13 00:00:01')", "1"},
        {"datediff('d','2017-04-12',now())", "0"},
        {"datediff('m','2016-12-31','2017-02-01')", "2"},
        {"datediff('d',null,'2017-01-01')", ""},
        {"year('2017-04-12 10:00:00')", "2017"},
        {"month('2017-04-12')", "4"},
        {"year(null)", ""},
        {"format('2017-04-12 08:05:09','yyyy-mm-dd')", "2017-04-12"},
        {"format('2017-04-12 08:05:09','yyyy-mm-dd hh:nn:ss')", "2017-04-12 08:05:09"},
        {"format('2017-04-12 08:05:09','yyyymm')", "201704"},
        {"format(now(),'yyyy-mm-dd')", "2017-04-12"},
        {"format(2.5,'0.00')", "2.50"},
        {"len('岚帆学校')", "4"},
        {"len('')", "0"},
        {"true", "1"},
    };
    for (const auto& c : cases) {
        q.open(QStringLiteral("select %1 as v").arg(QString::fromUtf8(c.expr)));
        EXPECT_EQ(q.asString("v"), QString::fromUtf8(c.expected)) << c.expr;
    }
}

TEST(SqlFunctions, SelectExactlyTheRowsOfADayMonthOrYear)
{
    ScopedClock clock("2017-04-12 12:00:00");
    TempFolder folder;
    db::Connection conn;
    conn.open(folder.file("f.db"), db::OpenMode::Create);
    conn.execute("create table log (id integer, opdate datetime)");
    conn.execute("insert into log values (1,'2017-04-11 23:59:59'),(2,'2017-04-12 00:00:00'),"
                 "(3,'2017-04-12 23:59:59'),(4,'2017-05-12 10:00:00'),(5,'2016-04-12 10:00:00'),(6,null)");
    db::Query q(conn);
    auto ids = [&](const QString& where) {
        q.open("select id from log where " + where + " order by id");
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.asString("id");
        return r.join(',');
    };
    EXPECT_EQ(ids("format(opdate,'yyyy-mm-dd')='2017-04-12'"), "2,3");
    EXPECT_EQ(ids("datediff('d',opdate,now())=0"), "2,3");
    EXPECT_EQ(ids("datediff('d',opdate,now())<=1 and datediff('d',opdate,now())>=0"), "1,2,3");
    EXPECT_EQ(ids("year(opdate)=2017 and month(opdate)=4"), "1,2,3");
    EXPECT_EQ(ids("year(opdate)=year(now())"), "1,2,3,4");
    EXPECT_EQ(ids("opdate<=now()"), "1,2,5");
}
