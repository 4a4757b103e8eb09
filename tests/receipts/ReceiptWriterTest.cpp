#include "core/BillCode.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "receipts/entry/ReceiptHeaderColumns.h"
#include "receipts/entry/ReceiptWriter.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace receipts;
using testing_support::ScopedClock;
using testing_support::TempFolder;

namespace {

ReceiptLine line(const QString& code, const QString& name, const QString& qty, const QString& price,
                 const QString& amount, const QString& unit = {}, const QString& remark = {})
{
    return ReceiptLine{code, name, {}, unit, qty, price, amount, remark};
}

class ReceiptWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        State().CurOperatorName = QStringLiteral("系统管理员");
        m_conn.open(testing_support::copyShippedDatabase(m_folder));
        RunSchemaUpgrade(m_conn);
    }
    void TearDown() override { ResetProgramState(); }

    QVariant scalar(const QString& sql, const db::Params& params = {})
    {
        db::Query q(m_conn);
        q.open(sql, params);
        return q.eof() ? QVariant() : q.value(0);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"), const db::Params& params = {})
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where), params).toInt();
    }
    QString text(const QString& sql, const db::Params& params = {})
    {
        return db::Query::toText(scalar(sql, params));
    }
    // Every row of every table, for "nothing changed" comparisons.
    QStringList dump()
    {
        QStringList out;
        db::Query tables(m_conn);
        tables.open(QStringLiteral("select name from sqlite_master where type='table' order by name"));
        for (; !tables.eof(); tables.next()) {
            const QString t = tables.asString(QStringLiteral("name"));
            db::Query rows(m_conn);
            rows.open(QStringLiteral("select * from \"%1\" order by 1").arg(t));
            for (; !rows.eof(); rows.next()) {
                QStringList cells{t};
                for (int i = 0; i < rows.fieldCount(); ++i)
                    cells << (rows.value(i).isValid() ? db::Query::toText(rows.value(i)) : QStringLiteral("<NULL>"));
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    ReceiptDraft itemised(const QString& student, const QString& cls, const QDate& date = QDate(2024, 5, 6))
    {
        ReceiptDraft d;
        d.header.billDate = date;
        d.header.companyName = student;
        d.header.sex = QStringLiteral("男");
        d.header.className = cls;
        d.header.linkman = QStringLiteral("O'Neil Sr");
        d.header.phone = QStringLiteral("13800000000");
        d.header.paymentMethod = QStringLiteral("现金");
        d.header.remark = QStringLiteral("春季'学期");
        d.header.total = QStringLiteral("100");
        d.lines = {line(QStringLiteral("X01"), QStringLiteral("学费"), QStringLiteral("1"), QStringLiteral("30"),
                        QStringLiteral("30"), QStringLiteral("期")),
                   ReceiptLine{},
                   line(QStringLiteral("X02"), QStringLiteral("书'本费"), QStringLiteral("2"), QStringLiteral("35"),
                        QStringLiteral("70"), {}, QStringLiteral("含'税"))};
        return d;
    }

    void addStudent(int id, const QString& name, const QVariant& sex, const QVariant& cls, int kind, double days)
    {
        db::Query q(m_conn);
        q.execute(QStringLiteral("insert into aa_company(companyid,tablecode,name,sex,stuclass_name,chargetype,cycledays,useflag)"
                                 "values(?,?,?,?,?,?,?,0)"),
                  {id, QStringLiteral("T%1").arg(id), name, sex, cls, kind, days});
    }

    TempFolder m_folder;
    ScopedClock m_clock{QStringLiteral("2024-05-06 10:00:00")};
    db::Connection m_conn;
};

} // namespace

TEST_F(ReceiptWriterTest, NewItemisedReceiptWithItsMasters)
{
    const QString expectedBill = NextBillCode(m_conn, 4);
    const QString expectedStudent = NextBillCode(m_conn, 2);
    const int students = count(QStringLiteral("aa_company"));

    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("O'Neil"), QStringLiteral("新'班")));
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(out.billCode, expectedBill);
    EXPECT_EQ(out.saleId, 1);

    ASSERT_EQ(count(QStringLiteral("ss_sale")), 1);
    db::Query s(m_conn);
    s.open(QStringLiteral("select * from ss_sale"));
    EXPECT_EQ(s.asString(QStringLiteral("billcode")), expectedBill);
    EXPECT_EQ(s.asInt(QStringLiteral("billtype")), 0);
    EXPECT_EQ(s.asString(QStringLiteral("billdate")), QStringLiteral("2024-05-06"));
    EXPECT_EQ(s.asString(QStringLiteral("opname")), QStringLiteral("系统管理员"));
    EXPECT_EQ(s.asString(QStringLiteral("companyname")), QStringLiteral("O'Neil"));
    EXPECT_EQ(s.asString(QStringLiteral("linkman")), QStringLiteral("O'Neil Sr"));
    EXPECT_EQ(s.asString(QStringLiteral("remark")), QStringLiteral("春季'学期"));
    EXPECT_TRUE(s.isNull(QStringLiteral("adr"))) << "empty header texts are left out of the insert";
    EXPECT_EQ(s.value(QStringLiteral("totalamt")).toDouble(), 100.0);
    EXPECT_EQ(s.asString(QStringLiteral("cnamt")), QStringLiteral("壹佰元整"));
    const char* digits100[][2] = {{"f1", "0"}, {"j1", "0"}, {"y1", "0"}, {"s1", "0"}, {"b1", "1"},
                                  {"q1", ""}, {"w1", ""}, {"sw1", ""}, {"bw1", ""}, {"qw1", ""}};
    for (const auto& d : digits100)
        EXPECT_EQ(s.asString(QString::fromLatin1(d[0])), QString::fromLatin1(d[1])) << d[0];

    db::Query l(m_conn);
    l.open(QStringLiteral("select * from ss_saledetail where saleid=1 order by saledetailid"));
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.asString(QStringLiteral("tablecode")), QStringLiteral("X01"));
    EXPECT_EQ(l.asString(QStringLiteral("s1")), QStringLiteral("3"));
    EXPECT_EQ(l.asString(QStringLiteral("b1")), QString());
    l.next();
    EXPECT_EQ(l.asString(QStringLiteral("name")), QStringLiteral("书'本费"));
    EXPECT_EQ(l.asString(QStringLiteral("remark")), QStringLiteral("含'税"));
    EXPECT_EQ(l.value(QStringLiteral("qty")).toDouble(), 2.0);
    EXPECT_EQ(l.value(QStringLiteral("amt")).toDouble(), 70.0);
    EXPECT_EQ(l.asString(QStringLiteral("s1")), QStringLiteral("7"));

    EXPECT_EQ(count(QStringLiteral("aa_company")), students + 1);
    db::Query c(m_conn);
    c.open(QStringLiteral("select * from aa_company where name=?"), {QStringLiteral("O'Neil")});
    ASSERT_FALSE(c.eof());
    EXPECT_EQ(c.asString(QStringLiteral("tablecode")), expectedStudent);
    EXPECT_FALSE(c.asString(QStringLiteral("namecode")).isEmpty());
    EXPECT_EQ(c.asString(QStringLiteral("stuclass_name")), QStringLiteral("新'班"));
    EXPECT_EQ(c.asString(QStringLiteral("linkman")), QStringLiteral("O'Neil Sr"));

    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name=?"), {QStringLiteral("新'班")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_chargetype"), QStringLiteral("name=?"), {QStringLiteral("现金")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_remark"), QStringLiteral("name=?"), {QStringLiteral("春季'学期")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_remark"), QStringLiteral("name=?"), {QStringLiteral("含'税")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_unit"), QStringLiteral("name=?"), {QStringLiteral("期")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("tablecode in ('X01','X02')")), 2);
    EXPECT_EQ(text(QStringLiteral("select price from aa_goods where tablecode='X02'")), QStringLiteral("35"));

    ASSERT_EQ(count(QStringLiteral("xt_log")), 1);
    EXPECT_EQ(text(QStringLiteral("select opcontent from xt_log")), QStringLiteral("【新增】单据"));
    EXPECT_EQ(text(QStringLiteral("select billcode from xt_log")), expectedBill);
    EXPECT_EQ(scalar(QStringLiteral("select billid from xt_log")).toInt(), 1);
}

