#pragma once

#include "ReceiptDraft.h"

#include <QString>
#include <optional>

namespace db { class Connection; }

namespace receipts {

// A saved receipt as the entry frames show it: the header and every line as stored
// (amounts not recomputed), the capital figures and the opening operator.
struct StoredReceipt
{
    ReceiptDraft draft;   // saleId, kind, header, lines in saledetailid order
    QString capital;      // cnamt
    QString operatorName; // opname
};

// nullopt when no receipt has that id. Errors rise.
std::optional<StoredReceipt> LoadStoredReceipt(db::Connection& connection, qint64 saleId);

// Whether a saved receipt carries the number already. Errors rise.
bool ReceiptNumberTaken(db::Connection& connection, const QString& billCode);

} // namespace receipts
