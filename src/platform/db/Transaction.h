#pragma once

#include "DbGate.h"

#include <QString>
#include <optional>

namespace db {

class Connection;

// One unit of change: BEGIN IMMEDIATE on a connection outside a transaction, a savepoint
// inside one, so a routine never rolls back more than it began. Rolled back on
// destruction unless commit() ran. Holds the database gate for its whole life.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();   // throws DbError; afterwards the object is inactive
    void rollback(); // never throws
    bool isActive() const { return m_active; }
    bool isNested() const { return !m_savepoint.isEmpty(); }

private:
    GateLock m_gate;
    Connection& m_connection;
    QString m_savepoint;
    bool m_active = false;
};

// Reads that must see one state of the file, and lock it once rather than per statement: a
// deferred BEGIN on a connection outside a transaction, nothing inside one (the caller's
// transaction already holds them together). Ended on destruction; it never writes.
class ReadTransaction
{
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& m_connection;
    bool m_own;
};

} // namespace db