TEST_F(ReceiptWriterTest, TypedNumberWithAQuoteIsKeptEverywhere)
{
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    d.header.billCode = QStringLiteral("SJ'001");
    const SaveOutcome first = SaveReceipt(m_conn, d);
    ASSERT_TRUE(first.ok) << first.detail.toStdString();
    EXPECT_EQ(first.billCode, QStringLiteral("SJ'001"));
    EXPECT_EQ(text(QStringLiteral("select billcode from ss_sale")), QStringLiteral("SJ'001"));
    EXPECT_EQ(text(QStringLiteral("select billcode from xt_log")), QStringLiteral("SJ'001"));
    // A number already used is saved again as typed; the known student is not created twice.
    const int students = count(QStringLiteral("aa_company"));
    ASSERT_TRUE(SaveReceipt(m_conn, d).ok);
    EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("billcode=?"), {QStringLiteral("SJ'001")}), 2);
    EXPECT_EQ(count(QStringLiteral("aa_company")), students);
}

TEST_F(ReceiptWriterTest, SimpleReceiptWritesOneLine)
{
    ReceiptDraft d;
    d.kind = ReceiptDraft::Kind::Simple;
    d.header.billDate = QDate(2024, 5, 6);
    d.header.companyName = QStringLiteral("李四");
    d.header.total = QStringLiteral("88.5");
    d.simpleItemName = QStringLiteral("学'费");
    const QString itemCode = NextBillCode(m_conn, 1);
    const SaveOutcome out = SaveReceipt(m_conn, d);
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select billtype from ss_sale")).toInt(), 1);
    EXPECT_EQ(text(QStringLiteral("select cnamt from ss_sale")), QStringLiteral("捌拾捌元伍角"));
    db::Query l(m_conn);
    l.open(QStringLiteral("select * from ss_saledetail"));
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.asString(QStringLiteral("tablecode")), itemCode);
    EXPECT_EQ(l.asString(QStringLiteral("name")), QStringLiteral("学'费"));
    EXPECT_EQ(l.value(QStringLiteral("qty")).toDouble(), 1.0);
    EXPECT_EQ(l.value(QStringLiteral("price")).toDouble(), 88.5);
    EXPECT_EQ(l.value(QStringLiteral("amt")).toDouble(), 88.5);
    EXPECT_EQ(l.asString(QStringLiteral("goodsmodal")), QString());
    EXPECT_EQ(l.asString(QStringLiteral("j1")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("select price from aa_goods where name=?"), {QStringLiteral("学'费")}), QStringLiteral("88.5"));

    // A second receipt for the same item takes its code and creates no item.
    const int items = count(QStringLiteral("aa_goods"));
    ASSERT_TRUE(SaveReceipt(m_conn, d).ok);
    EXPECT_EQ(count(QStringLiteral("aa_goods")), items);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("tablecode=?"), {itemCode}), 2);
}

