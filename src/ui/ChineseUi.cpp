#include "ChineseUi.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallChineseTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void InstallChineseFonts()
{
    const QString family = QString::fromLatin1(ChineseFontFamily);
    for (const char16_t* name : {u"宋体", u"SimSun", u"黑体", u"SimHei", u"Tahoma", u"Arial"})
        QFont::insertSubstitution(QString::fromUtf16(name), family);
    QFont font(family);
    font.setPixelSize(12);
    QApplication::setFont(font);
}
