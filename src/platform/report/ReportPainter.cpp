#include "ReportPainter.h"

#include "ReportFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace report {

namespace {

// Painting works in 0.01 mm so that font sizes keep their precision.
QRectF units(const QRect& r)
{
    return QRectF(r.x() * 10.0, r.y() * 10.0, r.width() * 10.0, r.height() * 10.0);
}

QPen pen(const ReportObject& o)
{
    QPen p(o.color);
    p.setWidthF(o.lineWidth * 10.0);
    return p;
}

void paintText(QPainter& painter, const ReportObject& o)
{
    const QRectF rect = units(o.geometry);
    if (o.fillColor.isValid())
        painter.fillRect(rect, o.fillColor);
    const QFont font = reportFont(o.fontFamily, o.fontSize, o.bold, o.italic, o.underline);
    Qt::Alignment h = o.hAlign == ReportObject::HAlign::Center ? Qt::AlignHCenter
        : o.hAlign == ReportObject::HAlign::Right              ? Qt::AlignRight
                                                               : Qt::AlignLeft;
    Qt::Alignment v = o.vAlign == ReportObject::VAlign::Center ? Qt::AlignVCenter
        : o.vAlign == ReportObject::VAlign::Bottom             ? Qt::AlignBottom
                                                               : Qt::AlignTop;
    painter.save();
    painter.setClipRect(rect.adjusted(-5, -5, 5, 5));
    if (o.html) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        QTextOption option(h);
        option.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(o.color.name()));
        doc.setHtml(o.text);
        doc.setTextWidth(rect.width());
        const double height = doc.size().height();
        double top = rect.top();
        if (v == Qt::AlignVCenter)
            top += (rect.height() - height) / 2;
        else if (v == Qt::AlignBottom)
            top += rect.height() - height;
        painter.translate(rect.left(), top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, o.color);
        doc.documentLayout()->draw(&painter, context);
    } else {
        painter.setFont(font);
        painter.setPen(o.color);
        painter.drawText(rect, int(h | v) | (o.wordWrap ? Qt::TextWordWrap : 0), o.text);
    }
    painter.restore();
    if (o.frame && o.lineWidth > 0) {
        painter.setPen(pen(o));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
}

void paintPicture(QPainter& painter, const ReportObject& o)
{
    if (o.image.isNull())
        return;
    QRectF target = units(o.geometry);
    if (o.keepAspect) {
        QSizeF size = QSizeF(o.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    painter.drawImage(target, o.image);
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(dotsPerMm / 100.0, dotsPerMm / 100.0);
    for (const auto& o : page.items) {
        switch (o.kind()) {
        case ReportObject::Kind::Text:
            paintText(painter, o);
            break;
        case ReportObject::Kind::Line: {
            if (o.lineWidth <= 0)
                break;
            painter.setPen(pen(o));
            const QRectF r = units(o.geometry);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ReportObject::Kind::Rect: {
            const QRectF r = units(o.geometry);
            if (o.fillColor.isValid())
                painter.fillRect(r, o.fillColor);
            if (o.lineWidth > 0) {
                painter.setPen(pen(o));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case ReportObject::Kind::Picture:
            paintPicture(painter, o);
            break;
        case ReportObject::Kind::LinesBand:
            break;
        }
    }
    painter.restore();
}

} // namespace report
