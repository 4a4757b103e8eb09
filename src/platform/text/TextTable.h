#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace text {

// Rows of text fields held compactly: each row's fields laid end to end in large shared
// blocks of characters, plus their end offsets. Lists of a million rows stay a few hundred
// bytes per row and cost no allocation per row, where a string object per field would cost
// kilobytes. Rows are only appended; replacing a row stores its new text and leaves the old
// text unused until the table is cleared.
class TextTable
{
public:
    int rowCount() const { return int(m_rows.size()); }
    int fieldCount(int row) const { return int(m_rows[size_t(row)].count); }
    // The field's text; empty for a field the row does not have.
    QStringView field(int row, int index) const;
    QString text(int row, int index) const { return field(row, index).toString(); }
    QStringList fields(int row) const;

    void clear();

    // Building a row field by field: add the fields in order, then endRow() stores them.
    void addField(QStringView value);
    void addField(qint64 number); // as decimal text
    // A field given as UTF-8, decoded straight into the table.
    void addUtf8Field(const char* utf8, qsizetype bytes);
    // The row being built gets a copy of its own field `index` as its next field.
    void repeatField(int index);
    int endRow();
    int appendRow(const QStringList& fields);
    void replaceRow(int row, const QStringList& fields);

private:
    // A growing array in fixed chunks: appending never copies what is stored (a vector that
    // doubles copies, and touches fresh memory for, several times the final size).
    template <typename T, int ChunkBits = 16>
    class Chunks
    {
    public:
        std::size_t size() const { return m_size; }
        T& operator[](std::size_t i) { return m_chunks[i >> ChunkBits][i & Mask]; }
        const T& operator[](std::size_t i) const { return m_chunks[i >> ChunkBits][i & Mask]; }
        T& push_back(const T& value)
        {
            if ((m_size & Mask) == 0 && (m_size >> ChunkBits) == m_chunks.size())
                m_chunks.push_back(std::make_unique_for_overwrite<T[]>(Mask + 1));
            T& slot = (*this)[m_size++];
            slot = value;
            return slot;
        }
        void clear()
        {
            std::vector<std::unique_ptr<T[]>>().swap(m_chunks);
            m_size = 0;
        }

    private:
        static constexpr std::size_t Mask = (std::size_t(1) << ChunkBits) - 1;
        std::vector<std::unique_ptr<T[]>> m_chunks;
        std::size_t m_size = 0;
    };

    struct Row
    {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;   // where the row's text starts in its block
        std::uint32_t firstEnd = 0; // index of the first field's end in m_ends
        std::uint32_t count = 0;
    };
    void takePending(Row& row);
    // Where `length` more characters of the row being built go, in the last block; a row
    // that does not fit moves to a new block.
    char16_t* roomFor(std::size_t length);
    void fieldEnds(std::size_t length);

    Chunks<Row, 14> m_rows;
    Chunks<std::uint32_t> m_ends; // each field's end offset within its row's text
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_blockSize = 0; // characters of the last block
    std::size_t m_blockUsed = 0; // of which the stored rows take these
    std::size_t m_pending = 0;   // the row being built follows them: its characters so far
    std::vector<std::uint32_t> m_pendingEnds;
};

} // namespace text
