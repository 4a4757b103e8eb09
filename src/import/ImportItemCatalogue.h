#pragma once

#include <QString>

namespace db { class Connection; }

namespace dataimport {

// The item a receipt line names: the code of the first catalogue item of that name, or of
// a new item numbered by rule 1, created inside the caller's transaction (the receipt's
// save, so the item goes when the receipt is rolled back). Items without a code are passed
// over, so every line gets one. Errors rise (db::DbError).
QString importLineItemCode(db::Connection& connection, const QString& name, const QString& goodsModal,
                           const QString& unit, double price);

} // namespace dataimport