TEST_F(ReceiptWriterTest, StudentDatesMoveByTheFeePeriod)
{
    struct Student { int id; QString name; QVariant sex; QVariant cls; QString receiptSex; QString receiptClass; };
    const Student students[] = {
        {101, QStringLiteral("王五"), QStringLiteral("男"), QStringLiteral("一班"), QStringLiteral("男"), QStringLiteral("一班")},
        {102, QStringLiteral("赵六"), QVariant(), QVariant(), QString(), QString()},
        {103, QStringLiteral("钱七"), QStringLiteral(""), QStringLiteral(""), QString(), QString()},
    };
    const struct { QDate date; const char* newdate; const char* nextdate; } steps[] = {
        {QDate(2024, 5, 6), "2024-05-06", "2024-06-06"},
        {QDate(2024, 6, 1), "2024-06-01", "2024-07-06"},
        {QDate(2024, 6, 1), "2024-06-01", "2024-07-06"},
        {QDate(2024, 4, 1), "2024-06-01", "2024-07-06"},
    };
    for (const Student& st : students) {
        addStudent(st.id, st.name, st.sex, st.cls, 1, 6);
        for (const auto& step : steps) {
            ReceiptDraft d = itemised(st.name, st.receiptClass, step.date);
            d.header.sex = st.receiptSex;
            d.header.paymentMethod.clear();
            const SaveOutcome out = SaveReceipt(m_conn, d);
            ASSERT_TRUE(out.ok) << out.detail.toStdString();
            EXPECT_EQ(text(QStringLiteral("select newdate from aa_company where companyid=?"), {st.id}),
                      QString::fromLatin1(step.newdate)) << st.id << " " << step.date.toString().toStdString();
            EXPECT_EQ(text(QStringLiteral("select nextdate from aa_company where companyid=?"), {st.id}),
                      QString::fromLatin1(step.nextdate)) << st.id << " " << step.date.toString().toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("aa_company"), QStringLiteral("name=?"), {st.name}), 1)
            << "the student with no sex or class is found, not created again";
    }
}

