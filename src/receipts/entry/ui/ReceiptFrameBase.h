#pragma once

#include "receipts/entry/EntryLists.h"
#include "receipts/entry/EntryPickers.h"
#include "receipts/entry/ReceiptCheck.h"
#include "receipts/entry/StoredReceipt.h"
#include "ui/UnsavedInput.h"

#include <QFrame>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class DropDownGrid;
class PickerComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db { class Connection; }

// The receipt header both entry frames share: its fields and lists, new / loaded / copied
// receipts, the student picker, the Enter chain, the save and the print command. The
// frames add their own part of the receipt (one item and a total, or the line grid).
class ReceiptFrameBase : public QFrame, public UnsavedInput
{
    Q_OBJECT

public:
    bool EditMode = false;
    qint64 SaleId = 0;
    QString BillCode;
    bool Saved = false;
    bool OperatorIsPayee = false;

    QDateEdit* DateTimePicker1;
    QLabel* Label30;
    QLineEdit* Edit1;
    QLineEdit* EditOP;
    PickerComboBox* BoxCompany;
    QComboBox* BoxXB;
    QComboBox* BoxXYBJ;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit2;
    QComboBox* BoxZG;
    QComboBox* BoxKJ;
    QComboBox* BoxSKR;
    QComboBox* BoxSKFS;
    QComboBox* Edit9;
    QLabel* Label8;
    QComboBox* BoxPrintStyle;
    QToolButton* SpeedButton1;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    DropDownGrid* CompanyDB;

    void LoadLists();
    void NewOrLoad();
    // Shows the next receipt number as a proposal, which the save draws again if it is
    // still untouched then.
    void ProposeBillCode();
    void CopyReceipt();
    // 转入开单: a new receipt for the student of that id.
    void TransferStudent(qint64 companyId);
    void PickStudent();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn3Click();

    // The student box takes the focus with the caret after its text.
    void focusCompany();

    // A receipt not saved yet whose fields differ from how the frame last showed it new or
    // loaded (a copied or transferred receipt counts as typed).
    bool holdsUnsavedInput() const override;

protected:
    explicit ReceiptFrameBase(QWidget* parent);

    virtual bool isSimpleFrame() const = 0;
    virtual void resetLines() {}
    virtual void newReceiptPart() = 0;
    virtual void loadReceiptPart(const receipts::StoredReceipt& stored) = 0;
    virtual void copyReceiptPart(const receipts::StoredReceipt& stored) = 0;
    // After the header took a student: the fixed items and the focus.
    virtual void studentPicked() = 0;
    // The frame's part of the draft: kind, item or lines, total.
    virtual void fillDraft(receipts::ReceiptDraft& draft) const = 0;
    virtual QString shownCaption(const QString& defaultCaption) const { return defaultCaption; }
    virtual void focusProblem(const receipts::ReceiptProblem& problem) = 0;
    virtual void listsLoaded(const receipts::EntryLists&) {}
    // The controls hidden and shown for a modification.
    virtual void showModificationSet();

    // Enter in `from` runs the action (the chain of the frame).
    void onEnter(QWidget* from, std::function<void()> action);
    static void focusAtEnd(QWidget* w);
    // The total field (red, bold) and the capital-figures field (read-only, 楷体) of both frames.
    static void styleTotalField(QLineEdit* edit);
    static void styleCapitalField(QLineEdit* edit);
    // Places a drop-down grid under its box (frame coordinates), at least minWidth wide.
    void placeDropDown(QWidget* grid, QWidget* box, int minWidth);
    db::Connection& connection() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Mouse presses anywhere: a visible drop-down closes unless the press is on it or on
    // its box while that box has the focus.
    void closeDropDownOnClick(QWidget* target, DropDownGrid* grid, QWidget* box);
    virtual void mousePressedSomewhere(QWidget* target);
    // The drop-down grid open under the picker box that receives the key, if any.
    virtual DropDownGrid* openListOf(QObject* keyTarget) const;

    void searchStudents();
    void createFooter();

    std::vector<receipts::StudentPick> m_students;
    QString m_proposedBillCode;

private:
    void setHeader(const receipts::ReceiptHeader& h, bool withDateCodeOperator);
    receipts::ReceiptDraft gatherDraft() const;
    // A new receipt not saved yet is made out by whoever logs in meanwhile; its typed input
    // stays.
    void operatorSet();

    QHash<QObject*, std::function<void()>> m_enter;
    std::optional<receipts::ReceiptDraft> m_shownDraft;
    bool m_watching = false;
};
