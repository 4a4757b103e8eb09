/*
 * Test base that saves itemised receipts through receipts::SaveReceipt, builds their lines, fixes
 * the day at 2024-05-06 and measures a line edit's text area for the layout tests.
 */
#pragma once

#include "../entry_ui/EntryUiFixture.h"
#include "receipts/entry/ReceiptWriter.h"

#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

// Receipts saved through the real writer on the entry fixture's database.
class ReportsUiTest : public EntryUiTest
{
protected:
    // The header total is the line amounts summed as doubles and written with QString::number. A
    // failed save is reported with its detail, but out.saleId is still returned and the test goes
    // on.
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
        // The amount fills two of the line's fields; the third field is left empty.
        return {code, name, {}, QStringLiteral("次"), qty, amt, amt, remark};
    }
    QDate today() const { return QDate(2024, 5, 6); }
    // The part of a line edit its text is drawn in.
    static int textAreaWidth(QLineEdit* edit)
    {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        return contents.width() - margins.left() - margins.right() - 4; // 2 pixels free on either side
    }
};
