#pragma once

#include "core/shell/SysLogQueries.h"
#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QToolButton;

// 系统日志: the operation log, an MDI child of the main window. Lists today's, this month's
// or all rows, searches them, and deletes the checked rows.
class TForm_XT_SysLog : public ListWindow
{
    Q_OBJECT

public:
    explicit TForm_XT_SysLog(QWidget* parent = nullptr);

    QComboBox* ComboBox2;
    QLineEdit* Edit1;
    QToolButton* SpeedButton3; // 查询
    QToolButton* SpBtClose;    // 退出

    // The where-condition of the list; set by the range list and the search.
    SysLogCondition Condition;

    void ComboBox2Change();
    void SpeedButton3Click();
    void N10Click(); // 删除

    // The status panels' texts: 0 总记录, 1 当前行, 2 已勾选.
    QString panelText(int panel) const;

protected:
    void fillRows(ListRows& rows) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SysLogRange range() const;
};
