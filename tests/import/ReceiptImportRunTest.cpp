#include "ImportTestFixture.h"
#include "import/ReceiptImportRun.h"

using namespace dataimport;

namespace {

ImportMapping mapped(ImportKind kind, const QList<QPair<QString, QString>>& columns)
{
    ImportMapping m = emptyMapping(kind);
    for (const auto& [key, column] : columns)
        for (MappedField& f : m)
            if (f.key == key)
                f.column = column;
    return m;
}

const QList<QPair<QString, QString>> LineColumns{
    {QStringLiteral("*明细行数"), QStringLiteral("行数")}, {QStringLiteral("*收据模式(0-有明细模式 1-无明细模式)"), QStringLiteral("模式")},
    {QStringLiteral("*学员姓名"), QStringLiteral("姓名")},  {QStringLiteral("开单日期"), QStringLiteral("日期")},
    {QStringLiteral("*名称"), QStringLiteral("名称")},      {QStringLiteral("数量"), QStringLiteral("数量")},
    {QStringLiteral("单价"), QStringLiteral("单价")},       {QStringLiteral("金额"), QStringLiteral("金额")},
    {QStringLiteral("开单人"), QStringLiteral("开单人")},   {QStringLiteral("学员班级"), QStringLiteral("班级")}};
const QStringList LineHeadings{QStringLiteral("行数"), QStringLiteral("模式"), QStringLiteral("姓名"), QStringLiteral("日期"),
                               QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                               QStringLiteral("开单人"), QStringLiteral("班级")};

} // namespace

class ReceiptImportRunTest : public ImportTest
{
protected:
    ImportRunResult runLines(const std::vector<QStringList>& rows)
    {
        const sheet::SheetTable t = table(LineHeadings, rows);
        return ReceiptImportRun(conn(), t, mapped(ImportKind::ReceiptLines, LineColumns), 0).run();
    }
};

TEST_F(ReceiptImportRunTest, LineRowsMakeReceiptsFromTheirHeaderRow)
{
    const ImportRunResult r = runLines({
        {"3", "0", "张三", "2024-03-05", "学费", "", "", "100", "王老师", "一班"},
        {"9", "1", "李四", "2024-01-01", "书本费", "2", "3", "", "", ""},
        {"", "", "", "", "学费", "", "", "50", "", ""},
        {"1", "1", "李四", "", "杂费", "", "", "12.5", "", ""},
    });
    EXPECT_EQ(r.successes, (QStringList{QStringLiteral("导入成功！第(1)笔收据！"), QStringLiteral("导入成功！第(2)笔收据！")}));
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(errorLog(), QString());

    db::Query q(conn());
    q.open(QStringLiteral("select * from ss_sale order by saleid"));
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.asString("companyname"), QStringLiteral("张三"));
    EXPECT_EQ(q.asString("billdate"), QStringLiteral("2024-03-05"));
    EXPECT_EQ(q.asString("opname"), QStringLiteral("王老师"));
    EXPECT_EQ(q.asInt("billtype"), 0);
    EXPECT_DOUBLE_EQ(q.asDouble("totalamt"), 156);
    const int first = q.asInt("saleid");
    q.next();
    EXPECT_EQ(q.asString("billdate"), QStringLiteral("2024-05-06")); // empty date cell: today
    EXPECT_EQ(q.asString("opname"), QStringLiteral("系统管理员"));
    EXPECT_EQ(q.asInt("billtype"), 1);

    q.open(QStringLiteral("select name,qty,price,amt,tablecode from ss_saledetail where saleid=? order by saledetailid"), {first});
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_DOUBLE_EQ(q.asDouble("price"), 100); // only 金额: price follows it
    const QString feeCode = q.asString("tablecode");
    q.next();
    EXPECT_DOUBLE_EQ(q.asDouble("amt"), 6); // 数量 x 单价
    q.next();
    EXPECT_EQ(q.asString("tablecode"), feeCode); // the same item name finds the item made before
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("name='学费'")), 1);
    EXPECT_EQ(count(QStringLiteral("aa_company"), QStringLiteral("name='张三' and stuclass_name='一班'")), 1);
    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name='一班'")), 1);
}

