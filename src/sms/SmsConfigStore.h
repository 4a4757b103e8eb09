#pragma once

#include <QString>
#include <array>

namespace db { class Connection; }

// The one row of sm_smsconfig as the settings dialog edits it.
struct SmsConfig
{
    int smsconfigid = 1;
    int sendtype = 0;
    int defaulttemplet = 0;
    QString webname;
    QString webpwd;
    std::array<QString, 6> templets;
    QString companyname;
    QString signature;
};

// The first settings row; the defaults (key 1) when the table has none. Errors rise.
SmsConfig ReadSmsConfig(db::Connection& connection);

// Writes the row in one transaction, adding it when it is missing, so a save never
// reports success without storing. False on any database error (nothing changed).
bool SaveSmsConfig(db::Connection& connection, const SmsConfig& config);

// The saved values into the program state (the gateway type is left to the settings load).
void ApplySmsConfigToState(const SmsConfig& config);
