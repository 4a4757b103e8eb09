#include "XlsxWorkbook.h"

#include "CellText.h"
#include "SheetGrid.h"
#include "SheetLimits.h"
#include "ZipXmlPart.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <utility>
#include <zip.h>

namespace sheet {

namespace {

// "BC12" → column 54 (0-based); -1 when the reference has no letters.
int columnOfReference(QStringView ref)
{
    int col = 0;
    int letters = 0;
    for (const QChar ch : ref) {
        const char16_t c = ch.unicode();
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters ? col - 1 : -1;
}

// The kinds of cell by their type attribute "t" ("n" or none: a number).
enum class CellType { Number, Shared, Inline, Boolean, Text, Error, Date };

CellType cellType(QStringView t)
{
    static const std::pair<QLatin1StringView, CellType> types[] = {
        {QLatin1StringView("s"), CellType::Shared},  {QLatin1StringView("inlineStr"), CellType::Inline},
        {QLatin1StringView("b"), CellType::Boolean}, {QLatin1StringView("str"), CellType::Text},
        {QLatin1StringView("e"), CellType::Error},   {QLatin1StringView("d"), CellType::Date}};
    for (const auto& [word, type] : types)
        if (t == word)
            return type;
    return CellType::Number;
}

// What a cell element says of itself: where it stands, its type and its style.
struct CellHead
{
    QStringView ref;
    CellType type = CellType::Number;
    uint style = 0;
};

// A number that the general number form writes as it stands: "0", "-12", "1234.5",
// "-0.25" (no leading or trailing zero, at most 15 significant digits, no exponent, not
// below 0.0001): most number cells of a sheet, read without parsing and formatting.
bool isInGeneralForm(const QString& value)
{
    const auto digit = [&](qsizetype i) { return value.at(i) >= QLatin1Char('0') && value.at(i) <= QLatin1Char('9'); };
    const qsizetype n = value.size();
    const qsizetype start = value.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype i = start;
    while (i < n && digit(i))
        ++i;
    const qsizetype whole = i - start;
    if (whole < 1 || (value.at(start) == QLatin1Char('0') && (whole > 1 || (i == n && start > 0))))
        return false;
    if (i == n)
        return whole <= 15;
    if (value.at(i) != QLatin1Char('.'))
        return false;
    const qsizetype fraction = ++i;
    while (i < n && digit(i))
        ++i;
    if (i != n || i == fraction || value.back() == QLatin1Char('0'))
        return false;
    if (value.at(start) != QLatin1Char('0'))
        return whole + (n - fraction) <= 15;
    qsizetype first = fraction; // the first significant digit below 1
    while (value.at(first) == QLatin1Char('0'))
        ++first;
    return first - fraction < 4 && n - first <= 15;
}

// An attribute flag as the file format writes it ("1", "true", ...).
bool isTrue(const QString& value)
{
    return !value.isEmpty() && QStringLiteral("1tTyY").contains(value.front());
}

// The text of a string item: its <t>, or its rich-text runs joined; phonetic runs skipped.
QString stringItemText(ZipXmlPart& part)
{
    QString out;
    part.children([&](QStringView name) {
        if (name == QLatin1String("t"))
            out += part.text();
        else if (name == QLatin1String("r"))
            part.children([&](QStringView inner) {
                if (inner == QLatin1String("t"))
                    out += part.text();
            });
        part.checkTextLength(out.size());
    });
    return out;
}

// A zip entry name that would climb out of a folder if anyone unpacked it, or that no
// workbook writer produces.
bool isUnsafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return true;
    const QStringList parts = name.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

} // namespace

QString resolvePartPath(const QString& base, const QString& target)
{
    if (target.isEmpty() || target.contains(QLatin1Char('\\')) || target.contains(QLatin1Char(':')))
        return QString();
    const QString full = target.startsWith(QLatin1Char('/')) ? target.mid(1) : base + QLatin1Char('/') + target;
    QStringList parts;
    for (const QString& p : full.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
        } else if (!p.isEmpty() && p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

void XlsxWorkbook::ZipDiscard::operator()(zip_t* zip) const
{
    zip_discard(zip);
}

XlsxWorkbook::XlsxWorkbook(const QString& path, const ReadProgress& progress, const SheetLimits& limits)
    : m_limits(limits)
{
    int error = 0;
    m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    if (!m_zip)
        refuseDamagedFile(QStringLiteral("文件不完整或已损坏（错误 %1）").arg(error));
    checkEntryNames();
    readWorkbook(progress);
    readSharedStrings(progress);
    readStyles(progress);
}

XlsxWorkbook::~XlsxWorkbook() = default;

void XlsxWorkbook::checkEntryNames()
{
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    if (count < 0 || count > m_limits.maxZipEntries)
        refuseDamagedFile(QStringLiteral("文件的组成部分超过 %1 个，不像正常的 Excel 文件").arg(m_limits.maxZipEntries));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name || isUnsafeEntryName(QString::fromUtf8(name)))
            throw SheetError(QStringLiteral("文件中有不安全的文件名，可能是恶意构造的文件，无法导入"));
    }
}

void XlsxWorkbook::readWorkbook(const ReadProgress& progress)
{
    QHash<QString, QString> targets;
    ZipXmlPart rels(m_zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), m_limits.maxOtherPartBytes, m_limits, progress);
    rels.document([&](QStringView) {
        rels.children([&](QStringView name) {
            if (name == QLatin1String("Relationship")
                && rels.attribute(QLatin1StringView("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) != 0)
                targets.insert(rels.attribute(QLatin1StringView("Id")), rels.attribute(QLatin1StringView("Target")));
        });
    });

    ZipXmlPart book(m_zip.get(), QStringLiteral("xl/workbook.xml"), m_limits.maxOtherPartBytes, m_limits, progress);
    book.document([&](QStringView) {
        book.children([&](QStringView name) {
            if (name == QLatin1String("workbookPr")) {
                m_date1904 = isTrue(book.attribute(QLatin1StringView("date1904")));
            } else if (name == QLatin1String("sheets")) {
                book.children([&](QStringView item) {
                    if (item != QLatin1String("sheet"))
                        return;
                    const QString sheetName = book.attribute(QLatin1StringView("name"));
                    const QString target = targets.value(book.attribute(QLatin1StringView("id")));
                    if (sheetName.isEmpty() || target.isEmpty() || m_sheetParts.contains(sheetName))
                        return;
                    const QString part = resolvePartPath(QStringLiteral("xl"), target);
                    if (part.isEmpty())
                        throw SheetError(QStringLiteral("工作表 %1 指向压缩包之外，可能是恶意构造的文件，无法导入").arg(sheetName));
                    m_names << sheetName;
                    m_sheetParts.insert(sheetName, part);
                });
            }
        });
    });
}

void XlsxWorkbook::readSharedStrings(const ReadProgress& progress)
{
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    if (!ZipXmlPart::exists(m_zip.get(), name))
        return;
    ZipXmlPart part(m_zip.get(), name, m_limits.maxSharedStringsBytes, m_limits, progress);
    qint64 sharedChars = 0;
    part.document([&](QStringView) {
        part.children([&](QStringView item) {
            if (item != QLatin1String("si"))
                return;
            if (m_sharedStrings.rowCount() >= m_limits.maxSharedStrings())
                throw SheetError(QStringLiteral("表格中的文字超过 %1 条（共享字符串超过 %1 个），请分成几个文件导入")
                                     .arg(m_limits.maxSharedStrings()));
            const QString text = stringItemText(part);
            sharedChars += text.size();
            if (sharedChars > m_limits.maxKeptChars)
                refuseTooMuchText(m_limits.maxKeptChars);
            m_sharedStrings.addField(text);
            m_sharedStrings.endRow();
        });
    });
}

void XlsxWorkbook::readStyles(const ReadProgress& progress)
{
    const QString name = QStringLiteral("xl/styles.xml");
    if (!ZipXmlPart::exists(m_zip.get(), name))
        return;
    ZipXmlPart part(m_zip.get(), name, m_limits.maxOtherPartBytes, m_limits, progress);
    QHash<int, bool> customDates;
    std::vector<int> formats; // number format of each cell style, in order
    part.document([&](QStringView) {
        part.children([&](QStringView section) {
            if (section == QLatin1String("numFmts")) {
                part.children([&](QStringView item) {
                    if (item == QLatin1String("numFmt"))
                        customDates.insert(part.attribute(QLatin1StringView("numFmtId")).toInt(),
                                           isDateFormatCode(part.attribute(QLatin1StringView("formatCode"))));
                });
            } else if (section == QLatin1String("cellXfs")) {
                part.children([&](QStringView item) {
                    if (item != QLatin1String("xf"))
                        return;
                    if (qint64(formats.size()) >= m_limits.maxStyles)
                        refuseDamagedFile(QStringLiteral("单元格样式超过 %1 个，文件可能已损坏").arg(m_limits.maxStyles));
                    formats.push_back(part.attribute(QLatin1StringView("numFmtId")).toInt());
                });
            }
        });
    });
    for (const int id : formats)
        m_dateStyles.push_back(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
}

SheetTable XlsxWorkbook::readSheet(const QString& name, const ReadProgress& progress)
{
    if (!m_sheetParts.contains(name))
        throw SheetError(QStringLiteral("没有工作表 %1").arg(name));
    ZipXmlPart part(m_zip.get(), m_sheetParts.value(name), m_limits.maxWorksheetBytes, m_limits, progress);
    SheetGrid grid(m_limits);
    int nextRow = 0;

    const auto readCell = [&](int r, int col, CellType type, uint style) {
        QString value;
        QString inlineText;
        part.children([&](QStringView item) {
            if (item == QLatin1String("v"))
                value = part.text();
            else if (item == QLatin1String("is"))
                inlineText = stringItemText(part);
        });
        QString cell;
        switch (type) {
        case CellType::Shared: {
            bool ok = false;
            const qsizetype index = value.trimmed().toLongLong(&ok);
            if (!ok || index < 0 || index >= m_sharedStrings.rowCount())
                refuseDamagedFile(QStringLiteral("工作表 %1 引用了不存在的共享字符串（%2），文件可能已损坏").arg(name, value.left(20)));
            grid.setCell(r, col, m_sharedStrings.field(int(index), 0));
            return;
        }
        case CellType::Inline:
            cell = inlineText;
            break;
        case CellType::Boolean:
            cell = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case CellType::Text:
        case CellType::Error:
            cell = value;
            break;
        case CellType::Date:
            cell = value;
            cell.replace(QLatin1Char('T'), QLatin1Char(' '));
            break;
        case CellType::Number:
            if (value.isEmpty())
                break;
            const bool dateStyle = style < m_dateStyles.size() && m_dateStyles[style];
            const auto number = !dateStyle && isInGeneralForm(value) ? std::nullopt : text::parseNumber(value);
            if (!number)
                cell = value;
            else if (dateStyle)
                cell = serialDateText(*number, m_date1904);
            else
                cell = text::generalNumber(*number);
            break;
        }
        grid.setCell(r, col, cell);
    };

    const auto readRow = [&]() {
        const QString rowRef = part.attribute(QLatin1StringView("r"));
        int r = nextRow;
        if (!rowRef.isEmpty()) {
            bool ok = false;
            r = rowRef.toInt(&ok) - 1;
            if (!ok)
                r = -1;
        }
        if (r < 0 || r >= limits::MaxSheetRows || r < nextRow)
            refuseDamagedFile(QStringLiteral("工作表 %1 的行号无效，文件可能已损坏").arg(name));
        nextRow = r + 1;
        int nextColumn = 0;
        part.children([&](QStringView item) {
            if (item != QLatin1String("c"))
                return;
            // One look at the attributes, taken in before the part reads on.
            const QXmlStreamAttributes attributes = part.attributes();
            CellHead head;
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView attribute = a.name();
                if (attribute == QLatin1String("r"))
                    head.ref = a.value();
                else if (attribute == QLatin1String("t"))
                    head.type = cellType(a.value());
                else if (attribute == QLatin1String("s"))
                    head.style = a.value().toUInt();
            }
            const int col = head.ref.isEmpty() ? nextColumn : columnOfReference(head.ref);
            if (col < 0 || col >= limits::MaxSheetColumns)
                refuseDamagedFile(QStringLiteral("工作表 %1 的单元格位置无效，文件可能已损坏").arg(name));
            nextColumn = col + 1;
            if (grid.keeps(r, col))
                readCell(r, col, head.type, head.style);
        });
    };

    part.document([&](QStringView) {
        part.children([&](QStringView section) {
            if (section == QLatin1String("sheetData"))
                part.children([&](QStringView item) {
                    if (item == QLatin1String("row"))
                        readRow();
                });
        });
    });
    SheetTable table = grid.table();
    table.date1904 = m_date1904;
    return table;
}

} // namespace sheet
