#include "JournalRollback.h"

#include "DatabaseChecks.h"

#include <QFile>

namespace {

// The rollback journal's layout (SQLite's file format, "the rollback journal"): a header of
// one sector, then records of page number, page and checksum; further segments start with a
// header of their own at the next sector boundary.
const QByteArray JournalMagic = QByteArray::fromHex("d9d505f920a163d7");
constexpr qint64 HeaderFields = 28;

quint32 number(const QByteArray& bytes, int at)
{
    return DatabaseHeaderNumber(bytes, at, 4);
}

// The check SQLite makes of a record: a sample of the page's bytes added to the nonce.
quint32 checksum(quint32 nonce, const QByteArray& page)
{
    quint32 sum = nonce;
    for (int i = int(page.size()) - 200; i > 0; i -= 200)
        sum += quint8(page.at(i));
    return sum;
}

bool pageIsUnchanged(QFile& file, qint64 at, const QByteArray& page)
{
    if (at + page.size() > file.size() || !file.seek(at))
        return false;
    return file.read(page.size()) == page;
}

} // namespace

bool RollbackChangesNothing(const QString& databasePath, const QString& journalPath)
{
    QFile journal(journalPath);
    QFile file(databasePath);
    if (!journal.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 journalSize = journal.size();
    QByteArray header = journal.read(HeaderFields);
    // A journal without a valid first header is not played back (SQLite deletes it).
    if (header.size() < HeaderFields || !header.startsWith(JournalMagic))
        return true;
    const quint32 sectorSize = number(header, 20);
    quint32 pageSize = number(header, 24);
    if (pageSize == 0) { // SQLite takes the file's own
        const QByteArray fileHeader = file.read(18);
        if (fileHeader.size() < 18)
            return false;
        pageSize = DatabaseHeaderNumber(fileHeader, 16, 2);
    }
    if (pageSize == 1)
        pageSize = 65536;
    const auto power = [](quint32 n) { return n != 0 && (n & (n - 1)) == 0; };
    // A header SQLite calls corrupt: it does not open the file; nothing is proven harmless.
    if (pageSize < 512 || pageSize > 65536 || !power(pageSize) || sectorSize < 32 || sectorSize > 65536
        || !power(sectorSize))
        return false;
    // The file is cut back (or grown) to the pages it had when the transaction began.
    const quint32 pagesBefore = number(header, 16);
    const qint64 restoredSize = qint64(pagesBefore) * pageSize;
    if (file.size() > restoredSize || file.size() + pageSize <= restoredSize)
        return false;
    const qint64 recordSize = 4 + qint64(pageSize) + 4;
    qint64 at = 0;
    for (bool first = true;; first = false) {
        if (!first) {
            at = (at + sectorSize - 1) / sectorSize * sectorSize;
            if (at + sectorSize > journalSize || !journal.seek(at))
                return true;
            header = journal.read(HeaderFields);
            if (!header.startsWith(JournalMagic))
                return true;
        }
        quint32 records = number(header, 8);
        const quint32 nonce = number(header, 12);
        at += sectorSize;
        if (records == 0xffffffffu)
            records = quint32((journalSize - at) / recordSize);
        for (quint32 r = 0; r < records; ++r, at += recordSize) {
            if (!journal.seek(at))
                return true;
            const QByteArray record = journal.read(recordSize);
            if (record.size() < recordSize)
                return true; // a cut record ends the playback
            const quint32 pageNumber = number(record, 0);
            const QByteArray page = record.mid(4, pageSize);
            if (pageNumber == 0)
                return true; // the playback ends here
            if (pageNumber > pagesBefore)
                continue; // not played back, whatever its checksum
            if (checksum(nonce, page) != number(record, 4 + int(pageSize)))
                return true; // the playback ends here
            if (!pageIsUnchanged(file, qint64(pageNumber - 1) * pageSize, page))
                return false;
        }
    }
}
