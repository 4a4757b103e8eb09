#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// One numbering rule of xt_billconfig as the "编号配置" tab edits it.
struct NumberingRule
{
    int id = 0;
    QString billType;
    QString billMark;
    QString codeType;
    QString separator;
    QString startNo;
    QString example;
    bool dateSeparator = false;
    bool perDaySequence = false; // notype

    bool operator==(const NumberingRule&) const = default;
};

inline const QStringList NumberingCodeTypes = {QStringLiteral("年"), QStringLiteral("年月"),
                                               QStringLiteral("月年"), QStringLiteral("年月日"),
                                               QStringLiteral("月日年"), QStringLiteral("自定义")};
inline const QStringList NumberingStartNumbers = {QStringLiteral("01"),     QStringLiteral("001"),
                                                  QStringLiteral("0001"),   QStringLiteral("00001"),
                                                  QStringLiteral("000001"), QStringLiteral("0000001"),
                                                  QStringLiteral("00000001")};
inline const QStringList NumberingSeparators = {QString(), QStringLiteral("-"), QStringLiteral(".")};

// Widths of the columns, which limit what can be typed.
constexpr int NumberingMarkWidth = 8;
constexpr int NumberingSeparatorWidth = 1;

QList<NumberingRule> LoadNumberingRules(db::Connection& connection);

// Puts a rule right instead of refusing it: an unknown date pattern becomes "自定义", an
// unknown sequence template "0001"; mark and separator are cut to their column widths.
void NormalizeNumberingRule(NumberingRule& rule);

// The first code the rule gives on that day: the same form NextBillCode makes, with the
// sequence number 1.
QString NumberingPreview(const NumberingRule& rule, const QDate& day);

// Normalises the rule, recomputes its example for the day and writes it inside the caller's
// transaction. tablename is never written. Errors rise (db::DbError).
void PostNumberingRule(db::Connection& connection, NumberingRule& rule, const QDate& day);
