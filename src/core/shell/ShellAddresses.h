#pragma once

#include <QString>

// Addresses the shell reaches, from config.ini [Other] so a school can point them elsewhere.

// WebSite: the maker's web site, without a trailing slash.
QString MakerWebSite();
QString MakerPage(const QString& path);
// TimeServer: "host" or "host:port" of the SNTP server.
QString TimeServerAddress();
// UpdateUrl: the update information file; empty means no update check is made.
QString UpdateInfoAddress();
