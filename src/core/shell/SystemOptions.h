#pragma once

#include <QList>
#include <QString>

namespace db { class Connection; }

// One option row of xt_accountset as the system settings dialog edits it.
struct OptionRow
{
    int id = 0;
    QString key;
    QString name;
    QString value;
    QString remark;

    bool isYesNo() const;
};

// The remark that marks a yes/no option (three blanks before the 0).
inline const QString YesNoOptionRemark = QStringLiteral("1---是   0---否");
// accountsetid of rowcnt, the number of lines of the itemised receipt grid.
constexpr int RowCountOptionId = 2;

// The rows with typeflag 0, ordered by remark and key as the dialog lists them.
QList<OptionRow> LoadOptionRows(db::Connection& connection);

// What a row stores for a typed value: a yes/no row 0 or 1 (anything but 0 is 1); rowcnt an
// integer from 1 to 2000 in plain decimal, else 4; every other row the value as typed.
QString NormalizeOptionValue(const OptionRow& row, const QString& typed);

// A double-click on a yes/no value: 0 becomes 1, anything else 0.
QString ToggledYesNoValue(const QString& value);

// Writes the row's normalised value inside the caller's transaction and returns it. Errors
// rise (db::DbError).
QString PostOptionValue(db::Connection& connection, const OptionRow& row, const QString& typed);