TEST_F(ReceiptImportRunTest, RefusedReceiptsAreListedOnceAndLogged)
{
    const ImportRunResult r = runLines({
        {"abc", "0", "张三", "", "学费", "", "", "10", "", ""},
        {"2", "0", "", "", "学费", "", "", "10", "", ""},
        {"", "", "李四", "", "学费", "", "", "10", "", ""},
        {"0", "0", "王五", "", "学费", "", "", "10", "", ""},
        {"1", "0", "赵六", "", "书本费", "", "", "5", "", ""},
        {"3", "0", "孙七", "", "学费", "", "", "5", "", ""},
    });
    EXPECT_EQ(r.successes, QStringList{QStringLiteral("导入成功！第(4)笔收据！")});
    EXPECT_EQ(r.errors, (QStringList{QStringLiteral("导入失败！明细行数错误！"), QStringLiteral("导入失败！学员姓名为空！"),
                                     QStringLiteral("导入失败！明细行数错误！"),
                                     QStringLiteral("导入失败！第【5】笔收据明细行数不足！")}));
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select totalamt from ss_sale")).toDouble(), 5);
    const QString stamp = QStringLiteral("【2024-05-06 10:00:00】");
    EXPECT_EQ(errorLog(), QStringList({r.errors[0] + stamp, r.errors[1] + stamp, r.errors[2] + stamp, r.errors[3] + stamp})
                              .join(QStringLiteral("\r\n")));
}

TEST_F(ReceiptImportRunTest, AmountsAreRoundedByTheAmountDecimals)
{
    State().AmountDecimals = 0;
    runLines({{"2", "0", "张三", "", "学费", "", "", "1.4", "", ""}, {"", "", "", "", "杂费", "", "", "1.4", "", ""}});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select totalamt from ss_sale")).toDouble(), 2);

    exec(QStringLiteral("delete from ss_saledetail"));
    exec(QStringLiteral("delete from ss_sale"));
    const sheet::SheetTable t = table({QStringLiteral("姓名"), QStringLiteral("A"), QStringLiteral("B")},
                                      {{"张三", "1.4", "1.4"}});
    const ImportMapping m = mapped(ImportKind::ReceiptColumns, {{QStringLiteral("*学员姓名"), QStringLiteral("姓名")},
                                                                {QStringLiteral("*项目1"), QStringLiteral("A")},
                                                                {QStringLiteral("项目2"), QStringLiteral("B")}});
    ReceiptImportRun(conn(), t, m, 1).run();
    // The total is the sum of the lines as stored, as in line rows.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select totalamt from ss_sale")).toDouble(), 2);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("amt=1")), 2);
}

