#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dataimport {

// One row of a wizard's mapping grid: the program's field (a leading "*" marks a field
// that must be mapped) and the sheet column chosen for it, or empty.
struct MappedField
{
    QString key;
    QString column;
};
using ImportMapping = std::vector<MappedField>;

// The kinds of data the wizards bring in.
enum class ImportKind { ReceiptLines, ReceiptColumns, Items, Students };

// The grid rows of a kind, in order, each unmapped.
QStringList mappingKeys(ImportKind kind);
ImportMapping emptyMapping(ImportKind kind);

// For each field the first column whose name equals the key, or equals it once a "*" is
// put in front of it; empty when none does.
void matchColumns(ImportMapping& mapping, const QStringList& columns);

// The first field that must be mapped but is not, or -1.
int firstMissingRequired(const ImportMapping& mapping);

} // namespace dataimport
