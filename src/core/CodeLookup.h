#pragma once

#include "CodeMarks.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

// Lets NextBillCode find the highest stored code of a rule without reading every code.
// Kept by triggers inside the writing transactions, per numbered table and for the shape of
// its rule (mark and separator, sequence width):
// - xt_codeshape: the shape the two tables below were built for; how many codes the triggers
//   of its table counted, beside the sum of the counts in xt_codetail that triggers of that
//   table keep; the highest rowid its insert trigger saw. The check at start (CodeCounts.h)
//   reads these, not the rows;
// - xt_codetail: how many codes end in each text of the sequence width;
// - xt_codeodd: codes holding the mark and separator further in than at their start, the
//   only codes besides those starting with the prefix that a per-prefix rule looks at.
// Indexes on the code columns without case give the codes that start with a prefix. A change
// of a rule's shape rebuilds the tables of its table.

// The statements that create the tables, triggers and indexes and fill them (one
// schema-upgrade step).
QStringList CodeLookupSchema();
// Its parts, for mending a file an outside tool changed (CodeCounts.h): the three tables,
// the indexes on the code columns, the triggers that keep the counts, and the statements
// that build the counts afresh from the stored codes.
QList<SchemaObject> CodeLookupTables();
QList<SchemaObject> CodeLookupIndexes();
QList<SchemaObject> CodeLookupTriggers();
QStringList CodeCountFill();

// The highest-code lookups of one rule. Each answers what the query over all stored codes
// and marks would, or nothing when the file or the rule is outside what the tables cover
// (the caller then reads every code).
struct CodeLookupRule
{
    QString table;
    QString column;
    QString lead;   // mark and separator
    QString prefix; // lead and date part
    int width = 0;
    bool marks = false; // the file keeps xt_codemark (HasCodeMarks)
};

// max(substr(code, length of the prefix + 1)) of the codes holding the prefix anywhere,
// without case.
std::optional<QString> HighestAfterPrefix(db::Connection& connection, const CodeLookupRule& rule);
// max(substr(code, -width)) of all codes.
std::optional<QString> HighestTail(db::Connection& connection, const CodeLookupRule& rule);
// The codes that start with the prefix exactly (stored ones and marks), or nothing.
std::optional<QStringList> CodesStartingWith(db::Connection& connection, const CodeLookupRule& rule);

// The length of a text as SQLite's length() and substr() count it: characters, where
// QString counts UTF-16 units (two for a character outside the BMP).
int SqlTextLength(const QString& text);