TEST_F(ReceiptWriterTest, PeriodKindsAndDays)
{
    const struct { int kind; double days; const char* nextdate; } cases[] = {
        {0, 30, "2024-02-14"}, {1, 31, "2024-02-29"}, {12, 10, "2025-01-10"}, {1, 2.5, "2024-02-02"}, {1, 3.5, "2024-02-04"},
    };
    int id = 200;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("学员%1").arg(++id);
        addStudent(id, name, QStringLiteral("男"), QStringLiteral("一班"), c.kind, c.days);
        ASSERT_TRUE(SaveReceipt(m_conn, itemised(name, QStringLiteral("一班"), QDate(2024, 1, 15))).ok);
        EXPECT_EQ(text(QStringLiteral("select nextdate from aa_company where companyid=?"), {id}), QString::fromLatin1(c.nextdate))
            << c.kind << " " << c.days;
    }
    // cycledays 0: only newdate moves.
    addStudent(300, QStringLiteral("孙八"), QStringLiteral("男"), QStringLiteral("一班"), 1, 0);
    db::Query(m_conn).execute(QStringLiteral("update aa_company set nextdate='2023-01-01' where companyid=300"));
    ASSERT_TRUE(SaveReceipt(m_conn, itemised(QStringLiteral("孙八"), QStringLiteral("一班"), QDate(2024, 1, 15))).ok);
    EXPECT_EQ(text(QStringLiteral("select newdate from aa_company where companyid=300")), QStringLiteral("2024-01-15"));
    EXPECT_EQ(text(QStringLiteral("select nextdate from aa_company where companyid=300")), QStringLiteral("2023-01-01"));
}

TEST_F(ReceiptWriterTest, FailedLineRollsEverythingBack)
{
    db::Query(m_conn).execute(QStringLiteral("create trigger fail_lines before insert on ss_saledetail "
                                             "begin select raise(abort,'refused'); end"));
    const QStringList before = dump();
    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("O'Neil"), QStringLiteral("新班")));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("保存新增失败！"));
    EXPECT_EQ(out.saleId, 0);
    EXPECT_FALSE(m_conn.inTransaction());
    EXPECT_EQ(dump(), before);
}

TEST_F(ReceiptWriterTest, TotalThatIsNoNumberFailsAndWritesNothing)
{
    const QStringList before = dump();
    for (const char* total : {"abc", "inf", "nan", "0x10", "1,000", ""}) {
        ReceiptDraft d = itemised(QStringLiteral("O'Neil"), QStringLiteral("新班"));
        d.header.total = QString::fromLatin1(total);
        const SaveOutcome out = SaveReceipt(m_conn, d);
        EXPECT_FALSE(out.ok) << total;
        EXPECT_EQ(out.message, QStringLiteral("保存新增失败！"));
    }
    ReceiptDraft d = itemised(QStringLiteral("O'Neil"), QStringLiteral("新班"));
    d.lines[0].qty = QStringLiteral("1e999");
    EXPECT_FALSE(SaveReceipt(m_conn, d).ok);
    EXPECT_EQ(dump(), before);
}

TEST_F(ReceiptWriterTest, FailedLogRowDoesNotStopTheSave)
{
    db::Query(m_conn).execute(QStringLiteral("create trigger fail_log before insert on xt_log "
                                             "begin select raise(abort,'refused'); end"));
    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班")));
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 2);
    EXPECT_EQ(count(QStringLiteral("xt_log")), 0);
    EXPECT_EQ(count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename='xt_log'")), 0);
}

TEST_F(ReceiptWriterTest, ModificationWithoutChangesRewritesTotalsAndLines)
{
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    const SaveOutcome saved = SaveReceipt(m_conn, d);
    ASSERT_TRUE(saved.ok);
    db::Query stored(m_conn);
    stored.open(QStringLiteral("select * from ss_sale where saleid=?"), {saved.saleId});
    QHash<QString, QString> texts;
    for (int i = 0; i < stored.fieldCount(); ++i)
        texts.insert(stored.fieldName(i), db::Query::toText(stored.value(i)));

    d.saleId = saved.saleId;
    d.header.billCode = saved.billCode;
    QStringList columns;
    for (const ColumnValue& c : headerUpdateColumns(d, texts, 100))
        columns << c.column;
    EXPECT_EQ(columns.join(QLatin1Char(',')), QStringLiteral("totalamt,cnamt,f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1"));

    const QStringList oldKeys = [&] {
        QStringList k;
        db::Query q(m_conn);
        q.open(QStringLiteral("select saledetailid from ss_saledetail order by saledetailid"));
        for (; !q.eof(); q.next())
            k << q.asString(QStringLiteral("saledetailid"));
        return k;
    }();
    const int students = count(QStringLiteral("aa_company"));
    const SaveOutcome out = SaveReceipt(m_conn, d);
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent='【修改】单据' and billid=?"), {saved.saleId}), 1);
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=?"), {saved.saleId}), 2);
    for (const QString& k : oldKeys)
        EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saledetailid=?"), {k.toInt()}), 0);
    EXPECT_EQ(count(QStringLiteral("aa_company")), students);
    EXPECT_EQ(text(QStringLiteral("select opname from ss_sale")), QStringLiteral("系统管理员"));
}

