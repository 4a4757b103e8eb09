#pragma once

#include "ReceiptCriteriaPanel.h"
#include "receipts/reports/BoundCondition.h"
#include "receipts/reports/LineListColumn.h"
#include "receipts/reports/TextRow.h"
#include "ui/ListWindow.h"

class QToolButton;
class QVBoxLayout;

// The frame of the line detail and summary windows: the criteria panel at the left with
// 全选, 全清 and 查询, the bar with 导出 and 退出, the list closed by its totals row.
class LineListWindow : public ListWindow
{
    Q_OBJECT

public:
    LineListWindow(const QString& caption, const QList<ReceiptCriteriaPanel::CriterionField>& fields, QWidget* parent);

    ReceiptCriteriaPanel* Panel1;
    QToolButton* SpeedButton26;
    QToolButton* SpeedButton27;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QToolButton* SpBtClose;

    BoundCondition CurrentCondition;

    void SpeedButton3Click();

protected:
    void applyColumns(const std::vector<LineListColumn>& columns);
    // Runs a load and turns a database error into a message and an empty list.
    std::vector<ListRow> guarded(const std::function<std::vector<TextRow>()>& load);
    void guarded(ListRows& rows, const std::function<text::TextTable()>& load);
    QWidget* m_panelHolder;
    // The criteria and what a window adds under them; it scrolls where the screen is low
    // rather than squashing the inputs.
    QVBoxLayout* m_criteriaColumn;
};
