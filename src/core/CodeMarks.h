#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Visible codes once stored are never handed out again, also after their record is deleted
// or renumbered. Triggers keep, per numbered table and code prefix, the highest code that
// left the table in xt_codemark; NextBillCode reads those beside the stored codes.

struct NumberedTable
{
    const char* table;
    const char* column;
};

// The tables that numbering rules 1 to 4 number, with their code columns.
inline constexpr NumberedTable NumberedTables[] = {
    {"aa_goods", "tablecode"}, {"aa_company", "tablecode"}, {"aa_staff", "tablecode"}, {"ss_sale", "billcode"}};

// The statements that create xt_codemark and its triggers (one schema-upgrade step).
QStringList CodeMarkSchema();

// The statement that takes the numbers of deleted receipts that the operation log records
// ("【删除】单据") into the marks: a file from before the marks lost them with their rows.
QString DeletedReceiptMarksStatement();

// Whether the file has xt_codemark (an older file before its upgrade has not).
bool HasCodeMarks(db::Connection& connection);

// Forgets the marks of the tables, so that their numbering may start again (the clearing of
// the database). Nothing when the file has no marks.
void ForgetCodeMarks(db::Connection& connection, const QStringList& tables);

// A code that a file has handed out: the highest one of its prefix in its table.
struct CodeMark
{
    QString table;
    QString head;
    QString code;
};

// The codes a file has handed out: its marks and, per numbered table and prefix, the highest
// stored code. A table that cannot be read (a damaged file) is passed over.
QList<CodeMark> CodesTaken(db::Connection& connection);

// Raises the marks of the file to at least these codes, so none is handed out again. A file
// without marks gets them first (xt_codemark, its triggers, the log's deleted receipts).
// Runs in the caller's transaction.
void KeepCodesTaken(db::Connection& connection, const QList<CodeMark>& marks);