TEST_F(ReceiptWriterTest, ModificationOfTheClassCreatesTheClassAndNoStudent)
{
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    const SaveOutcome saved = SaveReceipt(m_conn, d);
    ASSERT_TRUE(saved.ok);
    const int students = count(QStringLiteral("aa_company"));
    State().CurOperatorName = QStringLiteral("另一人");
    d.saleId = saved.saleId;
    d.header.billCode = saved.billCode;
    d.header.className = QStringLiteral("二'班");
    d.header.address = QStringLiteral("新地址");
    const SaveOutcome out = SaveReceipt(m_conn, d);
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name=?"), {QStringLiteral("二'班")}), 1);
    EXPECT_EQ(count(QStringLiteral("aa_company")), students);
    EXPECT_EQ(text(QStringLiteral("select stuclassname from ss_sale")), QStringLiteral("二'班"));
    EXPECT_EQ(text(QStringLiteral("select adr from ss_sale")), QStringLiteral("新地址"));
    EXPECT_EQ(text(QStringLiteral("select opname from ss_sale")), QStringLiteral("系统管理员"));
    EXPECT_EQ(scalar(QStringLiteral("select billtype from ss_sale")).toInt(), 0);
}

TEST_F(ReceiptWriterTest, ModificationKeepsEveryLineItIsGiven)
{
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    const SaveOutcome saved = SaveReceipt(m_conn, d);
    ASSERT_TRUE(saved.ok);
    d.saleId = saved.saleId;
    d.header.billCode = saved.billCode;
    d.lines.clear();
    for (int i = 1; i <= 12; ++i)
        d.lines.push_back(line(QStringLiteral("X01"), QStringLiteral("学费"), QStringLiteral("1"), QStringLiteral("10"),
                               QStringLiteral("10")));
    d.header.total = QStringLiteral("120");
    ASSERT_TRUE(SaveReceipt(m_conn, d).ok);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=?"), {saved.saleId}), 12);
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("tablecode='X01'")), 1);
    EXPECT_EQ(text(QStringLiteral("select cnamt from ss_sale")), QStringLiteral("壹佰贰拾元整"));
}

TEST_F(ReceiptWriterTest, FailedModificationLeavesTheReceiptAsItWas)
{
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    const SaveOutcome saved = SaveReceipt(m_conn, d);
    ASSERT_TRUE(saved.ok);
    const QStringList before = dump();
    d.saleId = saved.saleId;
    d.header.billCode = saved.billCode;
    d.header.className = QStringLiteral("三班");
    d.lines[2].amount = QStringLiteral("七十");
    SaveOutcome out = SaveReceipt(m_conn, d);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("保存失败！"));
    EXPECT_EQ(dump(), before);

    d.lines[2].amount = QStringLiteral("70");
    d.saleId = 999; // deleted meanwhile
    out = SaveReceipt(m_conn, d);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(dump(), before);
}

namespace {

// What a save on a full disk says after its own first words: a save needs little room (the
// journal of its pages and a few new ones), so about 1 MB is asked for, and the free room
// only where the disk is short of it.
QString fullDiskSaveText(const QString& heading, const QString& dataFolder, const QString& left)
{
    return heading + QStringLiteral("\r\n磁盘空间不足，需要约 1 MB 的空余空间") + left
           + QStringLiteral("。\r\n数据文件夹：") + QDir::toNativeSeparators(dataFolder)
           + QStringLiteral("\r\n请清理这个文件夹所在的磁盘，腾出空间后再试。数据库文件没有改动。");
}

} // namespace