// Cells that each round up to the fen: both layouts store, write in capital figures and
// box the sum of the rounded lines (1.01 + 2.68 + 0.01 + 12.35), not the rounded raw sum.
TEST_F(ReceiptImportRunTest, ATotalIsTheSumOfItsRoundedLinesInBothLayouts)
{
    const QStringList cells{QStringLiteral("1.005"), QStringLiteral("2.675"), QStringLiteral("0.005"), QStringLiteral("12.345")};
    runLines({{"4", "0", "张三", "", "甲", "", "", cells[0], "", ""},
              {"", "", "", "", "乙", "", "", cells[1], "", ""},
              {"", "", "", "", "丙", "", "", cells[2], "", ""},
              {"", "", "", "", "丁", "", "", cells[3], "", ""}});
    const sheet::SheetTable t = table({QStringLiteral("姓名"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                                       QStringLiteral("丁")},
                                      {QStringList{QStringLiteral("李四")} + cells});
    const ImportMapping m = mapped(ImportKind::ReceiptColumns, {{QStringLiteral("*学员姓名"), QStringLiteral("姓名")},
                                                                {QStringLiteral("*项目1"), QStringLiteral("甲")},
                                                                {QStringLiteral("项目2"), QStringLiteral("乙")},
                                                                {QStringLiteral("项目3"), QStringLiteral("丙")},
                                                                {QStringLiteral("项目4"), QStringLiteral("丁")}});
    ASSERT_EQ(ReceiptImportRun(conn(), t, m, 1).run().successes.size(), 1);

    db::Query q(conn());
    q.open(QStringLiteral("select s.companyname,s.totalamt,s.cnamt,s.f1||s.j1||s.y1||s.s1||s.b1 as boxes,"
                          "(select group_concat(amt,'+') from (select amt from ss_saledetail d where d.saleid=s.saleid "
                          "order by saledetailid)) as lines,"
                          "(select round(sum(amt),2) from ss_saledetail d where d.saleid=s.saleid) as linesum "
                          "from ss_sale s order by saleid"));
    for (const char* student : {"张三", "李四"}) {
        ASSERT_FALSE(q.eof());
        SCOPED_TRACE(student);
        EXPECT_EQ(q.asString(QStringLiteral("companyname")), QString::fromUtf8(student));
        EXPECT_EQ(q.asString(QStringLiteral("lines")), QStringLiteral("1.01+2.68+0.01+12.35"));
        EXPECT_DOUBLE_EQ(q.asDouble(QStringLiteral("totalamt")), 16.05);
        EXPECT_DOUBLE_EQ(q.asDouble(QStringLiteral("linesum")), 16.05);
        EXPECT_EQ(q.asString(QStringLiteral("cnamt")), QStringLiteral("壹拾陆元零伍分"));
        EXPECT_EQ(q.asString(QStringLiteral("boxes")), QStringLiteral("5061")); // 分 角 元 十, 百 empty
        q.next();
    }
}

TEST_F(ReceiptImportRunTest, ItemColumnsMakeOneReceiptPerRow)
{
    const sheet::SheetTable t = table({QStringLiteral("姓名"), QStringLiteral("学费"), QStringLiteral("书本费"), QStringLiteral("单据编号")},
                                      {{"张三", "500", "0", "X-1"}, {"", "20", "", ""}});
    const ImportMapping m = mapped(ImportKind::ReceiptColumns, {{QStringLiteral("*学员姓名"), QStringLiteral("姓名")},
                                                                {QStringLiteral("*项目1"), QStringLiteral("学费")},
                                                                {QStringLiteral("项目2"), QStringLiteral("书本费")},
                                                                {QStringLiteral("单据编号"), QStringLiteral("单据编号")}});
    const ImportRunResult r = ReceiptImportRun(conn(), t, m, 1).run();
    EXPECT_EQ(r.successes.size(), 2);
    EXPECT_TRUE(r.errors.isEmpty());
    db::Query q(conn());
    q.open(QStringLiteral("select saleid,billcode,companyname from ss_sale order by saleid"));
    EXPECT_EQ(q.asString("billcode"), QStringLiteral("X-1"));
    q.next();
    EXPECT_FALSE(q.asString("billcode").isEmpty()); // numbered by rule 4
    EXPECT_EQ(q.asString("companyname"), QString()); // saved without a student
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("name='学费'")), 2);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("name='书本费'")), 0);
}

TEST_F(ReceiptImportRunTest, ExistingStudentMovesOnAndQuotesAreData)
{
    exec(QStringLiteral("insert into aa_company(companyid,tablecode,name,sex,stuclass_name,useflag,chargetype,cycledays,"
                        "newdate,nextdate) values(1,'S1','O''Brien','',"
                        "'一班',0,1,1,'2017-03-01','2017-04-01')"));
    const sheet::SheetTable t = table(LineHeadings, {{"1", "0", "O'Brien", "2017-04-05", "学费'); drop table ss_sale;--", "", "", "9", "", "一班"},
                                                     {"1", "0", "O'Brien", "2017-04-06 09:15:00", "学费", "", "", "9", "", "一班"}});
    const ImportRunResult r = ReceiptImportRun(conn(), t, mapped(ImportKind::ReceiptLines, LineColumns), 0).run();
    EXPECT_EQ(r.successes.size(), 2) << r.errors.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(count(QStringLiteral("aa_company")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select newdate from aa_company where companyid=1")).toString(), QStringLiteral("2017-04-06"));
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("name=?"), {QStringLiteral("学费'); drop table ss_sale;--")}), 1);
    EXPECT_EQ(scalar(QStringLiteral("select max(billdate) from ss_sale")).toString(), QStringLiteral("2017-04-06 09:15:00"));
}

