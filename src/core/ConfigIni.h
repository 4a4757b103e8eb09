#pragma once

#include <QString>

// The workstation's settings in config.ini [Other] of the data folder. A missing file, key
// or a value that is not an integer gives the default.
struct ConfigIni
{
    int Autoupdate = 0;
    int SM_WebType = 0;
};

QString ConfigIniPath();
ConfigIni ReadConfigIni();
int ReadConfigInt(const QString& key, int fallback);
QString ReadConfigText(const QString& key, const QString& fallback = {});
// Writes one key of [Other], keeping the rest of the file; false when it cannot be saved.
bool WriteConfigValue(const QString& key, const QString& value);
