#pragma once

#include "ReceiptFrameBase.h"
#include "receipts/entry/GridLayout.h"
#include "receipts/entry/ReceiptLineModel.h"

#include <optional>
#include <utility>

class LineGridDelegate;
class QKeyEvent;
class QMenu;
class QTableWidget;

// The itemised receipt frame: the header, the line grid with its item, unit and remark
// boxes, the barcode field and the totals.
class TFrame_SS_Sale_ShowDetail1 : public ReceiptFrameBase
{
    Q_OBJECT

public:
    explicit TFrame_SS_Sale_ShowDetail1(QWidget* parent = nullptr);

    QLabel* Label25;
    QTableWidget* StringGrid1;
    PickerComboBox* BoxGoods;
    QComboBox* BoxUnit;
    QComboBox* BoxRemark;
    DropDownGrid* GoodsDB;
    QLineEdit* Edit6;
    QLineEdit* Edit3;
    QLineEdit* Edit5;
    QMenu* PopupMenu2;

    int CurRow = 1;
    int CurCol = 1;

    // The grid column of a default caption; -1 when the layout has none.
    int ColumnOf(const QString& defaultCaption) const;
    void StringGrid1SelectCell(int col, int line);
    // Makes the cell current and puts the keyboard into it: its box, or its editor.
    void GoToCell(int col, int line);
    void AdvanceCell();
    void PickGoods();
    void N4Click();
    void Edit6Enter();

    const receipts::ReceiptLineModel& lines() const { return m_lines; }
    QString cellText(int line, const QString& defaultCaption) const { return m_lines.cell(line, defaultCaption); }

protected:
    bool isSimpleFrame() const override { return false; }
    void resetLines() override;
    void newReceiptPart() override;
    void loadReceiptPart(const receipts::StoredReceipt& stored) override;
    void copyReceiptPart(const receipts::StoredReceipt& stored) override;
    void studentPicked() override;
    void fillDraft(receipts::ReceiptDraft& draft) const override;
    QString shownCaption(const QString& defaultCaption) const override;
    void focusProblem(const receipts::ReceiptProblem& problem) override;
    void listsLoaded(const receipts::EntryLists& lists) override;
    void showModificationSet() override;
    void mousePressedSomewhere(QWidget* target) override;
    DropDownGrid* openListOf(QObject* keyTarget) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLines(const std::vector<receipts::ReceiptLine>& lines);
    void refreshLine(int line);
    void refreshAll();
    void showTotals();
    void cellEdited(int row, int col);
    void searchGoods();
    void placeBox(QWidget* box, int col, int line);
    void placeGoodsList(int col, int line);
    void leaveGoodsBox();
    void fillFromGoods(int line, const receipts::GoodsPick& goods);
    QString captionAt(int col) const;
    // The box laid over the cells of a column (编号, 单位, 备注), if any.
    QComboBox* boxOf(const QString& defaultCaption) const;
    // The keyboard into the current cell: its box, or the grid with the cell's editor open.
    void enterCurrentCell();
    // Tab and Shift+Tab move from cell to cell and out of the grid past its first and last
    // cell; Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell. False for other keys.
    bool gridTabKey(const QKeyEvent& key);
    // The cell (column, line) that Tab or Shift+Tab reaches; none past either end.
    std::optional<std::pair<int, int>> tabCell(bool backward) const;
    void leaveGrid(bool backward);
    // An open cell editor hands its text to the grid.
    void handOverEditor();

    LineGridDelegate* m_delegate = nullptr;
    receipts::GridLayout m_layout;
    receipts::ReceiptLineModel m_lines;
    std::vector<receipts::GoodsPick> m_goods;
    bool m_updating = false;
};