// SQLite answers SQLITE_FULL where the file may not grow as where the disk is full: a new
// receipt and a changed one both say so, and nothing is written.
TEST_F(ReceiptWriterTest, ASaveTheFileCannotGrowForTellsTheFullDisk)
{
    State().AppDir = m_folder.path();
    ReceiptDraft d = itemised(QStringLiteral("张三"), QStringLiteral("一班"));
    const SaveOutcome saved = SaveReceipt(m_conn, d);
    ASSERT_TRUE(saved.ok);
    db::Query(m_conn).execute(
        QStringLiteral("pragma max_page_count=") + text(QStringLiteral("pragma page_count")));
    const QStringList before = dump();
    const QByteArray bytes = testing_support::readBytes(m_conn.path());
    // A remark longer than a page needs pages the file does not have.
    ReceiptDraft grown = itemised(QStringLiteral("李四"), QStringLiteral("一班"));
    grown.header.remark = QString(20000, QChar(u'备'));
    SaveOutcome out = SaveReceipt(m_conn, grown);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message.toStdString(), fullDiskSaveText(QStringLiteral("保存新增失败！"), m_folder.path(), {}).toStdString());

    d.saleId = saved.saleId;
    d.header.billCode = saved.billCode;
    d.header.remark = grown.header.remark;
    out = SaveReceipt(m_conn, d);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message.toStdString(), fullDiskSaveText(QStringLiteral("保存失败！"), m_folder.path(), {}).toStdString());
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(testing_support::readBytes(m_conn.path()) == bytes) << "the database file changed";
}

TEST_F(ReceiptWriterTest, ASaveOnADiskWithoutRoomTellsTheFullDiskAndLeavesNothing)
{
    const QString data = m_folder.file(QStringLiteral("small"));
    const qint64 size = QFileInfo(m_conn.path()).size();
    testing_support::SmallDisk disk(data, size + (256 << 10));
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk for the data folder: " << disk.refusal().toStdString();
    const QString path = data + QStringLiteral("/velmodata18.0.mdb");
    m_conn.close();
    ASSERT_TRUE(QFile::copy(m_folder.file(QStringLiteral("velmodata18.0.mdb")), path));
    m_conn.open(path);
    State().AppDir = data;
    const QStringList before = dump();
    ASSERT_TRUE(disk.fillLeaving(0));
    const QByteArray bytes = testing_support::readBytes(path);

    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班")));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message.toStdString(), fullDiskSaveText(QStringLiteral("保存新增失败！"), data, QStringLiteral("，现在只剩 0 MB")).toStdString());
    EXPECT_EQ(dump(), before);
    m_conn.close();
    EXPECT_TRUE(testing_support::readBytes(path) == bytes) << "the database file changed";
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(QLatin1Char(' ')),
              QStringLiteral("filler velmodata18.0.mdb"));
}

TEST_F(ReceiptWriterTest, DeletedNumbersAreNotHandedOutAgain)
{
    // Three receipts, the newest deleted, one saved (on the next day where given); then
    // after reopening the file the newest deleted and one saved again.
    const struct
    {
        const char* name;
        const char* codeType;
        bool perPrefix;
        bool nextDay;
        const char* saved;
        const char* afterDelete;
        const char* afterReopen;
    } cases[] = {
        {"day", "年月日", true, false, "SJ202405060003", "SJ202405060004", "SJ202405060005"},
        {"month", "年月", true, false, "SJ2024050003", "SJ2024050004", "SJ2024050005"},
        {"continuous", "年月日", false, true, "SJ202405060003", "SJ202405070004", "SJ202405070005"},
        {"continuous without date", "自定义", false, false, "SJ0003", "SJ0004", "SJ0005"},
    };
    const QString path = m_conn.path();
    auto deleteNewest = [this] {
        const int id = scalar(QStringLiteral("select max(saleid) from ss_sale")).toInt();
        db::Query q(m_conn);
        q.execute(QStringLiteral("delete from ss_sale where saleid=?"), {id});
        q.execute(QStringLiteral("delete from ss_saledetail where saleid=?"), {id});
    };
    auto saveOne = [this] {
        const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班")));
        EXPECT_TRUE(out.ok) << out.detail.toStdString();
        return out.billCode;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_clock.set(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        db::Query q(m_conn);
        for (const char* table : {"ss_sale", "ss_saledetail", "xt_codemark"})
            q.execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        q.execute(QStringLiteral("update xt_billconfig set billmark='SJ',codetype=?,separator='',startno='0001',"
                                 "notype=? where billconfigid=4"),
                  {QString::fromUtf8(c.codeType), c.perPrefix});

        QString last;
        for (int i = 0; i < 3; ++i)
            last = saveOne();
        EXPECT_EQ(last, QLatin1String(c.saved));
        deleteNewest();
        if (c.nextDay)
            m_clock.set(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
        EXPECT_EQ(saveOne(), QLatin1String(c.afterDelete));

        m_conn.close();
        m_conn.open(path);
        deleteNewest();
        EXPECT_EQ(saveOne(), QLatin1String(c.afterReopen));
    }
}

TEST_F(ReceiptWriterTest, MissingKeyCountersAreRepairedByTheNextSave)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班"))).ok);
    const QStringList tables = {QStringLiteral("ss_sale"), QStringLiteral("ss_saledetail"), QStringLiteral("xt_log")};
    auto highest = [this](const QString& table, const QString& key) {
        return scalar(QStringLiteral("select max(%1) from %2").arg(key, table)).toInt();
    };
    const int sales = highest(QStringLiteral("ss_sale"), QStringLiteral("saleid"));
    const int lines = highest(QStringLiteral("ss_saledetail"), QStringLiteral("saledetailid"));
    const int logs = highest(QStringLiteral("xt_log"), QStringLiteral("logid"));
    db::Query(m_conn).execute(
        QStringLiteral("delete from xt_tablekey where tablename in ('ss_sale','ss_saledetail','xt_log')"));

    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班")));
    ASSERT_TRUE(out.ok) << out.detail.toStdString();
    EXPECT_EQ(out.saleId, sales + 1);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=? and saledetailid>?"), {out.saleId, lines}), 2);
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("billid=? and logid>?"), {out.saleId, logs}), 1);
    for (const auto& [table, key] : {std::pair{"ss_sale", "saleid"}, {"ss_saledetail", "saledetailid"}, {"xt_log", "logid"}})
        EXPECT_EQ(text(QStringLiteral("select maxkey from xt_tablekey where tablename=?"), {QLatin1String(table)}),
                  QString::number(highest(QLatin1String(table), QLatin1String(key))))
            << table;
}

