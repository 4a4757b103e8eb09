/*
 * Streams one XML entry of a zip archive into a QXmlStreamReader without holding it whole: an
 * EntryDevice inflates it piece by piece, counts the inflated bytes, measures the run since the
 * last '<' and reports progress. When a bound is hit, the device records why and returns -1, so
 * the reader yields Invalid. next() then turns that recorded reason into a SheetError or
 * ReadCancelled. next() also keeps m_depth, the count of open elements, which text() and
 * children() use to find the end of the current element.
 */
#include "ZipXmlPart.h"

#include <algorithm>
#include <cstring>
#include <zip.h>

namespace sheet {

namespace {

const QString SaveAgain = QStringLiteral("请在 Excel 中打开并另存为 .xlsx 后再导入");

} // namespace

// Every refusal is the problem, a full-width comma, then the same advice text; it always throws,
// so no caller continues past it.
void refuseDamagedFile(const QString& what)
{
    throw SheetError(QStringLiteral("%1，%2").arg(what, SaveAgain));
}

ZipXmlPart::EntryDevice::EntryDevice(zip_file_t* file, qint64 maxBytes, qint64 maxRunBytes, qint64 expected,
                                     const ReadProgress& progress)
    : m_file(file), m_maxBytes(maxBytes), m_maxRunBytes(maxRunBytes), m_expected(expected), m_progress(progress)
{
    // Opened once here, so the reader can pull bytes from the device as soon as it is set.
    open(QIODevice::ReadOnly);
}

ZipXmlPart::EntryDevice::~EntryDevice()
{
    // The device owns the zip file handle and closes it even after an early stop.
    zip_fclose(m_file);
}

// m_run carries over between pieces and resets after each '<'. For example, with a limit of 4, the
// piece "ab" leaves m_run at 2; the next piece "cde<x" adds 3, reaching 5, which is over 4, so
// this returns true before the '<' is reached.
bool ZipXmlPart::EntryDevice::runTooLong(const char* data, qint64 size)
{
    const char* const end = data + size;
    for (const char* p = data; p < end;) {
        const auto* lt = static_cast<const char*>(std::memchr(p, '<', std::size_t(end - p)));
        m_run += (lt ? lt : end) - p;
        if (m_run > m_maxRunBytes)
            return true;
        if (!lt)
            break;
        m_run = 0;
        p = lt + 1;
    }
    return false;
}

qint64 ZipXmlPart::EntryDevice::readData(char* data, qint64 maxSize)
{
    // Once stopped, every later read fails too, so reading cannot resume past a bound and stop()
    // keeps the first reason.
    if (m_stop != Stop::None)
        return -1;
    // Checks run in order: a read error wins over size, size over run length, and progress is
    // asked only about a piece that passed every bound.
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (n < 0)
        m_stop = Stop::Damaged;
    else if ((m_inflated += n) > m_maxBytes)
        m_stop = Stop::TooLarge;
    else if (runTooLong(data, n))
        m_stop = Stop::LongRun;
    else if (m_progress && !m_progress(m_inflated, m_expected))
        m_stop = Stop::Cancelled;
    // At the end of the entry zip_fread gives 0, which passes through as the device's end of data.
    return m_stop == Stop::None ? n : -1;
}

bool ZipXmlPart::exists(zip_t* zip, const QString& name)
{
    return zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

ZipXmlPart::ZipXmlPart(zip_t* zip, const QString& name, qint64 maxBytes, const SheetLimits& limits,
                       const ReadProgress& progress)
    : m_limits(limits)
{
    // Matched ignoring case, as in exists().
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        refuseDamagedFile(QStringLiteral("文件缺少工作簿的组成部分，可能已损坏"));
    zip_stat_t stat;
    zip_stat_init(&stat);
    qint64 packed = 0;
    qint64 expected = 0;
    // Archive-declared sizes are capped at maxPartBytes before use, so the product below starts
    // from no more than that cap.
    const auto capped = [&](zip_uint64_t size) { return qint64(std::min<zip_uint64_t>(size, zip_uint64_t(limits.maxPartBytes))); };
    // If stat fails or a size is not marked valid, packed and expected stay 0: the bound falls
    // back to maxBytes and progress receives 0 as the expected total.
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) == 0) {
        if (stat.valid & ZIP_STAT_COMP_SIZE)
            packed = capped(stat.comp_size);
        if (stat.valid & ZIP_STAT_SIZE)
            expected = capped(stat.size);
    }
    // For example, with maxBytes 10 MB, packed 2 MB, a ratio of 100 and maxPartBytes 100 MB: the
    // larger of 10 MB and 200 MB is 200 MB, then capped to 100 MB.
    m_maxBytes = std::min<qint64>(limits.maxPartBytes, std::max<qint64>(maxBytes, packed * limits.maxInflateRatio));
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        refuseDamagedFile(QStringLiteral("文件已损坏，无法解压"));
    // The expected total is capped at the bound, so progress never announces more than the device
    // lets through.
    m_device = std::make_unique<EntryDevice>(file, m_maxBytes, limits.maxRunBytes(), std::min(expected, m_maxBytes), progress);
    m_xml.setDevice(m_device.get());
}

