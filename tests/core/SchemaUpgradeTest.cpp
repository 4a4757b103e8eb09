/*
 * Tests that the schema upgrade turns the shipped database file, in its oldest layout, into the
 * current one. CoreFixture supplies the connection and the count and scalar helpers. dump and
 * columns read the file back so a test can compare whole states or check a table's column names.
 * Each test calls RunSchemaUpgrade once or more on the same file, then checks tables, columns,
 * seed rows, triggers, indexes, key counters and the user_version stamp.
 */
#include "CoreFixture.h"
#include "core/BillCode.h"
#include "core/SchemaUpgrade.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace {

// Everything the file holds, as text: schema and rows, in a stable order.
QString dump(db::Connection& c)
{
    QString out;
    db::Query tables(c);
    // Ordering by type and then name keeps the text the same across runs, so two dumps are equal
    // only if no schema object or row changed.
    tables.open("select type, name, sql from sqlite_master order by type, name");
    QStringList names;
    for (; !tables.eof(); tables.next()) {
        out += tables.asString("sql") + "\n";
        // Only tables have their rows dumped; their schema text is kept whether or not they hold
        // rows.
        if (tables.asString("type") == "table")
            names << tables.asString("name");
    }
    db::Query rows(c);
    for (const QString& t : names) {
        // Rows come out in rowid order so two dumps of unchanged data list them identically.
        rows.open("select * from " + t + " order by rowid");
        for (; !rows.eof(); rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.fieldCount(); ++i)
                values << rows.value(i).toString();
            out += t + ": " + values.join('|') + "\n";
        }
    }
    return out;
}

QStringList columns(db::Connection& c, const QString& table)
{
    db::Query q(c);
    q.open("select name from pragma_table_info(?)", {table});
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.asString("name");
    return r;
}

} // namespace

class SchemaUpgrade : public CoreFixture {};

TEST_F(SchemaUpgrade, ShippedFileHasTheBaseTablesAndSeedRowsInItsOldestLayout)
{
    for (const char* t : {"ss_sale", "ss_saledetail", "aa_company", "aa_stuclass", "aa_unit", "aa_chargetype",
                          "aa_remark", "aa_goods", "aa_goodstype", "aa_staff", "pr_printcfg", "xt_tablekey",
                          "xt_log", "xt_billconfig", "xt_accountset", "xt_userinfo", "xt_userloginpwd", "g_config"})
        EXPECT_EQ(count("sqlite_master", QStringLiteral("type='table' and name='%1'").arg(t)), 1) << t;
    // These three tables must be absent here because the upgrade is the only thing that creates
    // them.
    EXPECT_EQ(count("sqlite_master", "name in ('sm_sms','sm_smsconfig','aa_phrase')"), 0);
    EXPECT_FALSE(columns(conn(), "aa_company").contains("cycledays"));
    EXPECT_FALSE(columns(conn(), "ss_sale").contains("billtype"));

    EXPECT_EQ(count("xt_accountset"), 5);
    EXPECT_EQ(scalar("select cfgkey from xt_accountset where accountsetid=2"), "rowcnt");
    EXPECT_EQ(scalar("select cfgkey from xt_accountset where accountsetid=4"), "receiptsample");
    // Accountset rows 1–5 are the seed rows; rows 6–9 appear only after the upgrade.
    EXPECT_EQ(count("xt_accountset", "remark='1---是   0---否'"), 2);
    EXPECT_EQ(scalar("select group_concat(tablename) from (select tablename from xt_billconfig order by billconfigid)"),
              "aa_goods,aa_company,aa_staff,ss_sale");
    EXPECT_EQ(count("g_config", "gridname='单据录入明细'"), 9);
    EXPECT_EQ(count("aa_staff", "type like '%管理员%' and loginflag=true and loginpwd=''"), 1);
    EXPECT_EQ(count("xt_userloginpwd"), 1);
    EXPECT_EQ(count("xt_userinfo", "username like '%岚帆%'"), 1);
    EXPECT_EQ(scalar("select maxkey from xt_tablekey where tablename='aa_staff'"), "1");
    EXPECT_EQ(scalar("pragma integrity_check"), "ok");
}

