#pragma once

#include "BoundCondition.h"
#include "TextRow.h"
#include "platform/text/TextTable.h"

#include <QStringList>
#include <optional>
#include <vector>

// The receipt query window's rows and conditions.
//
// Receipt rows: 单据编号 as the first cell, then the 17 visible values; hidden values
// billcode, saleid, billtype and printqty (the last decides the printed mark).

enum class ReceiptSearchField
{
    BillCode, BillDate, Operator, Student, ClassName, Linkman, Phone, Address, Supervisor, Accountant, Payee,
    PaymentMethod, Total, Remark, ItemCode, ItemName, ItemRemark, ShowAll
};

// The 18 items of the search-field list, in index order.
QStringList ReceiptSearchFieldNames();
// The items of the date-range list.
QStringList ReceiptRangeNames();

// The condition of a date-range item ("今日业务", "本月业务", anything else: all receipts).
BoundCondition ReceiptRangeCondition(const QString& range);

struct KeywordOutcome
{
    enum Status { Condition, NotANumber, Unchanged } status = Condition;
    BoundCondition condition;
};

// 查询: the keyword on one field within the range. An empty keyword gives the whole range.
KeywordOutcome ReceiptKeywordCondition(int field, const QString& keyword, const QString& range);

// Receipts under the condition (alias a), newest first, each row as ReadReceiptRow gives it:
// its 18 cells, then the hidden saleid, billcode and billtype. Errors rise (db::DbError).
text::TextTable LoadReceiptRows(const BoundCondition& condition);
std::optional<TextRow> ReadReceiptRow(qint64 saleId);
// Lines of one receipt in entry order: 编号 and seven values; hidden saleid, saledetailid.
std::vector<TextRow> LoadReceiptLineRows(qint64 saleId);
int ReceiptPrintQty(qint64 saleId);

// Deletes the receipt and its lines with the log row "【删除】单据", in one transaction.
// False (nothing changed) on failure.
bool DeleteReceipt(qint64 saleId, const QString& billCode);

// The operation log of one receipt in the order written: 操作员, 操作时间, 操作事件.
std::vector<TextRow> LoadBillOpLogRows(qint64 billId, int logFlag);
