#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Visible codes once stored are never handed out again, also after their record is deleted
// or renumbered. Triggers keep, per numbered table and head (a code without the sequence
// width of its table's rule), the codes that left the table in xt_codemark; NextBillCode
// reads those beside the stored codes. A head keeps up to three codes, one of each kind:
// 0 the highest as text, 1 the highest whose sequence part is all digits, 2 the one with the
// highest number among those whose sequence part holds another character (the digits after
// it). As text a letter-ending code (x11000Z) sorts above a number of the same head that
// outgrew the width (x110000); kinds 1 and 2 keep that number.

struct NumberedTable
{
    const char* table;
    const char* column;
};

// The tables that numbering rules 1 to 4 number, with their code columns.
inline constexpr NumberedTable NumberedTables[] = {
    {"aa_goods", "tablecode"}, {"aa_company", "tablecode"}, {"aa_staff", "tablecode"}, {"ss_sale", "billcode"}};

// A table, index or trigger of the code tables: the check at start (CodeCounts.h) finds it
// by its name and compares the text SQLite keeps of it with the one this program writes.
struct SchemaObject
{
    QString type; // "table", "index" or "trigger", as sqlite_master names it
    QString name;
    QString body; // what follows the name in the statement

    // The statement that creates it; an index only where it is missing.
    QString statement() const;
    // The text sqlite_master keeps of the statement.
    QString keptText() const;
};
QStringList StatementsOf(const QList<SchemaObject>& objects);

// The statements that create xt_codemark and its triggers (one schema-upgrade step).
QStringList CodeMarkSchema();
// The parts, for mending a file an outside tool changed: the table and its triggers.
SchemaObject CodeMarkTable();
QList<SchemaObject> CodeMarkTriggers();
// Makes xt_codemark again as CodeMarkTable() says, its key included, keeping every code it
// held: where rows now share a head and kind, the highest as the triggers judge it.
QStringList CodeMarkRemake();
// The statements that bring a table of one code per head (an older file) to the kinds above,
// its triggers included (one schema-upgrade step).
QStringList CodeMarkReshape();

// The statement that takes the numbers of deleted receipts that the operation log records
// ("【删除】单据") into the marks: a file from before the marks lost them with their rows.
QString DeletedReceiptMarksStatement();

// Whether the file has xt_codemark (an older file before its upgrade has not).
bool HasCodeMarks(db::Connection& connection);
// Whether it has xt_codemark with the kinds above (not yet in an older file).
bool HasCodeMarkKinds(db::Connection& connection);

// Forgets the marks of the tables, so that their numbering may start again (the clearing of
// the database). Nothing when the file has no marks.
void ForgetCodeMarks(db::Connection& connection, const QStringList& tables);

// A code that a file has handed out: the highest one of its kind in its table and head.
struct CodeMark
{
    QString table;
    QString head;
    int kind = 0;
    QString code;
};

// The codes a file has handed out: per numbered table, head and kind, the highest of its
// stored codes and marks. A table that cannot be read (a damaged file) is passed over.
QList<CodeMark> CodesTaken(db::Connection& connection);

// Raises the marks of the file to at least these codes, so none is handed out again. A file
// without marks, or with one code per head, gets them first in the current layout (with the
// log's deleted receipts). Runs in the caller's transaction.
void KeepCodesTaken(db::Connection& connection, const QList<CodeMark>& marks);
