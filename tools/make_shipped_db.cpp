// Builds the database file that ships with the program from the schema and seed scripts.
// Usage: make_shipped_db OUTPUT schema.sql seed.sql
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

// Runs the whole file in one sqlite3_exec call, which executes every statement in it in turn.
// SQLite's error text is printed and then freed.
static bool runScript(db::Connection& c, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    char* error = nullptr;
    if (sqlite3_exec(c.handle(), f.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), error);
        sqlite3_free(error);
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_shipped_db OUTPUT schema.sql seed.sql\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The database is built under OUTPUT.part and only renamed into place at the end, so a failed
    // build never leaves a half-written OUTPUT.
    const QString partial = output + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        db::Connection c;
        c.open(partial, db::OpenMode::Create);
        {
            db::Transaction tx(c);
            if (!runScript(c, QString::fromLocal8Bit(argv[2])) || !runScript(c, QString::fromLocal8Bit(argv[3])))
                return 1;
            tx.commit();
        }
        // Run after the transaction has been committed, because SQLite does not allow VACUUM
        // inside a transaction.
        c.execute(QStringLiteral("vacuum"));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // QFile::rename fails when the target exists, so any older output is removed first.
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
