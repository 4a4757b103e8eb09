#include "ShellAddresses.h"

#include "core/ConfigIni.h"

QString MakerWebSite()
{
    QString site = ReadConfigText(QStringLiteral("WebSite"), QStringLiteral("https://www.lanfan.example")).trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString MakerPage(const QString& path)
{
    return MakerWebSite() + path;
}

QString TimeServerAddress()
{
    return ReadConfigText(QStringLiteral("TimeServer"), QStringLiteral("pool.ntp.org")).trimmed();
}

QString UpdateInfoAddress()
{
    return ReadConfigText(QStringLiteral("UpdateUrl")).trimmed();
}
