#pragma once

#include "platform/report/ReportEngine.h"

#include <QString>

// The report the print routines fill (frxReport1 of the data module): its last layout and
// prepared pages stay until the next print.
report::ReportEngine& frxReport1();

// Prints one receipt (saleId below 1: a blank form) on the style's layout: previews it
// when PreviewBeforePrint is on, else prints it without a dialog; then logs
// "【打印】单据【<style>】" and raises printqty in one transaction. With design set it opens
// the designer and writes nothing. Shows its own messages; returns true when the receipt
// was previewed or printed (and so logged).
bool PrintSale(bool design, qint64 saleId, const QString& billCode, int style, int copies);

// The rows of a receipt list, as PrintSaleList reads and marks them.
class ReceiptListRows
{
public:
    virtual ~ReceiptListRows() = default;
    virtual int rowCount() const = 0;
    virtual bool isChecked(int row) const = 0;
    virtual int selectedRow() const = 0; // -1 when none
    virtual QString billCode(int row) const = 0;
    virtual qint64 saleId(int row) const = 0;
    virtual void markPrinted(int row) = 0;
};

// Prints every checked row (or, with none checked, the selected row) into one report,
// receipt after receipt in list order. All receipts are prepared first; only when every one
// succeeded are the rows marked, notices queued (SmsSendType 2), log rows and counters
// written, and the report previewed or printed. The checked count the caller passes is not
// trusted: the list says which rows are checked.
bool PrintSaleList(ReceiptListRows& list, int checkedCount, int style);