// A refused receipt leaves nothing behind, whichever of its rows holds the fault: no
// header, no line, no student and none of the catalogue items its lines named.
TEST_F(ReceiptImportRunTest, ARefusedReceiptLeavesNothingBehind)
{
    const struct
    {
        const char* name;
        std::vector<QStringList> rows;
        const char* error;
    } cases[] = {
        {"bad cell on the first line",
         {{"2", "0", "甲生", "", "新项目一", "", "", "abc", "", ""}, {"", "", "", "", "新项目二", "", "", "10", "", ""}},
         "导入失败！第【1】笔收据！第2行【金额】“abc”不是有效的数字！"},
        {"bad cell on a later line",
         {{"2", "0", "乙生", "", "新项目一", "", "", "10", "", ""}, {"", "", "", "", "新项目二", "两", "", "", "", ""}},
         "导入失败！第【1】笔收据！第3行【数量】“两”不是有效的数字！"},
        {"line count that is no whole number", {{"2.5", "0", "丙生", "", "新项目一", "", "", "100", "", ""}},
         "导入失败！明细行数错误！"},
        {"no student", {{"1", "0", "", "", "新项目一", "", "", "100", "", ""}}, "导入失败！学员姓名为空！"},
        {"date that is no date",
         {{"2", "0", "丁生", "2023年13月1日", "新项目一", "", "", "5", "", ""}, {"", "", "", "", "新项目二", "", "", "5", "", ""}},
         "导入失败！第【1】笔收据！第2行【日期】“2023年13月1日”不是有效的日期！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int goods = count(QStringLiteral("aa_goods"));
        const int students = count(QStringLiteral("aa_company"));
        const ImportRunResult r = runLines(c.rows);
        EXPECT_TRUE(r.successes.isEmpty());
        EXPECT_EQ(r.errors, QStringList{QString::fromUtf8(c.error)});
        EXPECT_EQ(count(QStringLiteral("ss_sale")), 0);
        EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 0);
        EXPECT_EQ(count(QStringLiteral("aa_goods")), goods);
        EXPECT_EQ(count(QStringLiteral("aa_company")), students);
    }

    // Item columns: the second slot's text refuses the row; the first slot's item is not made.
    const sheet::SheetTable t = table({QStringLiteral("姓名"), QStringLiteral("新项目三"), QStringLiteral("新项目四")},
                                      {{"戊生", "500", "五十"}});
    const ImportMapping m = mapped(ImportKind::ReceiptColumns, {{QStringLiteral("*学员姓名"), QStringLiteral("姓名")},
                                                                {QStringLiteral("*项目1"), QStringLiteral("新项目三")},
                                                                {QStringLiteral("项目2"), QStringLiteral("新项目四")}});
    EXPECT_EQ(ReceiptImportRun(conn(), t, m, 1).run().errors.size(), 1);
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("name like '新项目%'")), 0);
    EXPECT_EQ(count(QStringLiteral("aa_company"), QStringLiteral("name like '_生'")), 0);
}

TEST_F(ReceiptImportRunTest, FailedSaveRollsBackEverythingItsLinesNamed)
{
    exec(QStringLiteral("create trigger refuse before insert on ss_sale begin select raise(abort,'refused'); end"));
    const int goods = count(QStringLiteral("aa_goods"));
    const ImportRunResult r = runLines({{"1", "0", "张三", "", "新项目", "", "", "9", "", "新班"}});
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("导入失败！第【1】笔收据！")});
    EXPECT_EQ(count(QStringLiteral("aa_company"), QStringLiteral("name='张三'")), 0);
    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name='新班'")), 0);
    EXPECT_EQ(count(QStringLiteral("xt_log")), 0);
    EXPECT_EQ(count(QStringLiteral("aa_goods")), goods);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 0);
}

