#pragma once

#include <QString>

namespace db { class Connection; }

// The next visible code by numbering rule 1 (items), 2 (students), 3 (staff) or
// 4 (receipts) of xt_billconfig. Reserves nothing; inside a transaction it sees that
// transaction's rows. Never returns a code that the rule's table or its marks hold,
// compared without case as the code columns compare and whatever the file's text encoding,
// nor one at or below the mark of its head (see CodeMarks.h, TakenCodes.h). Errors of the
// database rise (db::DbError).
QString NextBillCode(int rule);
QString NextBillCode(db::Connection& connection, int rule);
