#include "ReportPage.h"

namespace report {

QSize ReportPage::pageSize() const
{
    return landscape ? QSize(paperHeight, paperWidth) : QSize(paperWidth, paperHeight);
}

QStringList ReportPage::propertyNames() const
{
    return {QStringLiteral("name"), QStringLiteral("paperWidth"), QStringLiteral("paperHeight"),
            QStringLiteral("orientation"), QStringLiteral("marginLeft"), QStringLiteral("marginTop"),
            QStringLiteral("marginRight"), QStringLiteral("marginBottom"), QStringLiteral("pageCount")};
}

QVariant ReportPage::property(const QString& key) const
{
    if (key == QLatin1String("name")) return name;
    if (key == QLatin1String("paperWidth")) return paperWidth;
    if (key == QLatin1String("paperHeight")) return paperHeight;
    if (key == QLatin1String("orientation"))
        return landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    if (key == QLatin1String("marginLeft")) return marginLeft;
    if (key == QLatin1String("marginTop")) return marginTop;
    if (key == QLatin1String("marginRight")) return marginRight;
    if (key == QLatin1String("marginBottom")) return marginBottom;
    if (key == QLatin1String("pageCount")) return pageCount;
    return {};
}

bool ReportPage::setProperty(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("name")) {
        name = value.toString();
        return true;
    }
    if (key == QLatin1String("orientation")) {
        const QString s = value.toString().trimmed().toLower();
        if (s != QLatin1String("landscape") && s != QLatin1String("portrait"))
            return false;
        landscape = s == QLatin1String("landscape");
        return true;
    }
    bool ok = false;
    const int i = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    // A page of more than 10 m is a broken file, not a receipt.
    const bool size = key == QLatin1String("paperWidth") || key == QLatin1String("paperHeight");
    if (size && (i < 10 || i > 100000))
        return false;
    if (key == QLatin1String("paperWidth")) { paperWidth = i; return true; }
    if (key == QLatin1String("paperHeight")) { paperHeight = i; return true; }
    if (i < 0 || i > 100000)
        return false;
    if (key == QLatin1String("marginLeft")) { marginLeft = i; return true; }
    if (key == QLatin1String("marginTop")) { marginTop = i; return true; }
    if (key == QLatin1String("marginRight")) { marginRight = i; return true; }
    if (key == QLatin1String("marginBottom")) { marginBottom = i; return true; }
    if (key == QLatin1String("pageCount")) {
        if (i < 1 || i > 1000)
            return false;
        pageCount = i;
        return true;
    }
    return false;
}

ReportObject* ReportPage::findObject(const QString& objectName)
{
    for (auto& o : objects) {
        if (o.name.compare(objectName, Qt::CaseInsensitive) == 0)
            return &o;
        if (ReportObject* c = o.findChild(objectName))
            return c;
    }
    return nullptr;
}

const ReportObject* ReportPage::findObject(const QString& objectName) const
{
    return const_cast<ReportPage*>(this)->findObject(objectName);
}

} // namespace report
