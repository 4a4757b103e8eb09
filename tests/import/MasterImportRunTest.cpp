#include "ImportTestFixture.h"
#include "import/MasterImportRun.h"

using namespace dataimport;

namespace {

ImportMapping byKey(ImportKind kind)
{
    ImportMapping m = emptyMapping(kind);
    for (MappedField& f : m)
        f.column = f.key;
    return m;
}

} // namespace

TEST_F(ImportTest, ItemsAreAddedWithUnitsAndDuplicatesRefused)
{
    exec(QStringLiteral("insert into aa_goodstype(goodstypeid,name) values(7,'学杂')"));
    const QStringList keys = mappingKeys(ImportKind::Items);
    const sheet::SheetTable t = table(keys, {{"G1", "学费", "", "学期", "1200", "", "学杂"},
                                             {"G1", "重复", "", "", "1", "", ""},
                                             {"", "O'Neil书", "A4", "学期", "abc", "690", "没有的类别"},
                                             {"", "", "", "", "", "", ""}});
    const ImportRunResult r = MasterImportRun(conn(), t, byKey(ImportKind::Items), 0).run();
    EXPECT_EQ(r.successes, (QStringList{QStringLiteral("导入成功！行(2)"), QStringLiteral("导入成功！行(4)"),
                                        QStringLiteral("导入成功！行(5)")}));
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("导入失败！行(3)项目编号重复！")});
    EXPECT_EQ(errorLog(), QStringLiteral("导入失败！行(3)项目编号重复！【2024-05-06 10:00:00】"));
    EXPECT_EQ(scalar(QStringLiteral("select goodstypeid from aa_goods where tablecode='G1'")).toInt(), 7);
    db::Query q(conn());
    q.open(QStringLiteral("select * from aa_goods where name=?"), {QStringLiteral("O'Neil书")});
    ASSERT_FALSE(q.eof());
    EXPECT_FALSE(q.asString("tablecode").isEmpty());
    EXPECT_EQ(q.asInt("goodstypeid"), 0);
    EXPECT_DOUBLE_EQ(q.asDouble("price"), 0);
    EXPECT_EQ(q.asString("barcode"), QStringLiteral("690"));
    EXPECT_EQ(count(QStringLiteral("aa_unit"), QStringLiteral("name='学期'")), 1);
}

TEST_F(ImportTest, StudentsAreAddedWithClassesPeriodsAndDates)
{
    const QStringList keys = mappingKeys(ImportKind::Students);
    const auto row = [](const QString& no, const QString& cls, const QString& period, const QString& days,
                        const QString& indate) {
        return QStringList{no, QStringLiteral("张三"), QStringLiteral("男"), cls, "", "", "", indate, period, days,
                           "2024-06-01 08:00:00", "", "备注"};
    };
    const sheet::SheetTable t = table(keys, {row("S1", "二班", "固定每月日期", "15", "2024-02-01"),
                                             row("S1", "二班", "", "", ""),
                                             row("", "二班", "每月", "x", "不是日期")});
    const ImportRunResult r = MasterImportRun(conn(), t, byKey(ImportKind::Students), 1).run();
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("导入失败！行(3)学员学号重复！")});
    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name='二班'")), 1);
    db::Query q(conn());
    q.open(QStringLiteral("select * from aa_company order by companyid"));
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.asInt("chargetype"), 1);
    EXPECT_DOUBLE_EQ(q.asDouble("cycledays"), 15);
    EXPECT_EQ(q.asString("indate"), QStringLiteral("2024-02-01"));
    EXPECT_EQ(q.asString("nextdate"), QStringLiteral("2024-06-01 08:00:00"));
    EXPECT_TRUE(q.isNull("outdate"));
    q.next();
    EXPECT_EQ(q.asInt("chargetype"), 0);
    EXPECT_DOUBLE_EQ(q.asDouble("cycledays"), 0);
    EXPECT_TRUE(q.isNull("indate"));
    EXPECT_FALSE(q.asString("tablecode").isEmpty());
}

TEST_F(ImportTest, RowFailingInsideItsTransactionLeavesNothing)
{
    exec(QStringLiteral("create trigger refuse before insert on aa_company when new.name='坏' "
                        "begin select raise(abort,'refused'); end"));
    const int keysBefore = count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename in ('aa_company','aa_stuclass')"));
    const QVariant maxBefore = scalar(QStringLiteral("select max(maxkey) from xt_tablekey where tablename='aa_company'"));
    const QStringList keys = mappingKeys(ImportKind::Students);
    QStringList bad(keys.size());
    bad[1] = QStringLiteral("坏");
    bad[3] = QStringLiteral("新班");
    const ImportRunResult r = MasterImportRun(conn(), table(keys, {bad}), byKey(ImportKind::Students), 1).run();
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("导入失败！行【2】")});
    EXPECT_EQ(count(QStringLiteral("aa_stuclass")), 0);
    EXPECT_EQ(count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename in ('aa_company','aa_stuclass')")), keysBefore);
    EXPECT_EQ(scalar(QStringLiteral("select max(maxkey) from xt_tablekey where tablename='aa_company'")), maxBefore);
}

TEST_F(ImportTest, EmptySheetListsAndLogsNothing)
{
    const ImportRunResult r = MasterImportRun(conn(), table(mappingKeys(ImportKind::Items), {}), byKey(ImportKind::Items), 0).run();
    EXPECT_TRUE(r.successes.isEmpty());
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("ErrorLog"))));
}
