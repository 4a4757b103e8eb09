#include "Transaction.h"

#include "Connection.h"
#include "DbError.h"

#include <sqlite3.h>

namespace db {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    if (!connection.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    if (connection.inTransaction()) {
        m_savepoint = QStringLiteral("sp%1").arg(connection.nextSavepoint());
        connection.execute(QStringLiteral("savepoint ") + m_savepoint);
    } else {
        connection.execute(QStringLiteral("begin immediate"));
    }
    m_active = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("事务已结束"));
    if (m_savepoint.isEmpty())
        m_connection.execute(QStringLiteral("commit"));
    else
        m_connection.execute(QStringLiteral("release ") + m_savepoint);
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // SQLite may already have rolled the whole transaction back after an I/O or memory
    // error; then there is nothing left to undo.
    if (!m_connection.inTransaction())
        return;
    sqlite3* db = m_connection.handle();
    if (m_savepoint.isEmpty()) {
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = m_savepoint.toUtf8();
        sqlite3_exec(db, ("rollback to " + name).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, ("release " + name).constData(), nullptr, nullptr, nullptr);
    }
}

ReadTransaction::ReadTransaction(Connection& connection)
    : m_connection(connection), m_own(!connection.inTransaction())
{
    if (m_own)
        connection.execute(QStringLiteral("begin"));
}

ReadTransaction::~ReadTransaction()
{
    // Only reads ran, so ending it cannot lose anything; a failed end is left to SQLite.
    if (m_own && m_connection.inTransaction())
        sqlite3_exec(m_connection.handle(), "commit", nullptr, nullptr, nullptr);
}

} // namespace db
