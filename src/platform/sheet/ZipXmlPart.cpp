#include "ZipXmlPart.h"

#include "SheetLimits.h"
#include "Workbook.h"

#include <algorithm>
#include <zip.h>

namespace sheet {

namespace {

const QString SaveAgain = QStringLiteral("请在 Excel 中打开并另存为 .xlsx 后再导入");

} // namespace

void refuseDamagedFile(const QString& what)
{
    throw SheetError(QStringLiteral("%1，%2").arg(what, SaveAgain));
}

void checkTextLength(qint64 length)
{
    if (length > limits::MaxTextChars)
        refuseDamagedFile(QStringLiteral("文件中有超过 %1 个字符的文字（一个单元格最多 %1 个字符），可能已损坏")
                              .arg(limits::MaxTextChars));
}

ZipXmlPart::EntryDevice::EntryDevice(zip_file_t* file, qint64 maxBytes) : m_file(file), m_maxBytes(maxBytes)
{
    open(QIODevice::ReadOnly);
}

ZipXmlPart::EntryDevice::~EntryDevice()
{
    zip_fclose(m_file);
}

qint64 ZipXmlPart::EntryDevice::readData(char* data, qint64 maxSize)
{
    if (m_damaged || m_tooLarge)
        return -1;
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (n < 0) {
        m_damaged = true;
        return -1;
    }
    m_inflated += n;
    if (m_inflated > m_maxBytes) {
        m_tooLarge = true;
        return -1;
    }
    return n;
}

bool ZipXmlPart::exists(zip_t* zip, const QString& name)
{
    return zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

ZipXmlPart::ZipXmlPart(zip_t* zip, const QString& name, qint64 maxBytes)
{
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        refuseDamagedFile(QStringLiteral("文件缺少工作簿的组成部分，可能已损坏"));
    zip_stat_t stat;
    zip_stat_init(&stat);
    qint64 packed = 0;
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) == 0) {
        if (stat.valid & ZIP_STAT_COMP_SIZE)
            packed = qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(limits::MaxPartBytes)));
        if (stat.valid & ZIP_STAT_SIZE)
            m_expected = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(limits::MaxPartBytes)));
    }
    m_maxBytes = std::min<qint64>(limits::MaxPartBytes, std::max<qint64>(maxBytes, packed * limits::MaxInflateRatio));
    m_expected = std::min(m_expected, m_maxBytes);
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        refuseDamagedFile(QStringLiteral("文件已损坏，无法解压"));
    m_device = std::make_unique<EntryDevice>(file, m_maxBytes);
    m_xml.setDevice(m_device.get());
}

ZipXmlPart::~ZipXmlPart() = default;

QXmlStreamReader::TokenType ZipXmlPart::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (token == QXmlStreamReader::Invalid) {
        const qint64 mb = m_maxBytes / (1024 * 1024);
        if (m_device->tooLarge() && m_maxBytes >= limits::MaxPartBytes)
            throw SheetError(QStringLiteral("表格内容解压后超过 %1 MB，请分成几个文件导入").arg(mb));
        if (m_device->tooLarge())
            throw SheetError(QStringLiteral("文件解压后超过 %1 MB，远大于其压缩后的大小，可能已损坏或是恶意构造的文件，%2")
                                 .arg(mb)
                                 .arg(SaveAgain));
        if (m_device->damaged())
            refuseDamagedFile(QStringLiteral("文件已损坏，无法解压"));
        refuseDamagedFile(QStringLiteral("文件内容已损坏"));
    }
    if (token == QXmlStreamReader::DTD)
        throw SheetError(QStringLiteral("文件含有文档类型声明，可能是恶意构造的文件，无法导入"));
    if (token == QXmlStreamReader::StartElement)
        ++m_depth;
    else if (token == QXmlStreamReader::EndElement)
        --m_depth;
    return token;
}

QString ZipXmlPart::text()
{
    QString out;
    const qint64 depth = m_depth;
    while (m_depth >= depth) {
        if (next() == QXmlStreamReader::Characters) {
            checkTextLength(out.size() + m_xml.text().size());
            out += m_xml.text();
        }
    }
    return out;
}

QString ZipXmlPart::attribute(QLatin1StringView localName) const
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName)
            return a.value().toString();
    return QString();
}

} // namespace sheet
