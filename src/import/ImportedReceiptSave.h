#pragma once

#include "ImportedReceipt.h"

#include <QString>

namespace db { class Connection; }

namespace dataimport {

// Saves one imported receipt through the receipt writer, in one transaction: the catalogue
// items its lines name, the writer's number, key, log row, student, header, lines and
// class, then what the import sets beyond a typed receipt (its mode as billtype, its 开单人,
// a date with its time of day).
// False after rolling everything back; detail gets the cause for logs.
bool saveImportedReceipt(db::Connection& connection, const ImportedReceipt& receipt, QString* detail = nullptr);

} // namespace dataimport
