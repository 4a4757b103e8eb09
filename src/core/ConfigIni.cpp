#include "ConfigIni.h"

#include "ProgramState.h"
#include "platform/text/IniFile.h"

namespace {
const QString section = QStringLiteral("Other");
}

QString ConfigIniPath()
{
    return AppPath(QStringLiteral("config.ini"));
}

int ReadConfigInt(const QString& key, int fallback)
{
    text::IniFile ini;
    ini.load(ConfigIniPath());
    return ini.intValue(section, key, fallback);
}

QString ReadConfigText(const QString& key, const QString& fallback)
{
    text::IniFile ini;
    ini.load(ConfigIniPath());
    return ini.value(section, key, fallback);
}

ConfigIni ReadConfigIni()
{
    text::IniFile ini;
    ini.load(ConfigIniPath());
    ConfigIni c;
    c.Autoupdate = ini.intValue(section, QStringLiteral("Autoupdate"), 0);
    c.SM_WebType = ini.intValue(section, QStringLiteral("SM_WebType"), 0);
    return c;
}

bool WriteConfigValue(const QString& key, const QString& value)
{
    text::IniFile ini;
    ini.load(ConfigIniPath());
    ini.setValue(section, key, value);
    return ini.save(ConfigIniPath());
}
