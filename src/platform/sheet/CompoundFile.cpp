#include "CompoundFile.h"

#include <QFile>
#include <QtEndian>
#include <vector>

namespace sheet {

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr int HeaderFatEntries = 109; // FAT sector locations held in the header itself
constexpr int EntrySize = 128;
constexpr int MaxNames = 10'000;

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The sectors of one compound file, read on demand.
class CompoundReader
{
public:
    explicit CompoundReader(const QString& path) : m_file(path) {}

    bool open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_header = m_file.read(512);
        if (m_header.size() != 512 || !m_header.startsWith(CompoundFileSignature))
            return false;
        const quint16 shift = qFromLittleEndian<quint16>(m_header.constData() + 30);
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = 1 << shift;
        m_sectorCount = quint32(std::min<qint64>(m_file.size() / m_sectorSize, 0x7FFFFFFF));
        return readFatLocations();
    }

    quint32 firstDirectorySector() const { return u32(m_header, 48); }
    quint32 sectorCount() const { return m_sectorCount; }

    bool sector(quint32 index, QByteArray& out)
    {
        if (index >= m_sectorCount || !m_file.seek((qint64(index) + 1) * m_sectorSize))
            return false;
        out = m_file.read(m_sectorSize);
        return out.size() == m_sectorSize;
    }

    // The sector after `index` in its chain, or EndOfChain; false when the table is damaged.
    bool next(quint32 index, quint32& out)
    {
        const quint32 perSector = quint32(m_sectorSize / 4);
        const quint32 fatIndex = index / perSector;
        if (fatIndex >= m_fatLocations.size())
            return false;
        if (fatIndex != m_loadedFat) {
            if (!sector(m_fatLocations[fatIndex], m_fat))
                return false;
            m_loadedFat = fatIndex;
        }
        out = u32(m_fat, qsizetype(index % perSector) * 4);
        return true;
    }

private:
    // Where the sectors of the allocation table lie: the header's list, then the chain of
    // further list sectors.
    bool readFatLocations()
    {
        const quint32 fatSectors = std::min(u32(m_header, 44), m_sectorCount);
        for (int i = 0; i < HeaderFatEntries && m_fatLocations.size() < fatSectors; ++i)
            m_fatLocations.push_back(u32(m_header, 76 + i * 4));
        quint32 listSector = u32(m_header, 68);
        const int perList = m_sectorSize / 4 - 1;
        for (quint32 hops = 0; m_fatLocations.size() < fatSectors; ++hops) {
            QByteArray list;
            if (hops >= m_sectorCount || !sector(listSector, list))
                return false;
            for (int i = 0; i < perList && m_fatLocations.size() < fatSectors; ++i)
                m_fatLocations.push_back(u32(list, i * 4));
            listSector = u32(list, perList * 4);
        }
        return true;
    }

    QFile m_file;
    QByteArray m_header;
    int m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    std::vector<quint32> m_fatLocations;
    QByteArray m_fat;
    quint32 m_loadedFat = 0xFFFFFFFF;
};

} // namespace

QStringList compoundEntryNames(const QString& path)
{
    CompoundReader reader(path);
    if (!reader.open())
        return {};
    QStringList names;
    quint32 index = reader.firstDirectorySector();
    // A chain never holds more sectors than the file: a longer one loops.
    for (quint32 hops = 0; index != EndOfChain; ++hops) {
        QByteArray sector;
        if (hops >= reader.sectorCount() || !reader.sector(index, sector))
            return {};
        for (qsizetype at = 0; at + EntrySize <= sector.size(); at += EntrySize) {
            const quint16 nameBytes = qFromLittleEndian<quint16>(sector.constData() + at + 64);
            const char type = sector.at(at + 66);
            if (type == 0 || nameBytes < 2 || nameBytes > 64)
                continue;
            QString name;
            for (int c = 0; c < nameBytes / 2 - 1; ++c)
                name += QChar(qFromLittleEndian<quint16>(sector.constData() + at + c * 2));
            names << name;
            if (names.size() >= MaxNames)
                return names;
        }
        if (!reader.next(index, index))
            return {};
    }
    return names;
}

bool isEncryptedWorkbook(const QString& path)
{
    const QStringList names = compoundEntryNames(path);
    return names.contains(QStringLiteral("EncryptionInfo")) && names.contains(QStringLiteral("EncryptedPackage"));
}

} // namespace sheet
