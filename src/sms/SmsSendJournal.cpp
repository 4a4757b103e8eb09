/*
 * Keeps one journal line of the form "stage smsid mobile". write replaces the file through
 * QSaveFile, read parses it back, and clear removes it, reporting success when there was none.
 */
#include "SmsSendJournal.h"

#include <QFile>
#include <QSaveFile>

namespace {

QByteArray stageName(SmsSendJournal::Stage stage)
{
    switch (stage) {
    case SmsSendJournal::Stage::Posting: return "posting";
    case SmsSendJournal::Stage::Accepted: return "accepted";
    case SmsSendJournal::Stage::Refused: return "refused";
    }
    return {};
}

} // namespace

bool SmsSendJournal::write(const Entry& entry)
{
    // QSaveFile writes a temporary file and renames it on commit. A killed program therefore
    // leaves either the old entry or the new one, never half a line.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(stageName(entry.stage) + ' ' + QByteArray::number(entry.smsid) + ' ' + entry.mobile.toUtf8() + '\n');
    return file.commit();
}

std::optional<SmsSendJournal::Entry> SmsSendJournal::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The mobile part is optional: a line with only a stage and an id still reads, with an empty
    // mobile. An unknown stage or an unreadable id gives no entry.
    const QList<QByteArray> parts = file.readAll().trimmed().split(' ');
    if (parts.size() < 2)
        return std::nullopt;
    Entry entry;
    if (parts.at(0) == "posting")
        entry.stage = Stage::Posting;
    else if (parts.at(0) == "accepted")
        entry.stage = Stage::Accepted;
    else if (parts.at(0) == "refused")
        entry.stage = Stage::Refused;
    else
        return std::nullopt;
    bool ok = false;
    entry.smsid = parts.at(1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    entry.mobile = parts.size() > 2 ? QString::fromUtf8(parts.at(2)) : QString();
    return entry;
}

bool SmsSendJournal::clear()
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}
