/*
 * Reads and writes receipt layouts as XML: a versioned root holding Page elements, whose objects
 * carry their properties as attributes, with nested objects only inside a lines band. Parsing goes
 * through a Reader that keeps the first problem and enforces limits on pages, objects and the
 * expanded object count. On any failure the pages are cleared and the message names the XML line.
 * Writing walks the same property lists in order, so a saved file reads back through the same
 * names.
 */
#include "ReportLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

const auto kRoot = QLatin1String("SchoolReceiptLayout");
const int kVersion = 1;
// Far beyond any receipt; keeps a hostile file from eating the memory.
const int kMaxPages = 100;
const int kMaxObjects = 5000;
// Objects one preparation produces before any receipt line flows onto further pages:
// copies times the static objects and the band's (possibly empty) rows.
const qint64 kMaxPreparedObjects = 500000;

struct Reader
{
    QXmlStreamReader xml;
    QString problem;

    // Keeps only the first problem; returning false lets callers write return fail(...).
    bool fail(const QString& what)
    {
        if (problem.isEmpty())
            problem = what;
        return false;
    }

    template <typename T>
    bool readProperties(T& target)
    {
        const auto attributes = xml.attributes();
        for (const auto& a : attributes) {
            const QString key = a.name().toString();
            if (!target.propertyNames().contains(key))
                continue; // written by a newer version: keep what we know
            if (!target.setProperty(key, a.value().toString()))
                return fail(QStringLiteral("属性 %1 的值“%2”无效").arg(key, a.value().toString()));
        }
        return true;
    }

    bool readObject(ReportObject::Kind kind, QList<ReportObject>& into, bool inBand, int& count)
    {
        // count runs across the whole file, not per page, so the limit covers band children too.
        if (++count > kMaxObjects)
            return fail(QStringLiteral("对象过多"));
        ReportObject object(kind);
        if (!readProperties(object))
            return false;
        while (xml.readNextStartElement()) {
            ReportObject::Kind childKind;
            // Child elements are accepted only under a band that sits directly on a page, and
            // never another band, so nesting is at most one level deep.
            if (kind != ReportObject::Kind::LinesBand || inBand
                || !ReportObject::kindFromName(xml.name().toString(), &childKind)
                || childKind == ReportObject::Kind::LinesBand)
                return fail(QStringLiteral("未知的元素 %1").arg(xml.name().toString()));
            if (!readObject(childKind, object.children, true, count))
                return false;
        }
        // readNextStartElement also returns false on a parse error, so the end of the loop does
        // not by itself mean the element closed cleanly.
        if (xml.hasError())
            return false;
        into.append(std::move(object));
        return true;
    }

    bool readPage(QList<ReportPage>& pages, int& count)
    {
        if (pages.size() >= kMaxPages)
            return fail(QStringLiteral("页面过多"));
        ReportPage page;
        if (!readProperties(page))
            return false;
        while (xml.readNextStartElement()) {
            ReportObject::Kind kind;
            if (!ReportObject::kindFromName(xml.name().toString(), &kind))
                return fail(QStringLiteral("未知的元素 %1").arg(xml.name().toString()));
            if (!readObject(kind, page.objects, false, count))
                return false;
        }
        if (xml.hasError())
            return false;
        pages.append(std::move(page));
        return true;
    }
};

// Estimates the objects a preparation yields: per page, each visible non-band object plus the
// visible cells of the first visible band times its rows, all multiplied by the page's count.
// Three static objects and a 4-cell band of 20 rows, printed twice, give (3 + 4 × 20) × 2 = 166.
qint64 preparedObjects(const QList<ReportPage>& pages)
{
    qint64 total = 0;
    for (const auto& page : pages) {
        qint64 perSheet = 0;
        bool bandSeen = false;
        for (const auto& o : page.objects) {
            if (!o.visible)
                continue;
            if (o.kind() != ReportObject::Kind::LinesBand) {
                ++perSheet;
            } else if (!bandSeen) {
                bandSeen = true;
                qint64 cells = 0;
                for (const auto& c : o.children)
                    cells += c.visible ? 1 : 0;
                perSheet += cells * o.rowsOnPage();
            }
        }
        total += perSheet * qMax(1, page.pageCount);
    }
    return total;
}

QString displayName(const QString& fileName)
{
    // Messages show only the file's own name, and nothing for data loaded without one.
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).fileName();
}

