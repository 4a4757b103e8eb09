/*
 * Gives each layout object one name-keyed property table: propertyNames lists the common geometry
 * and visibility properties followed by those of the object's kind, property turns fields into
 * file values, and setProperty parses them back with range checks. Colours are written as hex text
 * and images as Base64 PNG. The parsers accept those texts as well as the matching typed QVariant,
 * so the file format and in-process callers share one path. Kind names are found by position in a
 * fixed table that follows the Kind enum.
 */
#include "ReportObject.h"

#include <QBuffer>

namespace report {

namespace {

// Indexed by the Kind value, so the order must match the enum; kindFromName's loop bound of 5 is
// the same count.
const char* const kKindNames[] = {"Text", "Line", "Rect", "Picture", "LinesBand"};

QString hAlignName(ReportObject::HAlign a)
{
    switch (a) {
    case ReportObject::HAlign::Center: return QStringLiteral("center");
    case ReportObject::HAlign::Right: return QStringLiteral("right");
    // Anything not Center or Right is written as left.
    default: return QStringLiteral("left");
    }
}

QString vAlignName(ReportObject::VAlign a)
{
    switch (a) {
    case ReportObject::VAlign::Center: return QStringLiteral("center");
    case ReportObject::VAlign::Bottom: return QStringLiteral("bottom");
    default: return QStringLiteral("top");
    }
}

bool toInt(const QVariant& v, int* out, int min, int max)
{
    bool ok = false;
    // Trims before parsing; bounds are inclusive, and out is untouched on failure, so the field
    // keeps its old value.
    const int i = v.toString().trimmed().toInt(&ok);
    if (!ok || i < min || i > max)
        return false;
    *out = i;
    return true;
}

bool toBool(const QVariant& v, bool* out)
{
    // A typed bool passes straight through; text must be true, false, 1 or 0 in any letter case
    // after trimming.
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (s == QLatin1String("false") || s == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

bool toColor(const QVariant& v, QColor* out, bool allowNone)
{
    if (v.typeId() == QMetaType::QColor) {
        *out = v.value<QColor>();
        return true;
    }
    const QString s = v.toString().trimmed();
    // Empty text means no colour only where allowNone is set, which is the fill colour; for color
    // it is rejected.
    if (s.isEmpty() && allowNone) {
        *out = QColor();
        return true;
    }
    // fromString accepts forms such as #rrggbb, #aarrggbb and named colours.
    QColor c = QColor::fromString(s);
    if (!c.isValid())
        return false;
    *out = c;
    return true;
}

QString colorText(const QColor& c)
{
    // Opaque colours become #rrggbb and translucent ones #aarrggbb; an invalid colour becomes
    // empty text, which toColor reads back as no fill.
    return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString();
}

QString imageText(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the pixels lossless, and Base64 lets them sit in an XML attribute; setProperty
    // decodes the same form.
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

ReportObject::ReportObject(Kind kind, const QString& objectName)
    : name(objectName), m_kind(kind)
{
    // Default sizes in 0.1 mm: a band of 180 × 60 mm holds 10 rows of the default 6 mm row height;
    // other objects start at 30 × 6 mm.
    if (kind == Kind::LinesBand)
        geometry = QRect(0, 0, 1800, 600);
    else
        geometry = QRect(0, 0, 300, 60);
}

QString ReportObject::kindName(Kind kind)
{
    return QString::fromLatin1(kKindNames[int(kind)]);
}

bool ReportObject::kindFromName(const QString& text, Kind* kind)
{
    for (int i = 0; i < 5; ++i) {
        // Exact, case-sensitive match; kind is written only on success.
        if (text == QLatin1String(kKindNames[i])) {
            *kind = Kind(i);
            return true;
        }
    }
    return false;
}

QStringList ReportObject::propertyNames() const
{
    // The common six come first, so every kind writes them in the same order before its own
    // properties.
    QStringList names = {QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("top"),
                         QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("visible")};
    switch (m_kind) {
    case Kind::Text:
        names << QStringLiteral("text") << QStringLiteral("html") << QStringLiteral("fontFamily")
              << QStringLiteral("fontSize") << QStringLiteral("bold") << QStringLiteral("italic")
              << QStringLiteral("underline") << QStringLiteral("color") << QStringLiteral("hAlign")
              << QStringLiteral("vAlign") << QStringLiteral("wordWrap") << QStringLiteral("frame")
              << QStringLiteral("lineWidth") << QStringLiteral("fillColor");
        break;
    case Kind::Line:
        names << QStringLiteral("lineWidth") << QStringLiteral("color");
        break;
    case Kind::Rect:
        names << QStringLiteral("lineWidth") << QStringLiteral("color") << QStringLiteral("fillColor");
        break;
    case Kind::Picture:
        names << QStringLiteral("image") << QStringLiteral("keepAspect");
        break;
    case Kind::LinesBand:
        names << QStringLiteral("dataset") << QStringLiteral("rowHeight") << QStringLiteral("rowsPerPage")
              << QStringLiteral("fillEmptyRows");
        break;
    }
    return names;
}

QVariant ReportObject::property(const QString& key) const
{
    // A field outside this kind's list gives an invalid QVariant even though every object holds
    // all fields.
    if (!propertyNames().contains(key))
        return {};
    if (key == QLatin1String("name")) return name;
    if (key == QLatin1String("left")) return geometry.x();
    if (key == QLatin1String("top")) return geometry.y();
    if (key == QLatin1String("width")) return geometry.width();
    if (key == QLatin1String("height")) return geometry.height();
    if (key == QLatin1String("visible")) return visible;
    if (key == QLatin1String("text")) return text;
    if (key == QLatin1String("html")) return html;
    if (key == QLatin1String("fontFamily")) return fontFamily;
    if (key == QLatin1String("fontSize")) return fontSize;
    if (key == QLatin1String("bold")) return bold;
    if (key == QLatin1String("italic")) return italic;
    if (key == QLatin1String("underline")) return underline;
    if (key == QLatin1String("color")) return colorText(color);
    if (key == QLatin1String("hAlign")) return hAlignName(hAlign);
    if (key == QLatin1String("vAlign")) return vAlignName(vAlign);
    if (key == QLatin1String("wordWrap")) return wordWrap;
    if (key == QLatin1String("frame")) return frame;
    if (key == QLatin1String("lineWidth")) return lineWidth;
    if (key == QLatin1String("fillColor")) return colorText(fillColor);
    if (key == QLatin1String("image")) return imageText(image);
    if (key == QLatin1String("keepAspect")) return keepAspect;
    if (key == QLatin1String("dataset")) return dataset;
    if (key == QLatin1String("rowHeight")) return rowHeight;
    if (key == QLatin1String("rowsPerPage")) return rowsPerPage;
    if (key == QLatin1String("fillEmptyRows")) return fillEmptyRows;
    return {};
}

bool ReportObject::setProperty(const QString& key, const QVariant& value)
{
    // The same list gates writes, so a file can only set properties belonging to the object's
    // kind.
    if (!propertyNames().contains(key))
        return false;
    int i = 0;
    bool b = false;
    if (key == QLatin1String("name")) { name = value.toString(); return true; }
    // moveLeft and moveTop keep the size, and setWidth and setHeight keep the position, so
    // attributes may come in any order.
    if (key == QLatin1String("left")) { if (!toInt(value, &i, -kMaxExtent, kMaxExtent)) return false; geometry.moveLeft(i); return true; }
    if (key == QLatin1String("top")) { if (!toInt(value, &i, -kMaxExtent, kMaxExtent)) return false; geometry.moveTop(i); return true; }
    if (key == QLatin1String("width")) { if (!toInt(value, &i, 0, kMaxExtent)) return false; geometry.setWidth(i); return true; }
    if (key == QLatin1String("height")) { if (!toInt(value, &i, 0, kMaxExtent)) return false; geometry.setHeight(i); return true; }
    if (key == QLatin1String("visible")) { if (!toBool(value, &b)) return false; visible = b; return true; }
    if (key == QLatin1String("text")) { text = value.toString(); return true; }
    if (key == QLatin1String("html")) { if (!toBool(value, &b)) return false; html = b; return true; }
    if (key == QLatin1String("fontFamily")) { fontFamily = value.toString(); return true; }
    if (key == QLatin1String("fontSize")) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        // The negated form also rejects NaN, which fails every comparison; zero, negative and
        // above-500 sizes are refused too.
        if (!ok || !(d > 0 && d <= 500)) return false;
        fontSize = d;
        return true;
    }
    if (key == QLatin1String("bold")) { if (!toBool(value, &b)) return false; bold = b; return true; }
    if (key == QLatin1String("italic")) { if (!toBool(value, &b)) return false; italic = b; return true; }
    if (key == QLatin1String("underline")) { if (!toBool(value, &b)) return false; underline = b; return true; }
    // toColor writes the field only when it returns true, so a bad value leaves the colour as it
    // was.
    if (key == QLatin1String("color")) return toColor(value, &color, false);
    if (key == QLatin1String("fillColor")) return toColor(value, &fillColor, true);
    if (key == QLatin1String("hAlign")) {
        const QString s = value.toString().trimmed().toLower();
        if (s == QLatin1String("left")) hAlign = HAlign::Left;
        else if (s == QLatin1String("center")) hAlign = HAlign::Center;
        else if (s == QLatin1String("right")) hAlign = HAlign::Right;
        else return false;
        return true;
    }
    if (key == QLatin1String("vAlign")) {
        const QString s = value.toString().trimmed().toLower();
        if (s == QLatin1String("top")) vAlign = VAlign::Top;
        else if (s == QLatin1String("center")) vAlign = VAlign::Center;
        else if (s == QLatin1String("bottom")) vAlign = VAlign::Bottom;
        else return false;
        return true;
    }
    if (key == QLatin1String("wordWrap")) { if (!toBool(value, &b)) return false; wordWrap = b; return true; }
    if (key == QLatin1String("frame")) { if (!toBool(value, &b)) return false; frame = b; return true; }
    if (key == QLatin1String("lineWidth")) { if (!toInt(value, &i, 0, kMaxExtent)) return false; lineWidth = i; return true; }
    if (key == QLatin1String("image")) {
        // A typed QImage is stored as given; text is Base64 PNG as imageText writes it, and empty
        // text clears the picture.
        if (value.typeId() == QMetaType::QImage) { image = value.value<QImage>(); return true; }
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) { image = QImage(); return true; }
        QImage decoded;
        if (!decoded.loadFromData(QByteArray::fromBase64(s.toLatin1()), "PNG"))
            return false;
        image = decoded;
        return true;
    }
    if (key == QLatin1String("keepAspect")) { if (!toBool(value, &b)) return false; keepAspect = b; return true; }
    if (key == QLatin1String("dataset")) { dataset = value.toString(); return true; }
    if (key == QLatin1String("rowHeight")) { if (!toInt(value, &i, 1, kMaxExtent)) return false; rowHeight = i; return true; }
    // rowsPerPage 0 is allowed and means the rows are derived from the band height.
    if (key == QLatin1String("rowsPerPage")) { if (!toInt(value, &i, 0, kMaxRowsPerPage)) return false; rowsPerPage = i; return true; }
    if (key == QLatin1String("fillEmptyRows")) { if (!toBool(value, &b)) return false; fillEmptyRows = b; return true; }
    return false;
}

int ReportObject::rowsOnPage() const
{
    // With rowsPerPage 0, rows are the band height over the row height, rounded down: 600 / 60
    // gives 10, and a band lower than one row gives 0, which the bound raises to 1.
    const int rows = rowsPerPage > 0 ? rowsPerPage : geometry.height() / qMax(1, rowHeight);
    return qBound(1, rows, kMaxRowsPerPage);
}

ReportObject* ReportObject::findChild(const QString& childName)
{
    // Looks only at direct children, ignoring letter case, and returns the first match; the
    // pointer holds until children changes.
    for (auto& c : children)
        if (c.name.compare(childName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace report
