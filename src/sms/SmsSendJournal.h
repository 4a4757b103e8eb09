#pragma once

#include <QString>
#include <optional>

// A small file beside the database that says which message is at the gateway and, once the
// gateway answered, whether it took it. It outlives a killed program, so the sender can
// finish the record at its next start instead of sending the message again.
class SmsSendJournal
{
public:
    enum class Stage { Posting, Accepted, Refused };
    struct Entry
    {
        Stage stage = Stage::Posting;
        qint64 smsid = -1;
        QString mobile;
    };

    explicit SmsSendJournal(const QString& path) : m_path(path) {}

    QString path() const { return m_path; }
    // Each write replaces the file whole; false when it could not be saved.
    bool write(const Entry& entry);
    std::optional<Entry> read() const;
    bool clear();

private:
    QString m_path;
};
