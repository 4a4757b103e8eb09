#pragma once

#include "../entry_ui/EntryUiFixture.h"
#include "receipts/entry/ReceiptWriter.h"

#include <QDir>

// Receipts saved through the real writer on the entry fixture's database.
class ReportsUiTest : public EntryUiTest
{
protected:
    qint64 saveReceipt(const QString& student, const QDate& date, const std::vector<receipts::ReceiptLine>& lines,
                    const QString& supervisor = {})
    {
        receipts::ReceiptDraft draft;
        draft.kind = receipts::ReceiptDraft::Kind::Itemised;
        draft.header.billDate = date;
        draft.header.companyName = student;
        draft.header.supervisor = supervisor;
        double total = 0;
        for (const auto& l : lines)
            total += l.amount.toDouble();
        draft.header.total = QString::number(total);
        draft.lines = lines;
        const receipts::SaveOutcome out = receipts::SaveReceipt(draft);
        EXPECT_TRUE(out.ok) << out.detail.toStdString();
        return out.saleId;
    }
    static receipts::ReceiptLine line(const QString& code, const QString& name, const QString& qty, const QString& amt,
                                      const QString& remark = {})
    {
        return {code, name, {}, QStringLiteral("次"), qty, amt, amt, remark};
    }
    QDate today() const { return QDate(2024, 5, 6); }
};
