#include "TextTable.h"

#include <algorithm>
#include <charconv>
#include <QStringDecoder>

namespace text {

namespace {

// Characters per block: 2 MB, so a block's waste at its end stays small.
const std::size_t BlockSize = std::size_t(1) << 20;

} // namespace

QStringView TextTable::field(int row, int index) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row& r = m_rows[size_t(row)];
    if (index < 0 || std::uint32_t(index) >= r.count)
        return {};
    const std::uint32_t begin = index == 0 ? 0 : m_ends[r.firstEnd + std::uint32_t(index) - 1];
    const std::uint32_t end = m_ends[r.firstEnd + std::uint32_t(index)];
    return QStringView(m_blocks[r.block].get() + r.offset + begin, end - begin);
}

QStringList TextTable::fields(int row) const
{
    QStringList out;
    const int n = row >= 0 && row < rowCount() ? fieldCount(row) : 0;
    out.reserve(n);
    for (int f = 0; f < n; ++f)
        out << text(row, f);
    return out;
}

void TextTable::clear()
{
    m_rows.clear();
    m_ends.clear();
    m_blocks.clear();
    m_blockSize = 0;
    m_blockUsed = 0;
    m_pending = 0;
    m_pendingEnds.clear();
}

char16_t* TextTable::roomFor(std::size_t length)
{
    if (m_blocks.empty() || m_blockUsed + m_pending + length > m_blockSize) {
        // The row so far moves along; the rest of the old block stays unused.
        const std::size_t size = std::max(BlockSize, 2 * (m_pending + length));
        auto block = std::make_unique_for_overwrite<char16_t[]>(size);
        if (m_pending > 0)
            std::copy_n(m_blocks.back().get() + m_blockUsed, m_pending, block.get());
        m_blocks.push_back(std::move(block));
        m_blockSize = size;
        m_blockUsed = 0;
    }
    return m_blocks.back().get() + m_blockUsed + m_pending;
}

void TextTable::fieldEnds(std::size_t length)
{
    m_pending += length;
    m_pendingEnds.push_back(std::uint32_t(m_pending));
}

namespace {

// Fields are short: a plain loop costs less than a call of the library's memcpy.
void copyShort(const char16_t* from, std::size_t length, char16_t* to)
{
    for (std::size_t i = 0; i < length; ++i)
        to[i] = from[i];
}

} // namespace

void TextTable::addField(QStringView value)
{
    const std::size_t n = std::size_t(value.size());
    copyShort(value.utf16(), n, roomFor(n));
    fieldEnds(n);
}

void TextTable::addUtf8Field(const char* utf8, qsizetype bytes)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    char16_t* out = roomFor(std::size_t(bytes));
    // Codes, dates and numbers are ASCII: widened here, cheaper than a decoder call.
    qsizetype i = 0;
    for (; i < bytes && static_cast<unsigned char>(utf8[i]) < 0x80; ++i)
        out[i] = char16_t(utf8[i]);
    if (i == bytes) {
        fieldEnds(std::size_t(bytes));
        return;
    }
    static thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out + i), QByteArrayView(utf8 + i, bytes - i));
    fieldEnds(std::size_t(reinterpret_cast<const char16_t*>(end) - out));
}

void TextTable::repeatField(int index)
{
    if (index < 0 || std::size_t(index) >= m_pendingEnds.size())
        return;
    const std::size_t begin = index == 0 ? 0 : m_pendingEnds[size_t(index) - 1];
    const std::size_t length = m_pendingEnds[size_t(index)] - begin;
    char16_t* out = roomFor(length); // may move the row: its start is read after
    copyShort(m_blocks.back().get() + m_blockUsed + begin, length, out);
    fieldEnds(length);
}

void TextTable::addField(qint64 number)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    char16_t* out = roomFor(std::size_t(end - digits));
    for (const char* c = digits; c != end; ++c)
        *out++ = char16_t(*c);
    fieldEnds(std::size_t(end - digits));
}

void TextTable::takePending(Row& row)
{
    roomFor(0); // a table's first row, even an empty one, has a block
    row.block = std::uint32_t(m_blocks.size() - 1);
    row.offset = std::uint32_t(m_blockUsed);
    m_blockUsed += m_pending;
    m_pending = 0;
    row.firstEnd = std::uint32_t(m_ends.size());
    row.count = std::uint32_t(m_pendingEnds.size());
    for (std::uint32_t end : m_pendingEnds)
        m_ends.push_back(end);
    m_pendingEnds.clear();
}

int TextTable::endRow()
{
    takePending(m_rows.push_back(Row()));
    return rowCount() - 1;
}

int TextTable::appendRow(const QStringList& fields)
{
    for (const QString& f : fields)
        addField(f);
    return endRow();
}

void TextTable::replaceRow(int row, const QStringList& fields)
{
    if (row < 0 || row >= rowCount())
        return;
    for (const QString& f : fields)
        addField(f);
    takePending(m_rows[size_t(row)]);
}

} // namespace text
