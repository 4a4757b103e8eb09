#pragma once

#include "platform/report/ReportDataset.h"

#include <QString>

namespace db { class Query; }

// The two datasets that receipt layouts address: frxDBDataset1 (the receipt header, one
// row) and frxDBDataset2 (its lines in entry order), with the Chinese field names.
QString ReceiptHeaderFieldList();
QString ReceiptLineFieldList();

// Opens PrintQuery1 and PrintQuery2 of ShareDM1 on the receipt (no rows for an id below 1)
// and copies them into the two datasets. Database errors rise (db::DbError).
void OpenReceiptDatasets(qint64 saleId, report::ReportDataset& header, report::ReportDataset& lines);
// The same on any two queries (tools that open their own connection).
void OpenReceiptDatasets(db::Query& headerQuery, db::Query& lineQuery, qint64 saleId, report::ReportDataset& header,
                         report::ReportDataset& lines);

// A query's rows as a dataset of that name.
report::ReportDataset DatasetFromQuery(const QString& name, db::Query& query);