TEST_F(ReceiptImportRunTest, MoneyAndDatesAreReadAsPeopleWriteThem)
{
    const ImportRunResult r = runLines({
        {"2", "0", "张三", "45383", "学费", "", "", "1,200.50", "", ""},
        {"", "", "", "", "书本费", "", "", "￥80", "", ""},
        {"1", "0", "李四", "2023年9月3日", "杂费", "１", "", "１２００", "", ""},
        {"1", "0", "王五", "2023.9.3 8:30", "资料费", " 2 ", "¥17.75", "", "", ""},
        {"1", "0", "赵六", "2023/9/3", "学费", "", "", " 35.5 ", "", ""},
    });
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(savedReceipts(), (QStringList{QStringLiteral("张三|2024-04-01|1280.5"), QStringLiteral("李四|2023-09-03|1200"),
                                            QStringLiteral("王五|2023-09-03 08:30:00|35.5"), QStringLiteral("赵六|2023-09-03|35.5")}));
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("name='书本费' and amt=80 and price=80")), 1);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("name='资料费' and qty=2 and price=17.75")), 1);
}

TEST_F(ReceiptImportRunTest, TextThatIsNoNumberOrDateRefusesItsReceiptWithItsPlace)
{
    const int itemsBefore = count(QStringLiteral("aa_goods"));
    const ImportRunResult r = runLines({
        {"2", "0", "张三", "", "学费", "", "", "abc", "", ""},
        {"", "", "", "", "书本费", "", "", "10", "", ""},
        {"1", "0", "李四", "2023年13月1日", "杂费", "", "", "5", "", ""},
        {"1", "0", "王五", "", "杂费", "x", "", "", "", ""},
        {"1", "0", "赵六", "", "杂费", "", "", "", "", ""}, // empty cells keep their defaults
    });
    ASSERT_EQ(r.errors, (QStringList{QStringLiteral("导入失败！第【1】笔收据！第2行【金额】“abc”不是有效的数字！"),
                                     QStringLiteral("导入失败！第【2】笔收据！第4行【日期】“2023年13月1日”不是有效的日期！"),
                                     QStringLiteral("导入失败！第【3】笔收据！第5行【数量】“x”不是有效的数字！")}));
    EXPECT_EQ(r.successes, QStringList{QStringLiteral("导入成功！第(4)笔收据！")});
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select companyname from ss_sale")).toString(), QStringLiteral("赵六"));
    EXPECT_EQ(count(QStringLiteral("aa_company")), 1);
    EXPECT_EQ(count(QStringLiteral("aa_goods")), itemsBefore + 1); // only 杂费, for the receipt that was saved
    const QString stamp = QStringLiteral("【2024-05-06 10:00:00】");
    EXPECT_EQ(errorLog(), QStringList({r.errors[0] + stamp, r.errors[1] + stamp, r.errors[2] + stamp}).join(QStringLiteral("\r\n")));

    // Item columns: an item cell of text refuses that row's receipt.
    const sheet::SheetTable t = table({QStringLiteral("姓名"), QStringLiteral("学费"), QStringLiteral("书本费")},
                                      {{"张三", "500", "五十"}, {"李四", "￥1,500", ""}});
    const ImportMapping m = mapped(ImportKind::ReceiptColumns, {{QStringLiteral("*学员姓名"), QStringLiteral("姓名")},
                                                                {QStringLiteral("*项目1"), QStringLiteral("学费")},
                                                                {QStringLiteral("项目2"), QStringLiteral("书本费")}});
    const ImportRunResult c = ReceiptImportRun(conn(), t, m, 1).run();
    EXPECT_EQ(c.errors, QStringList{QStringLiteral("导入失败！第【1】笔收据！第2行【书本费】“五十”不是有效的数字！")});
    EXPECT_EQ(c.successes, QStringList{QStringLiteral("导入成功！第(2)笔收据！")});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select totalamt from ss_sale where companyname='李四'")).toDouble(), 1500);
}

