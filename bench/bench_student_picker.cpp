// The student and item pickers on a large school: the picker's query for two typed
// letters plus filling the drop-down list, against the bare SQL query on raw SQLite.

#include "core/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "receipts/entry/EntryPickers.h"
#include "receipts/entry/PickerListModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// 22 letters, used below as the digits of a base-22 number.
const char* const Letters = "ABCDEFGHJKLMNPQRSTWXYZ";

struct School
{
    QTemporaryDir dir;
    QString path;
    db::Connection conn;

    School()
    {
        path = dir.filePath(QStringLiteral("velmodata18.0.mdb"));
        QFile::copy(QStringLiteral(SR_SHIPPED_DB), path);
        // The copy may keep the source's read-only bits; owner read and write let the upgrade and
        // the inserts below write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.open(path);
        RunSchemaUpgrade(conn);
        // All 55,000 inserts go into one transaction, committed at the end.
        db::Transaction tx(conn);
        db::Query q(conn);
        for (int i = 1; i <= 50000; ++i) {
            // Builds three base-22 digits of i, giving 22³ = 10,648 distinct codes, so among
            // 50,000 students they repeat. For example, i = 1 gives "BAA" and i = 16 gives "WAA",
            // which contains "WA".
            const QString mnemonic = QStringLiteral("%1%2%3").arg(QChar::fromLatin1(Letters[i % 22]),
                                                                QChar::fromLatin1(Letters[(i / 22) % 22]),
                                                                QChar::fromLatin1(Letters[(i / 484) % 22]));
            q.execute(QStringLiteral("insert into aa_company(companyid,tablecode,name,namecode,sex,stuclass_name,useflag) "
                                     "values(?,?,?,?,'男','一班',?)"),
                      {i, QStringLiteral("XY%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("学员%1").arg(i), mnemonic,
                       i % 10 == 0 ? 1 : 0});
        }
        for (int i = 1; i <= 5000; ++i)
            q.execute(QStringLiteral("insert into aa_goods(goodsid,tablecode,name,namecode,price) values(?,?,?,?,?)"),
                      {i, QStringLiteral("XM%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("项目%1").arg(i),
                       QStringLiteral("XM%1").arg(QChar::fromLatin1(Letters[i % 22])), double(i)});
        tx.commit();
    }
};

School& school()
{
    // Built on first use and shared by all four benchmarks, so seeding is never timed.
    static School s;
    return s;
}

void BM_StudentPicker(benchmark::State& state)
{
    School& s = school();
    receipts::PickerListModel model(5);
    for (auto _ : state) {
        const auto found = receipts::FindStudents(s.conn, QStringLiteral("WA"));
        QList<QStringList> rows;
        // Reserving rows up front avoids regrowing the list while it fills.
        rows.reserve(qsizetype(found.size()));
        for (const auto& st : found)
            rows << st.listCells();
        // Rows are moved in, so the model takes the list without a copy.
        model.setRows(std::move(rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_StudentPicker)->Unit(benchmark::kMillisecond);

void BM_StudentBareSql(benchmark::State& state)
{
    School& s = school();
    sqlite3* db = nullptr;
    // A second, read-only connection on the same file; it sees the seeded rows because they were
    // committed.
    sqlite3_open_v2(s.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // `?1` appears three times but is bound once. The leading '%' wildcards make SQLite test each
    // row rather than seek an index.
    const char* sql = "select companyid,tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr from aa_company "
                      "where useflag=0 and (tablecode like '%'||?1||'%' or name like '%'||?1||'%' or namecode like "
                      "'%'||?1||'%') order by tablecode";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // Preparing inside the loop makes statement compilation part of each timed pass.
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        // `SQLITE_STATIC` is enough because the literal outlives the statement.
        sqlite3_bind_text(stmt, 1, "WA", -1, SQLITE_STATIC);
        int n = 0;
        // Every selected column is read as text, as the picker keeps them all.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // This select returns nine columns, so each row reads nine texts.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++n;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_StudentBareSql)->Unit(benchmark::kMillisecond);

void BM_GoodsPicker(benchmark::State& state)
{
    School& s = school();
    receipts::PickerListModel model(5);
    for (auto _ : state) {
        const auto found = receipts::FindGoods(s.conn, QStringLiteral("XM"));
        QList<QStringList> rows;
        for (const auto& g : found)
            rows << g.listCells();
        model.setRows(std::move(rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_GoodsPicker)->Unit(benchmark::kMillisecond);

void BM_GoodsBareSql(benchmark::State& state)
{
    School& s = school();
    sqlite3* db = nullptr;
    sqlite3_open_v2(s.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql = "select tablecode,name,goodsmodal,unit_name,price from aa_goods where tablecode like '%'||?1||'%' "
                      "or name like '%'||?1||'%' or namecode like '%'||?1||'%' order by tablecode";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, "XM", -1, SQLITE_STATIC);
        int n = 0;
        // Every column the list shows is read as text, as the list needs it.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Five matches the five columns in this select.
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++n;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GoodsBareSql)->Unit(benchmark::kMillisecond);

} // namespace

// No Qt application object is created; the code above uses only QString, QFile and the database
// layers.
BENCHMARK_MAIN();
