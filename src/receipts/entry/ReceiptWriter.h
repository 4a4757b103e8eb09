#pragma once

#include "ReceiptDraft.h"

#include <QString>

namespace db { class Connection; }

namespace receipts {

struct SaveOutcome
{
    bool ok = false;
    qint64 saleId = 0;  // the receipt written (0 when a new receipt failed)
    QString billCode;   // the number stored (drawn by rule 4 when the draft had none)
    QString message;    // for the window on failure: "保存新增失败！" or "保存失败！", or what to do
                        // about a damaged database file
    QString detail;     // the underlying error, for logs; never shown to the user
};

// What a save adds around the receipt beyond the student, the class and the items. Typed
// receipts add everything; an imported receipt writes payment method, remarks and units as
// text only, and a student it creates keeps the table's defaults, without dates.
struct ReceiptSaveRules
{
    bool addCodeListEntries = true; // payment method, remarks and units into their lists
    bool datesForNewStudent = true; // move the dates of a student this save creates
};

// Saves a new receipt (draft.saleId 0) or modifies a saved one, in one transaction on the
// connection: receipt number and key, the 【新增】/【修改】 log row, missing masters, the
// ss_sale row, every non-blank line of the draft with its masters, and the student's
// dates. Line amounts and the total are stored rounded to the fen. Any failure rolls back
// everything, xt_tablekey included. Run CheckReceipt first: the writer checks only what it
// must to store numbers (the total, quantities, prices and amounts must read as finite
// numbers). Uses State().CurOperatorName.
SaveOutcome SaveReceipt(db::Connection& connection, const ReceiptDraft& draft, const ReceiptSaveRules& rules = {});
SaveOutcome SaveReceipt(const ReceiptDraft& draft); // on ShareDM1->ShareConn

} // namespace receipts
