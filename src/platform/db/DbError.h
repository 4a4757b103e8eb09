#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A database failure: the statement's error text from SQLite, or a conversion error of a
// field. Routines let it rise to the window that called them.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

} // namespace db