TEST_F(ReceiptImportRunTest, RowsWithNothingMappedAreNoRecords)
{
    const QStringList blank(LineHeadings.size());
    const ImportRunResult r = runLines({
        blank,
        {"2", "0", "张三", "", "学费", "", "", "10", "", ""},
        blank,
        {"", "", "", "", "书本费", "", "", "5", "", ""},
        blank,
        {"1", "0", "李四", "", "杂费", "", "", "1", "", ""},
        blank,
    });
    EXPECT_EQ(r.successes, (QStringList{QStringLiteral("导入成功！第(1)笔收据！"), QStringLiteral("导入成功！第(2)笔收据！")}));
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char(',')).toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select totalamt from ss_sale where companyname='张三'")).toDouble(), 15);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 3);
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("name=''")), 0);
}

TEST_F(ReceiptImportRunTest, PaymentMethodsRemarksAndUnitsStayTextAndANewStudentGetsNoDates)
{
    const int methods = count(QStringLiteral("aa_chargetype"));
    const int remarks = count(QStringLiteral("aa_remark"));
    const int units = count(QStringLiteral("aa_unit"));
    const sheet::SheetTable t = table({QStringLiteral("行数"), QStringLiteral("模式"), QStringLiteral("姓名"), QStringLiteral("名称"),
                                       QStringLiteral("金额"), QStringLiteral("收款方式"), QStringLiteral("单据备注"),
                                       QStringLiteral("单位"), QStringLiteral("明细备注")},
                                      {{"1", "0", "新同学", "学费", "100", "新的收款方式", "新的备注", "新单位", "新的明细备注"}});
    const ImportMapping m = mapped(ImportKind::ReceiptLines,
                                   {{QStringLiteral("*明细行数"), QStringLiteral("行数")},
                                    {QStringLiteral("*收据模式(0-有明细模式 1-无明细模式)"), QStringLiteral("模式")},
                                    {QStringLiteral("*学员姓名"), QStringLiteral("姓名")}, {QStringLiteral("*名称"), QStringLiteral("名称")},
                                    {QStringLiteral("金额"), QStringLiteral("金额")}, {QStringLiteral("收款方式"), QStringLiteral("收款方式")},
                                    {QStringLiteral("单据备注"), QStringLiteral("单据备注")}, {QStringLiteral("单位"), QStringLiteral("单位")},
                                    {QStringLiteral("明细备注"), QStringLiteral("明细备注")}});
    const ImportRunResult r = ReceiptImportRun(conn(), t, m, 0).run();
    ASSERT_EQ(r.successes.size(), 1) << r.errors.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(count(QStringLiteral("aa_chargetype")), methods);
    EXPECT_EQ(count(QStringLiteral("aa_remark")), remarks);
    EXPECT_EQ(count(QStringLiteral("aa_unit")), units);
    EXPECT_EQ(scalar(QStringLiteral("select skfsname||'|'||remark from ss_sale")).toString(), QStringLiteral("新的收款方式|新的备注"));
    EXPECT_EQ(scalar(QStringLiteral("select unit_name||'|'||remark from ss_saledetail")).toString(), QStringLiteral("新单位|新的明细备注"));
    db::Query q(conn());
    q.open(QStringLiteral("select * from aa_company where name='新同学'"));
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.isNull("newdate"));
    EXPECT_TRUE(q.isNull("nextdate"));
}

TEST_F(ReceiptImportRunTest, EachRunStartsOnALineOfItsOwnInTheErrorLog)
{
    const ImportRunResult first = runLines({{"1", "0", "", "", "学费", "", "", "10", "", ""}});
    m_clock->set(QDateTime(QDate(2024, 5, 6), QTime(11, 0, 0)));
    const ImportRunResult second = runLines({{"x", "0", "张三", "", "学费", "", "", "10", "", ""}});
    EXPECT_EQ(errorLog(), QStringLiteral("导入失败！学员姓名为空！【2024-05-06 10:00:00】\r\n"
                                         "导入失败！明细行数错误！【2024-05-06 11:00:00】"));
    EXPECT_EQ(first.errors.size() + second.errors.size(), 2);
}
