#include "ImportedReceiptSave.h"

#include "ImportItemCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"
#include "receipts/entry/ReceiptWriter.h"

namespace dataimport {

namespace {

const receipts::ReceiptSaveRules ImportRules{.addCodeListEntries = false, .datesForNewStudent = false};

// The draft of the receipt, its lines' items found or made on the connection.
receipts::ReceiptDraft draftOf(db::Connection& connection, const ImportedReceipt& r)
{
    receipts::ReceiptDraft d;
    // Always written line by line: a simple imported receipt keeps its sheet lines too.
    d.kind = receipts::ReceiptDraft::Kind::Itemised;
    receipts::ReceiptHeader& h = d.header;
    h.billDate = text::parseDate(r.billDate);
    h.billCode = r.billCode;
    h.companyName = r.companyName;
    h.sex = r.sex;
    h.className = r.className;
    h.linkman = r.linkman;
    h.phone = r.phone;
    h.address = r.address;
    h.supervisor = r.supervisor;
    h.accountant = r.accountant;
    h.payee = r.payee;
    h.paymentMethod = r.paymentMethod;
    h.remark = r.remark;
    h.total = text::generalNumber(r.total);
    for (const ImportedLine& l : r.lines) {
        receipts::ReceiptLine line;
        line.code = importLineItemCode(connection, l.name, l.goodsModal, l.unit, l.price);
        line.name = l.name;
        line.goodsModal = l.goodsModal;
        line.unit = l.unit;
        line.qty = text::generalNumber(l.qty);
        line.price = text::generalNumber(l.price);
        line.amount = text::generalNumber(l.amount);
        line.remark = l.remark;
        d.lines.push_back(line);
    }
    return d;
}

} // namespace

bool saveImportedReceipt(db::Connection& connection, const ImportedReceipt& receipt, QString* detail)
{
    try {
        if (!text::parseDate(receipt.billDate).isValid())
            throw db::DbError(QStringLiteral("开单日期无效：%1").arg(receipt.billDate));
        db::Transaction tx(connection);
        // The items are made inside the receipt's transaction: a failed save takes them back.
        const receipts::ReceiptDraft draft = draftOf(connection, receipt);
        const receipts::SaveOutcome saved = receipts::SaveReceipt(connection, draft, ImportRules);
        if (!saved.ok)
            throw db::DbError(saved.detail);
        db::Query q(connection);
        q.execute(QStringLiteral("update ss_sale set billtype=?,opname=?,billdate=? where saleid=?"),
                  {receipt.mode, receipt.opName.isNull() ? QStringLiteral("") : receipt.opName, receipt.billDate,
                   saved.saleId});
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        if (detail)
            *detail = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace dataimport