TEST_F(SchemaUpgrade, BringsTheOldestLayoutUpToDateAndThenChangesNothing)
{
    // The pre-existing rows let the test check the defaults filled into new columns and the key
    // counters computed from the highest keys.
    conn().execute("insert into ss_sale(saleid,billcode) values(1,'A'),(2,'B')");
    conn().execute("insert into ss_saledetail(saleid,saledetailid,remark) values(1,1,'模式2'),(2,2,'其它')");
    conn().execute("insert into aa_company(companyid,name) values(1,'张三')");

    RunSchemaUpgrade();

    const QStringList company = columns(conn(), "aa_company");
    for (const char* c : {"cycledays", "nextdate", "indate", "outdate", "useflag", "sex", "newdate", "chargetype",
                          "jf_smsdate", "jf_smsqty"})
        EXPECT_TRUE(company.contains(c)) << c;
    const QStringList sale = columns(conn(), "ss_sale");
    for (const char* c : {"billtype", "smsqty", "sex"})
        EXPECT_TRUE(sale.contains(c)) << c;
    EXPECT_TRUE(columns(conn(), "aa_goods").contains("fixflag"));
    EXPECT_EQ(columns(conn(), "sm_sms").join(','),
              "smsid,opname,createdate,senddate,billstate,sendtimes,content,recdate,mobile,billtype,linkman,remark,"
              "billcode,referbilltype,referbillid");
    EXPECT_EQ(columns(conn(), "aa_phrase").join(','), "phraseid,name,namecode");

    // Sale 1 has a detail marked '模式2' and the test expects billtype 1, while sale 2, whose detail
    // reads '其它', expects 0.
    EXPECT_EQ(scalar("select billtype from ss_sale where saleid=1"), "1");
    EXPECT_EQ(scalar("select billtype from ss_sale where saleid=2"), "0");
    // New numeric company columns must read 0 for an existing row rather than null.
    for (const char* column : {"useflag", "cycledays", "chargetype", "jf_smsqty"})
        EXPECT_EQ(scalar(QStringLiteral("select %1 from aa_company").arg(column)), "0") << column;

    const struct { int id; const char* key; const char* value; const char* name; const char* remark; } options[] = {
        {6, "jfahead", "0", "交费提醒", "提前提醒天数"},
        {7, "editbillcode", "1", "允许手工输入单据编号", "1---是   0---否"},
        {8, "smstate", "0", "开启短信功能", "1---是   0---否"},
        {9, "printfixed", "0", "A4纸张连续打印", "1---是   0---否"},
    };
    // Each option is compared as one pipe-joined string, so any column off by value or order fails
    // that row; typeflag is 0 for all four.
    for (const auto& o : options)
        EXPECT_EQ(scalar("select cfgkey||'|'||cfgvalues||'|'||name||'|'||remark||'|'||typeflag from xt_accountset "
                         "where accountsetid=?", {o.id}),
                  QStringLiteral("%1|%2|%3|%4|0").arg(o.key, o.value, QString::fromUtf8(o.name), QString::fromUtf8(o.remark)));

    EXPECT_EQ(scalar("select templet1 from sm_smsconfig where smsconfigid=1"),
              "<联系人>您好，<学员班级><学员姓名>本次应收：[<收费明细>]，合计费用<总金额>，请及时缴费。【公司简称】");
    EXPECT_EQ(scalar("select templet5 from sm_smsconfig"), "<联系人>您好，<班级><姓名>的费用请在<下次交费>前缴费。【公司简称】");
    EXPECT_EQ(scalar("select companyname||'|'||sendtype||'|'||defaulttemplet||'|'||webname from sm_smsconfig"), "岚帆软件|0|0|");

    // The marks of codes that left their tables, kept by triggers on the four numbered tables.
    EXPECT_EQ(columns(conn(), "xt_codemark").join(','), "tablename,head,kind,code");
    // Eight triggers across the four numbered tables, each named with 'codemark'.
    EXPECT_EQ(count("sqlite_master", "type='trigger' and tbl_name in ('ss_sale','aa_company','aa_goods','aa_staff') "
                                     "and name like '%codemark%'"),
              8);
    // Key counters the old file lacked now stand at their tables' highest keys.
    EXPECT_EQ(scalar("select group_concat(tablename||'='||maxkey) from (select * from xt_tablekey order by tablename)"),
              "aa_company=1,aa_staff=1,ss_sale=2,ss_saledetail=2");

    const QString before = dump(conn());
    RunSchemaUpgrade();
    // A second run must leave every schema object and row unchanged, which shows each step checks
    // before it acts.
    EXPECT_EQ(dump(conn()), before);

    // Former memo columns keep text as typed.
    conn().execute("update sm_smsconfig set templet2='0123', signature='0123'");
    EXPECT_EQ(scalar("select templet2 from sm_smsconfig"), "0123");
    // A value like '0123' keeps its leading zero only if the column does not convert
    // numeric-looking text to a number.
    EXPECT_EQ(scalar("select typeof(templet2) from sm_smsconfig"), "text");
    EXPECT_EQ(scalar("pragma integrity_check"), "ok");
}

