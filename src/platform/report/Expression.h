#pragma once

#include "ReportDataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace report {

// What an expression can see while one object is evaluated.
struct EvalContext
{
    const QList<ReportDataset>* datasets = nullptr;
    // Inside a lines band: the band's dataset and the row (-1 for an empty filler row).
    QString bandDataset;
    int bandRow = -1;
    int page = 1;
    int totalPages = 1;
    QDate date;
};

// One expression: dataset fields (frxDBDataset1."字段" or <frxDBDataset1."字段">), string
// and number literals, +, function calls through the report function registry, Page,
// TotalPages, Date and Line. An expression that does not parse, an unknown field and an
// unknown function give an empty value; evaluation never throws.
QVariant evaluateExpression(const QString& expression, const EvalContext& context);

// A text with [expression] segments replaced by their values. A "[" without its "]" and
// everything after it are left out.
QString expandText(const QString& text, const EvalContext& context);

} // namespace report
