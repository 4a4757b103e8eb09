#include "SheetReply.h"

#include "Workbook.h"

#include <QtEndian>

namespace sheet::reply {

namespace {

const QByteArray Magic = QByteArrayLiteral("SRSHEET1");
constexpr char NamesKind = 'N';
constexpr char TableKind = 'T';
constexpr char RefusalKind = 'E';

class Writer
{
public:
    explicit Writer(char kind) : m_data(Magic) { m_data.append(kind); }
    void count(quint32 n)
    {
        char bytes[4];
        qToLittleEndian(n, bytes);
        m_data.append(bytes, 4);
    }
    void text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        count(quint32(utf8.size()));
        m_data.append(utf8);
    }
    void texts(const QStringList& list)
    {
        count(quint32(list.size()));
        for (const QString& s : list)
            text(s);
    }
    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

class Reader
{
public:
    // A reply of the kind expected; a refusal throws the reader's reason.
    Reader(const QByteArray& data, char kind) : m_data(data)
    {
        if (!m_data.startsWith(Magic) || m_data.size() < Magic.size() + 1)
            damaged();
        const char replied = m_data.at(Magic.size());
        m_pos = Magic.size() + 1;
        if (replied == RefusalKind)
            throw SheetError(text());
        if (replied != kind)
            damaged();
    }
    quint32 count()
    {
        if (m_data.size() - m_pos < 4)
            damaged();
        const quint32 n = qFromLittleEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return n;
    }
    // A count of items that each take at least four bytes of what is left.
    quint32 itemCount()
    {
        const quint32 n = count();
        if (qint64(n) * 4 > m_data.size() - m_pos)
            damaged();
        return n;
    }
    QString text()
    {
        const quint32 n = count();
        if (qint64(n) > m_data.size() - m_pos)
            damaged();
        const QString s = QString::fromUtf8(m_data.constData() + m_pos, qsizetype(n));
        m_pos += n;
        return s;
    }
    QStringList texts()
    {
        const quint32 n = itemCount();
        QStringList list;
        list.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            list << text();
        return list;
    }
    void expectEnd() const
    {
        if (m_pos != m_data.size())
            damaged();
    }
    [[noreturn]] static void damaged() { throw SheetError(QStringLiteral("读取程序的结果已损坏")); }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray encodeSheetNames(const QStringList& names)
{
    Writer w(NamesKind);
    w.texts(names);
    return w.data();
}

QByteArray encodeTable(const SheetTable& table)
{
    Writer w(TableKind);
    w.count(table.date1904 ? 1 : 0);
    w.texts(table.columns);
    w.count(quint32(table.rows.size()));
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        w.texts(table.rows[r]);
    return w.data();
}

QByteArray encodeRefusal(const QString& reason)
{
    Writer w(RefusalKind);
    w.text(reason);
    return w.data();
}

QStringList decodeSheetNames(const QByteArray& data)
{
    Reader r(data, NamesKind);
    QStringList names = r.texts();
    r.expectEnd();
    return names;
}

SheetTable decodeTable(const QByteArray& data)
{
    Reader r(data, TableKind);
    SheetTable table;
    table.date1904 = r.count() != 0;
    table.columns = r.texts();
    const quint32 rows = r.itemCount();
    for (quint32 i = 0; i < rows; ++i) {
        const QStringList row = r.texts();
        if (row.size() != table.columns.size())
            Reader::damaged();
        table.rows.push_back(row);
    }
    r.expectEnd();
    return table;
}

} // namespace sheet::reply
