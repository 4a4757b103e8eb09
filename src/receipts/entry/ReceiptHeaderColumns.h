#pragma once

#include "ReceiptDraft.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace receipts {

struct ColumnValue
{
    QString column;
    QVariant value; // texts as QString, the total as a double
};
using ColumnValues = std::vector<ColumnValue>;

// The ten digit columns of an amount, f1 … qw1 in order.
ColumnValues digitColumns(double amount);

// The ss_sale columns a new receipt inserts, in order: saleid, billtype, billdate,
// billcode, opname, the header texts that are not empty, totalamt, cnamt, f1 … qw1.
ColumnValues headerInsertColumns(const ReceiptDraft& draft, qint64 saleId, const QString& billCode,
                                 const QString& operatorName, double total);

// The assignments of a modification: each header column whose text differs from the
// stored one (stored: column → text, dates 'yyyy-mm-dd'), then always totalamt, cnamt and
// f1 … qw1. saleid, opname and billtype never change.
ColumnValues headerUpdateColumns(const ReceiptDraft& draft, const QHash<QString, QString>& stored, double total);

bool hasColumn(const ColumnValues& values, const QString& column);

} // namespace receipts
