/*
 * Maps a fixed set of family names to one CJK family, registered once per process, and builds
 * report fonts whose pixel size is counted in 0.01 mm units.
 */
#include "ReportFonts.h"

#include <QStringList>
#include <cmath>
#include <mutex>

namespace report {

QString defaultFontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

void installFontSubstitutions()
{
    // call_once keeps the registration to a single run even when several threads reach it at once.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList names = {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("黑体"),
                                   QStringLiteral("SimHei"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                                   QStringLiteral("新宋体"), QStringLiteral("NSimSun")};
        for (const QString& name : names)
            QFont::insertSubstitution(name, defaultFontFamily());
    });
}

QFont reportFont(const QString& family, double pointSize, bool bold, bool italic, bool underline)
{
    installFontSubstitutions();
    QFont font(family.isEmpty() ? defaultFontFamily() : family);
    // Families missing here fall back to the CJK family rather than to a Latin one.
    font.setFamilies({family.isEmpty() ? defaultFontFamily() : family, defaultFontFamily()});
    // One point is 25.4/72 mm, i.e. 2540/72 units of 0.01 mm: 9 pt gives 317.5, rounded to 318,
    // and tiny sizes are held at 1.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 2540.0 / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace report
