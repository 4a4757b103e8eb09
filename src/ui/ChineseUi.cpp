#include "ChineseUi.h"

#include <QApplication>
#include <QFont>

void InstallChineseFonts()
{
    const QString family = QString::fromLatin1(ChineseFontFamily);
    for (const char16_t* name : {u"宋体", u"SimSun", u"黑体", u"SimHei", u"Tahoma", u"Arial"})
        QFont::insertSubstitution(QString::fromUtf16(name), family);
    QFont font(family);
    font.setPixelSize(12);
    QApplication::setFont(font);
}
