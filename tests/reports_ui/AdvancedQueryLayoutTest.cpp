/*
 * Checks the layout of the advanced query dialog: rows run downward, each check box lines up with
 * its input, right-hand pairs sit past the left input, and every criterion input is wide enough
 * for a ten-character name and lies inside the dialog.
 */
#include "ReportsUiFixture.h"

#include "receipts/reports/ui/ReceiptCriteriaPanel.h"
#include "receipts/reports/ui/TForm_SS_GroupCondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Criterion inputs are either editable combo boxes or plain line edits; the line edit is returned
// in both cases and null for anything else.
QLineEdit* editOf(QWidget* input)
{
    if (auto* combo = qobject_cast<QComboBox*>(input))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(input);
}

} // namespace

TEST_F(ReportsUiTest, AdvancedQueryRowsStandAsTheDialogListsThem)
{
    TForm_SS_GroupCondition dialog;
    dialog.show();
    // Row by row, left criterion then right criterion: check box and the input beside it.
    struct Row { const char* leftBox; const char* leftInput; const char* rightBox; const char* rightInput; };
    const QList<Row> rows = {
        {"CheckBox1", "DateTimePicker1", nullptr, nullptr},
        {"CheckBox4", "Edit2", "CheckBox5", "BoxKDR"},
        {"CheckBox3", "Edit1", "CheckBox9", "BoxXYBJ"},
        {"CheckBox8", "Edit5", "CheckBox6", "BoxZG"},
        {"CheckBox11", "BoxKJ", "CheckBox12", "BoxSKR"},
        {"CheckBox18", "BoxSKFS", "CheckBox2", "Edit3"},
        {"CheckBox7", "Edit4", "CheckBox17", "BoxRemark"},
    };
    // Maps a named child's rect into dialog coordinates so widgets in different containers compare
    // on one axis; a missing child fails the check and gives an empty rect.
    auto at = [&dialog](const char* name) {
        QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w ? QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()) : QRect();
    };
    // Starting at -1 lets the first row pass the downward check at any height.
    int previousRow = -1;
    for (const Row& row : rows) {
        const QRect leftBox = at(row.leftBox);
        const QRect leftInput = at(row.leftInput);
        EXPECT_GT(leftBox.center().y(), previousRow) << row.leftBox;
        // Centres in a row may differ by up to 3 pixels.
        EXPECT_NEAR(leftInput.center().y(), leftBox.center().y(), 3) << row.leftInput;
        EXPECT_GT(leftInput.left(), leftBox.left()) << row.leftInput;
        previousRow = leftBox.center().y();
        if (!row.rightBox)
            continue;
        const QRect rightBox = at(row.rightBox);
        const QRect rightInput = at(row.rightInput);
        EXPECT_NEAR(rightBox.center().y(), leftBox.center().y(), 3) << row.rightBox;
        EXPECT_NEAR(rightInput.center().y(), leftBox.center().y(), 3) << row.rightInput;
        // The right check box must start at or after the left input's right edge, so the two pairs
        // never overlap.
        EXPECT_GE(rightBox.left(), leftInput.right()) << row.rightBox;
        EXPECT_GT(rightInput.left(), rightBox.left()) << row.rightInput;
    }
    // The first row's check box must start checked.
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
}

TEST_F(ReportsUiTest, AdvancedQueryInputsShowATenCharacterName)
{
    TForm_SS_GroupCondition dialog;
    dialog.show();
    const QString name = QStringLiteral("欧阳诸葛司马上官慕容");
    // Walks every criterion from BillCode up to CriterionCount, the end marker of the enum.
    for (int c = ReceiptCriteriaPanel::BillCode; c < ReceiptCriteriaPanel::CriterionCount; ++c) {
        QWidget* input = dialog.Panel1->input(ReceiptCriteriaPanel::Criterion(c));
        QLineEdit* edit = editOf(input);
        ASSERT_TRUE(edit) << input->objectName().toStdString();
        EXPECT_GE(textAreaWidth(edit), edit->fontMetrics().horizontalAdvance(name)) << input->objectName().toStdString();
        EXPECT_TRUE(dialog.rect().contains(QRect(input->mapTo(&dialog, QPoint(0, 0)), input->size())))
            << input->objectName().toStdString();
    }
}
