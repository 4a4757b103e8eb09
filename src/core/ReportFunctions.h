#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

// The functions that receipt layouts call by name ([AmtToCN(...)]). Names compare without
// case; an unknown name gives an empty value, never an error.
struct ReportFunction
{
    QString declaration;
    QString category;
    QString description;
    std::function<QVariant(const QVariantList&)> call;
};

void RegisterReportFunction(const QString& name, ReportFunction function);
QVariant CallReportFunction(const QString& name, const QVariantList& params);
bool HasReportFunction(const QString& name);
// Names in registration order, as registered.
QStringList ReportFunctionNames();
std::optional<ReportFunction> FindReportFunction(const QString& name);

// Registers NumToCN, FormatMoney and FormatPrice (and whatever else the core owns); called by the data
// module.
void RegisterCoreReportFunctions();

// One digit column to its capital figure: "0".."9" → 零..玖, "-" → 负, "" → "&#9447;"
// (a circled x in an HTML text); anything else gives "".
QString NumToCN(const QString& text);

// An amount with two decimals, rounded half away from zero (1096 → "1096.00", 2.675 →
// "2.68"), for layouts; a number given as text is read first. NULL or an empty text gives
// "" (空金额 of a zero total stays empty); text that is no number comes back unchanged.
QString FormatMoney(const QVariant& value);

// A unit price as stored, with at least two decimals and no floating-point noise (12.345 →
// "12.345", 12.5 → "12.50", 100 → "100.00", 0.1+0.2 → "0.30"), for layouts; read like
// FormatMoney: NULL or an empty text gives "", text that is no number comes back unchanged.
QString FormatPrice(const QVariant& value);