TEST_F(ReceiptWriterTest, KeyCountersBehindTheirTablesAreRaisedAtLoginAfterAFailedSave)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班"))).ok);
    db::Query q(m_conn);
    q.execute(QStringLiteral("update xt_tablekey set maxkey=1 where tablename='ss_sale'"));
    q.execute(QStringLiteral("create trigger fail_lines before insert on ss_saledetail "
                             "begin select raise(abort,'refused'); end"));
    // The failed save takes its repair of the counter back with it ...
    EXPECT_FALSE(SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班"))).ok);
    EXPECT_EQ(text(QStringLiteral("select maxkey from xt_tablekey where tablename='ss_sale'")), QStringLiteral("1"));
    // ... and the next login's upgrade run makes it for good.
    RunSchemaUpgrade(m_conn);
    EXPECT_EQ(text(QStringLiteral("select maxkey from xt_tablekey where tablename='ss_sale'")), QStringLiteral("3"));
    q.execute(QStringLiteral("drop trigger fail_lines"));
    EXPECT_EQ(SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班"))).saleId, 4);
}

// Keys are 64-bit: past the largest 32-bit number they stay positive and distinct, and a
// modification of such a receipt is still a modification.
TEST_F(ReceiptWriterTest, KeysPastTheLargest32BitNumberStayPositiveAndModifyInPlace)
{
    const qint64 int32Max = 2147483647;
    const struct { const char* how; const char* setup; qint64 lowestLineAndLogKey; } cases[] = {
        {"a stored receipt, counters missing",
         "insert into ss_sale(saleid,billtype,billcode,billdate,companyname,totalamt) "
         "values(2147483647,0,'OLD','2024-01-01','旧',1)",
         1},
        {"every counter at the largest 32-bit number",
         "insert into xt_tablekey(tablename,maxkey) select name,2147483647 from (select 'ss_sale' as name union all "
         "select 'ss_saledetail' union all select 'xt_log' union all select 'aa_company' union all select 'aa_goods')",
         int32Max + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        db::Query q(m_conn);
        for (const char* table : {"ss_sale", "ss_saledetail", "xt_log", "xt_tablekey"})
            q.execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        q.execute(QString::fromUtf8(c.setup));

        std::vector<qint64> keys;
        for (const char* student : {"新生一", "新生二"}) {
            const SaveOutcome out = SaveReceipt(m_conn, itemised(QString::fromUtf8(student), QStringLiteral("一班")));
            ASSERT_TRUE(out.ok) << out.detail.toStdString();
            EXPECT_GT(out.saleId, int32Max);
            EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("saleid=? and companyname=?"),
                            {out.saleId, QString::fromUtf8(student)}), 1);
            EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=? and saledetailid>=?"),
                            {out.saleId, c.lowestLineAndLogKey}), 2);
            EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("billid=? and logid>=?"), {out.saleId, c.lowestLineAndLogKey}), 1);
            keys.push_back(out.saleId);
        }
        EXPECT_NE(keys[0], keys[1]);

        const int receipts = count(QStringLiteral("ss_sale"));
        for (const qint64 key : keys) {
            ReceiptDraft d = itemised(QStringLiteral("改名"), QStringLiteral("一班"));
            d.saleId = key;
            d.header.billCode = text(QStringLiteral("select billcode from ss_sale where saleid=?"), {key});
            const SaveOutcome out = SaveReceipt(m_conn, d);
            ASSERT_TRUE(out.ok) << out.detail.toStdString();
            EXPECT_EQ(out.saleId, key);
            EXPECT_EQ(text(QStringLiteral("select companyname from ss_sale where saleid=?"), {key}), QStringLiteral("改名"));
            EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=?"), {key}), 2);
        }
        EXPECT_EQ(count(QStringLiteral("ss_sale")), receipts) << "a modification adds no receipt";
    }
}

