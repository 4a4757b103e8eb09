#include "DatabaseDamage.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QList>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int damageTablePages(const QString& path, const QString& table, int count)
{
    QList<qint64> damaged;
    int pageSize = 0;
    {
        db::Connection c;
        c.open(path);
        db::Query q(c);
        q.open(QStringLiteral("pragma page_size"));
        pageSize = q.asInt(q.fieldName(0));
        db::Query objects(c);
        objects.open(QStringLiteral("select name from sqlite_master where tbl_name=? and type in ('table','index')"),
                     {table});
        for (; !objects.eof(); objects.next()) {
            QList<qint64> pages;
            q.open(QStringLiteral("select pageno from dbstat where name=? and pagetype='leaf' order by pageno"),
                   {objects.asString(QStringLiteral("name"))});
            for (; !q.eof(); q.next())
                pages << q.value(0).toLongLong();
            damaged << pages.mid(std::max<int>(0, (int(pages.size()) - count) / 2), count);
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return 0;
    for (qint64 page : damaged) {
        f.seek((page - 1) * pageSize);
        f.write(QByteArray(pageSize, '\xff'));
    }
    return int(damaged.size());
}

bool leaveHotJournal(const QString& path, const QStringList& statements)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            db::Connection c;
            c.open(path);
            c.execute(QStringLiteral("pragma cache_size=10"));
            db::Transaction tx(c);
            for (const QString& sql : statements)
                c.execute(sql);
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && QFile(path + QStringLiteral("-journal")).size() > 0;
}

} // namespace testing_support