ZipXmlPart::~ZipXmlPart() = default;

void ZipXmlPart::refuseStoppedRead() const
{
    const QString hostile = QStringLiteral("可能已损坏或是恶意构造的文件");
    // Whole megabytes, rounded down, for the messages.
    const qint64 mb = m_maxBytes / (1024 * 1024);
    switch (m_device->stop()) {
    case EntryDevice::Stop::Cancelled:
        throw ReadCancelled();
    case EntryDevice::Stop::LongRun:
        refuseDamagedFile(QStringLiteral("文件中有一段超过 %1 KB 的连续内容，远长于一个单元格能放下的文字，%2")
                              .arg(m_limits.maxRunBytes() / 1024)
                              .arg(hostile));
    // A bound at the absolute cap is reported as an oversized sheet; a lower bound is reported as
    // out of proportion to the packed size.
    case EntryDevice::Stop::TooLarge:
        if (m_maxBytes >= m_limits.maxPartBytes)
            refuseDamagedFile(QStringLiteral("表格内容解压后超过 %1 MB，超出正常工作表的大小，%2").arg(mb).arg(hostile));
        refuseDamagedFile(QStringLiteral("文件解压后超过 %1 MB，远大于其压缩后的大小，%2").arg(mb).arg(hostile));
    case EntryDevice::Stop::Damaged:
        refuseDamagedFile(QStringLiteral("文件已损坏，无法解压"));
    // No recorded reason means the reader itself found malformed XML, so the general damaged-file
    // refusal below applies.
    case EntryDevice::Stop::None:
        break;
    }
    refuseDamagedFile(QStringLiteral("文件内容已损坏"));
}

QXmlStreamReader::TokenType ZipXmlPart::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (token == QXmlStreamReader::Invalid)
        refuseStoppedRead();
    // A part with a document type declaration is refused as soon as the token appears, before
    // reading on.
    if (token == QXmlStreamReader::DTD)
        throw SheetError(QStringLiteral("文件含有文档类型声明，可能是恶意构造的文件，无法导入"));
    // Only start and end tags change the depth, so it always equals the number of open elements.
    if (token == QXmlStreamReader::StartElement)
        ++m_depth;
    else if (token == QXmlStreamReader::EndElement)
        --m_depth;
    return token;
}

void ZipXmlPart::checkTextLength(qint64 length) const
{
    if (length > m_limits.maxTextChars)
        refuseDamagedFile(QStringLiteral("文件中有超过 %1 个字符的文字（一个单元格最多 %1 个字符），可能已损坏")
                              .arg(m_limits.maxTextChars));
}

QString ZipXmlPart::text()
{
    QString out;
    // Loops until the end tag of the current element drops m_depth below its starting value; text
    // inside nested elements is joined in as well.
    const qint64 depth = m_depth;
    while (m_depth >= depth) {
        if (next() == QXmlStreamReader::Characters) {
            // The length is checked before appending, so out never grows past the limit.
            checkTextLength(out.size() + m_xml.text().size());
            out += m_xml.text();
        }
    }
    return out;
}

QString ZipXmlPart::attribute(QLatin1StringView localName) const
{
    // The first attribute whose local name matches is returned, whatever its prefix; a missing
    // attribute gives an empty QString, the same as an empty value.
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName)
            return a.value().toString();
    return QString();
}

} // namespace sheet
