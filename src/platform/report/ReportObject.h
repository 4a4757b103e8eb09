#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// One object of a layout page. Positions and sizes are in 0.1 mm from the page's printable
// origin (inside the margins); a lines band's children are placed relative to one row of
// the band. Every property is reachable by name so the designer and the file format share
// one list.
class ReportObject
{
public:
    enum class Kind { Text, Line, Rect, Picture, LinesBand };
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    // Positions, sizes and row heights stay within 10 m and a band within 1000 rows a page,
    // so that no file can overflow the arithmetic of preparing and painting.
    static constexpr int kMaxExtent = 100000;
    static constexpr int kMaxRowsPerPage = 1000;

    ReportObject() = default;
    explicit ReportObject(Kind kind, const QString& name = {});

    Kind kind() const { return m_kind; }
    static QString kindName(Kind kind);
    static bool kindFromName(const QString& name, Kind* kind);

    // Names of the properties that this kind has, in file order.
    QStringList propertyNames() const;
    // An invalid QVariant for a name this kind does not have.
    QVariant property(const QString& name) const;
    // False for an unknown name or a value that does not convert; the object is unchanged then.
    bool setProperty(const QString& name, const QVariant& value);

    QString name;
    QRect geometry; // 0.1 mm
    bool visible = true;

    // Text
    QString text;      // literal text with [expression] segments
    bool html = false; // render the evaluated text as HTML
    QString fontFamily;
    double fontSize = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool frame = false; // a border around a text

    // Line, rectangle and text frame
    int lineWidth = 2; // 0.1 mm
    QColor fillColor;  // invalid: no fill

    // Picture
    QImage image;
    bool keepAspect = true;

    // Lines band
    QString dataset = QStringLiteral("frxDBDataset2");
    int rowHeight = 60;   // 0.1 mm
    int rowsPerPage = 0;  // 0: as many as fit in the band's height
    bool fillEmptyRows = false;
    QList<ReportObject> children;

    // Rows one page of the band holds (1 to kMaxRowsPerPage).
    int rowsOnPage() const;

    ReportObject* findChild(const QString& name);

private:
    Kind m_kind = Kind::Text;
};

} // namespace report
