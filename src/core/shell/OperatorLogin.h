#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The operator checks of the login and change-password dialogs. Names and passwords are
// always bound as values, so a quote in either works.

struct OperatorRecord
{
    QString name;
    QString type;
    int idleMinutes = 0;
    bool printPreview = false;
    bool defaultPrint = false;
};

struct RememberedLogin
{
    QString name;
    QString password;
};

// Operators who may log in, by name.
QStringList LoginOperatorNames();
RememberedLogin ReadRememberedLogin();
// Admits a matching password, or any password when the stored one is null.
std::optional<OperatorRecord> CheckOperatorLogin(const QString& name, const QString& password);
// Sets the current operator of the program state and IsLoggedIn; tells the windows when
// another operator (name or type) took over.
void ApplyLogin(const OperatorRecord& op);
// Overwrites the remembered row (never inserts); a failure is ignored.
void RememberLogin(bool remember, const QString& name, const QString& password);

bool CheckOldPassword(const QString& name, const QString& oldPassword);
bool SetOperatorPassword(const QString& name, const QString& newPassword);

// The first-run prompt is due: an administrator and an organisation name still holding 岚帆.
bool CompanyPromptDue();
