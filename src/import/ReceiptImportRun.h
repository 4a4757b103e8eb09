#pragma once

#include "ImportMapping.h"
#include "ImportRunResult.h"
#include "ImportedReceipt.h"

namespace db { class Connection; }
namespace sheet { struct SheetTable; }

namespace dataimport {

// The receipt import over one worksheet: line rows (mode 0, a header row announces how many
// rows make its receipt) or item columns (mode 1, one row per receipt). Every receipt ends
// as one success or error line; complete valid ones are saved, each in its own
// transaction, which also makes the catalogue items its lines name, so a refused or failed
// receipt leaves nothing behind. A money, quantity or date cell holding text that is no
// number or date refuses its receipt, naming row and column. Rows whose mapped cells are
// all empty are no record and are skipped. The error lines go to the error log at the end.
class ReceiptImportRun
{
public:
    ReceiptImportRun(db::Connection& connection, const sheet::SheetTable& sheet, const ImportMapping& mapping,
                     int importMode);

    ImportRunResult run(const ImportProgress& progress = {});

private:
    QString cell(const QStringList& row, const QString& column) const;
    bool isBlank(const QStringList& row) const;
    void refuseCell(const QString& column, const QString& text, const QString& what);
    double number(const QString& value, double whenEmpty, const QString& column);
    void readBillDate(const QString& value, const QString& column);
    void readHeaderField(const MappedField& field, const QString& value);
    void beginReceipt(const QStringList& row, bool& headerRow);
    void readLineRow(const QStringList& row, bool headerRow);
    void readColumnsRow(const QStringList& row);
    void addLine(ImportedLine line);
    void clearReceipt();

    db::Connection& m_connection;
    const sheet::SheetTable& m_sheet;
    ImportMapping m_mapping;
    int m_mode;
    ImportedReceipt m_receipt;
    int m_counter = 0;
    int m_rowsLeft = 0;
    int m_rowNumber = 0; // the sheet row being read, 2 for the first data row
};

} // namespace dataimport