TEST_F(SchemaUpgrade, RowStepsAddTheirOptionEvenWhenTheColumnsExist)
{
    RunSchemaUpgrade();
    // Removing just the rows of options 7 and 9 leaves their columns in place, so the second run
    // re-adds the rows without any column being missing.
    conn().execute("delete from xt_accountset where accountsetid in (7,9)");
    RunSchemaUpgrade();
    EXPECT_EQ(count("xt_accountset", "accountsetid in (7,9)"), 2);
}

TEST_F(SchemaUpgrade, AFailedStepLeavesNothingAndCompletesOnceTheObstacleIsGone)
{
    // A view holding the name sm_sms makes the step that creates that table fail.
    conn().execute("create view sm_sms as select 1 as x");
    EXPECT_THROW(RunSchemaUpgrade(), db::DbError);
    // Everything this failing step would make is absent, so its work is undone as a whole and the
    // error still reaches the caller.
    EXPECT_EQ(count("sqlite_master", "name='sm_smsconfig'"), 0);
    EXPECT_EQ(count("sqlite_master", "name='aa_phrase'"), 0);
    EXPECT_FALSE(columns(conn(), "ss_sale").contains("smsqty"));
    EXPECT_EQ(count("xt_accountset", "accountsetid=8"), 0);
    // Steps before it stay done; steps after it did not run.
    EXPECT_TRUE(columns(conn(), "aa_company").contains("cycledays"));
    EXPECT_FALSE(columns(conn(), "aa_company").contains("sex"));

    conn().execute("drop view sm_sms");
    // Once the view is gone, a rerun finishes the failed step and the ones after it.
    RunSchemaUpgrade();
    EXPECT_EQ(count("sm_smsconfig"), 1);
    EXPECT_TRUE(columns(conn(), "aa_company").contains("sex"));
    EXPECT_EQ(count("xt_accountset", "accountsetid=8"), 1);
}

TEST_F(SchemaUpgrade, TheIndexesOfTheDayRangesAreMadeWhereMissing)
{
    RunSchemaUpgrade();
    const QString indexes = "type='index' and name in ('ix_ss_sale_billdate','ix_xt_log_opdate',"
                            "'ix_sm_sms_opname_createdate')";
    EXPECT_EQ(count("sqlite_master", indexes), 3);
    // Dropping two of the three indexes checks that each is recreated on its own, not only when
    // all are missing.
    conn().execute("drop index ix_ss_sale_billdate");
    conn().execute("drop index ix_xt_log_opdate");
    RunSchemaUpgrade();
    EXPECT_EQ(count("sqlite_master", indexes), 3);
}

// Numbers of receipts deleted before the code marks existed are read from the operation log,
// also in a file that got its marks before the log was read; the file is then stamped, and a
// file of a newer program is known as such and keeps its stamp.
TEST_F(SchemaUpgrade, DeletedReceiptNumbersInTheLogStayTakenAndTheFileIsStamped)
{
    testing_support::ScopedClock clock(QStringLiteral("2017-04-12 09:00:00"));
    conn().execute("insert into ss_sale(saleid,billcode) values(1,'SJ201704120002')");
    conn().execute("insert into xt_log(logid,opcontent,billcode) values(1,'【删除】单据','SJ201704120005'),"
                   "(2,'【删除】单据',''),(3,'【新增】单据','SJ201704120099'),(4,'【删除】单据','SJ201704110007')");
    // Before the upgrade the next number follows only the highest stored code, 0002, giving 0003.
    EXPECT_EQ(NextBillCode(4), "SJ201704120003");
    RunSchemaUpgrade();
    // After reading the log, deleted 0005 counts as taken, so the next is 0006. The empty code,
    // the '新增' entry 0099 and 0007 from another day are not counted.
    EXPECT_EQ(NextBillCode(4), "SJ201704120006");
    EXPECT_EQ(scalar("pragma user_version"), QString::number(SchemaVersion));
    EXPECT_FALSE(IsNewerSchema(conn()));

    // Clearing the stamp while the marks exist makes the next run read the log again.
    conn().execute("pragma user_version=0");
    conn().execute("insert into xt_log(logid,opcontent,billcode) values(5,'【删除】单据','SJ201704120008')");
    RunSchemaUpgrade();
    // Deleted 0008 is logged only now and the next number becomes 0009, so the log is read even
    // where the marks already exist.
    EXPECT_EQ(NextBillCode(4), "SJ201704120009");

    conn().execute(QStringLiteral("pragma user_version=%1").arg(SchemaVersion + 1));
    EXPECT_TRUE(IsNewerSchema(conn()));
    // A stamp above SchemaVersion marks a file of a newer program, and running the upgrade leaves
    // that stamp as it was.
    RunSchemaUpgrade();
    EXPECT_EQ(scalar("pragma user_version"), QString::number(SchemaVersion + 1));
}