// A counter that is not a usable whole number is repaired from its table's highest key, at
// login and by the next save alike; it never stops a login.
TEST_F(ReceiptWriterTest, KeyCountersThatAreNoNumberAreRepairedAtLogin)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班"))).ok);
    const struct { const char* counter; } cases[] = {{"'abc'"}, {"'12abc'"}, {"NULL"}, {"''"}, {"-5"},
                                                      {"3.5"}, {"1e300"}, {"9e999"}, {"x'00'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        const qint64 highest = scalar(QStringLiteral("select max(saleid) from ss_sale")).toLongLong();
        db::Query(m_conn).execute(
            QStringLiteral("update xt_tablekey set maxkey=%1 where tablename='ss_sale'").arg(QLatin1String(c.counter)));
        EXPECT_NO_THROW(RunSchemaUpgrade(m_conn));
        EXPECT_EQ(text(QStringLiteral("select maxkey from xt_tablekey where tablename='ss_sale'")), QString::number(highest));
        const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班")));
        ASSERT_TRUE(out.ok) << out.detail.toStdString();
        EXPECT_EQ(out.saleId, highest + 1);

        // The same counter met by a save before any login.
        db::Query(m_conn).execute(
            QStringLiteral("update xt_tablekey set maxkey=%1 where tablename='ss_sale'").arg(QLatin1String(c.counter)));
        const SaveOutcome next = SaveReceipt(m_conn, itemised(QStringLiteral("李四"), QStringLiteral("一班")));
        ASSERT_TRUE(next.ok) << next.detail.toStdString();
        EXPECT_EQ(next.saleId, highest + 2);
    }
}

// A counter at the very last 64-bit key has no next key: the save fails whole instead of
// handing out a negative one.
TEST_F(ReceiptWriterTest, ACounterAtTheLastKeyFailsTheSaveAndWritesNothing)
{
    db::Query(m_conn).execute(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values('ss_sale',9223372036854775807)"));
    const QStringList before = dump();
    const SaveOutcome out = SaveReceipt(m_conn, itemised(QStringLiteral("张三"), QStringLiteral("一班")));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("保存新增失败！"));
    EXPECT_EQ(dump(), before);
}

TEST(ReceiptHeaderColumns, NewReceiptLeavesEmptyTextsOut)
{
    ReceiptDraft d;
    d.kind = ReceiptDraft::Kind::Simple;
    d.header.billDate = QDate(2024, 1, 2);
    d.header.companyName = QStringLiteral("A");
    d.header.payee = QStringLiteral("B");
    QStringList columns;
    for (const ColumnValue& c : headerInsertColumns(d, 7, QStringLiteral("SJ1"), QStringLiteral("op"), 12.3))
        columns << c.column;
    EXPECT_EQ(columns.join(QLatin1Char(',')),
              QStringLiteral("saleid,billtype,billdate,billcode,opname,companyname,skrname,totalamt,cnamt,"
                             "f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1"));
    const ColumnValues v = headerInsertColumns(d, 7, QStringLiteral("SJ1"), QStringLiteral("op"), 12.3);
    EXPECT_EQ(v[1].value.toInt(), 1);
    EXPECT_EQ(v[2].value.toString(), QStringLiteral("2024-01-02"));
}