bool parse(const QByteArray& data, const QString& fileName, QList<ReportPage>& pages, QString* error)
{
    Reader r;
    r.xml.addData(data);
    bool ours = false;
    // Accepted only if the first element is the root with an integer version of at least 1; a
    // version above kVersion gets its own message instead of the not-ours one.
    if (r.xml.readNextStartElement() && r.xml.name() == kRoot) {
        bool ok = false;
        const int version = r.xml.attributes().value(QLatin1String("version")).toInt(&ok);
        ours = ok && version >= 1;
        if (ours && version > kVersion) {
            if (error)
                *error = QStringLiteral("报表文件“%1”由更新版本的程序保存，无法打开！").arg(displayName(fileName));
            return false;
        }
    }
    if (!ours) {
        if (error)
            *error = QStringLiteral("文件“%1”不是本程序的报表文件，无法打开！").arg(displayName(fileName));
        return false;
    }
    int count = 0;
    bool ok = true;
    while (ok && r.xml.readNextStartElement()) {
        if (r.xml.name() != QLatin1String("Page"))
            ok = r.fail(QStringLiteral("未知的元素 %1").arg(r.xml.name().toString()));
        else
            ok = r.readPage(pages, count);
    }
    if (ok && !r.xml.hasError()) {
        // Anything after the root other than comments means the file was spliced.
        while (!r.xml.atEnd() && !r.xml.hasError())
            r.xml.readNext();
    }
    // A valid root with no Page element is reported as damaged.
    if (ok && !r.xml.hasError() && pages.isEmpty())
        ok = r.fail(QStringLiteral("没有页面"));
    if (ok && !r.xml.hasError() && preparedObjects(pages) > kMaxPreparedObjects)
        ok = r.fail(QStringLiteral("页数或行数过多"));
    if (!ok || r.xml.hasError()) {
        // The line number is where the reader stopped, which for checks made after the loop is the
        // end of the file.
        const QString reason = r.problem.isEmpty() ? r.xml.errorString() : r.problem;
        if (error)
            *error = QStringLiteral("报表文件“%1”已损坏，无法打开！（第 %2 行：%3）")
                         .arg(displayName(fileName))
                         .arg(r.xml.lineNumber())
                         .arg(reason);
        pages.clear();
        return false;
    }
    return true;
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    // Attributes follow propertyNames order and children are written recursively, the shape
    // readObject reads back.
    w.writeStartElement(ReportObject::kindName(o.kind()));
    for (const QString& key : o.propertyNames())
        w.writeAttribute(key, o.property(key).toString());
    for (const auto& c : o.children)
        writeObject(w, c);
    w.writeEndElement();
}

} // namespace

QString missingLayoutMessage()
{
    return QStringLiteral("报表文件不存在或丢失！");
}

bool ReportLayout::load(const QString& fileName, QString* error)
{
    pages.clear();
    QFile file(fileName);
    // A directory, an empty name and an unopenable file all give the same missing-file message.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = missingLayoutMessage();
        return false;
    }
    return parse(file.readAll(), fileName, pages, error);
}

bool ReportLayout::loadFromData(const QByteArray& data, QString* error)
{
    pages.clear();
    return parse(data, QString(), pages, error);
}

QByteArray ReportLayout::toData() const
{
    QByteArray data;
    QXmlStreamWriter w(&data);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    for (const auto& page : pages) {
        w.writeStartElement(QStringLiteral("Page"));
        for (const QString& key : page.propertyNames())
            w.writeAttribute(key, page.property(key).toString());
        for (const auto& o : page.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return data;
}

bool ReportLayout::save(const QString& fileName, QString* error) const
{
    QSaveFile file(fileName);
    // Short-circuits: a failed open or write skips commit, and QSaveFile discards its temporary
    // file when destroyed uncommitted.
    if (!file.open(QIODevice::WriteOnly) || file.write(toData()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("报表文件“%1”保存失败：%2").arg(displayName(fileName), file.errorString());
        return false;
    }
    return true;
}

ReportObject* ReportLayout::findObject(const QString& objectName)
{
    // Pages are searched in order and the first hit wins; the pointer refers into pages and holds
    // only until that list changes.
    for (auto& page : pages)
        if (ReportObject* o = page.findObject(objectName))
            return o;
    return nullptr;
}

void ReportLayout::setCopies(int copies)
{
    // A count of 1 or less leaves each page's own count as it is instead of resetting it.
    if (copies <= 1)
        return;
    for (auto& page : pages)
        page.pageCount = copies;
}

} // namespace report
