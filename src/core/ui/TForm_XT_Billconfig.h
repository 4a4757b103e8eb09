#pragma once

#include "core/shell/NumberingRules.h"
#include "core/shell/SystemOptions.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
namespace db { class Transaction; }

// 系统设置: the options (功能配置) and the numbering rules (编号配置). Every posted change
// goes into one transaction held while the dialog is open; 保存(&S) commits it, any other
// way of closing rolls it back.
class TForm_XT_Billconfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_XT_Billconfig(QWidget* parent = nullptr);
    ~TForm_XT_Billconfig() override;

    bool Saved = false;

    QTabWidget* PageControl1;
    QTableWidget* DBGridEh2; // options
    QTableWidget* DBGridEh6; // numbering rules
    QPushButton* BitBtn4;    // 保存(&S)
    QPushButton* BitBtn1;    // 退出(&C)

    enum OptionColumn { OptionName, OptionValue, OptionRemark };
    enum RuleColumn { RuleType, RuleMark, RuleCodeType, RuleSeparator, RuleStartNo, RulePerDay, RuleDateSeparator, RuleExample };

    void FormShow();
    void BitBtn4Click();
    // A double-click on a cell of either grid.
    void DBGridEh2DblClick(int row, int column);
    void DBGridEh6DblClick(int row, int column);
    // The ellipsis button of a value cell: asks for the value.
    void ValueEllipsisClick(int row);
    // Posts what a grid's open cell editor holds.
    void postOpenEditors();

    // Posts a typed value or a changed rule cell as the grid's edits do.
    void postOptionValue(int row, const QString& typed);
    void postRuleCell(int row, int column, const QString& typed);

    bool holdsTransaction() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void fillOptions();
    void fillRules();
    void showOptionRow(int row);
    void showRuleRow(int row);
    void postRule(int row);
    void optionItemChanged(QTableWidgetItem* item);
    void ruleItemChanged(QTableWidgetItem* item);
    void tintRow(QTableWidget* grid, int row, const QList<int>& editableColumns);

    std::unique_ptr<db::Transaction> m_transaction;
    QList<OptionRow> m_options;
    QList<NumberingRule> m_rules;
    bool m_shown = false;
};
