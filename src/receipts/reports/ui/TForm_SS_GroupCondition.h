#pragma once

#include "receipts/reports/BoundCondition.h"

#include <QDialog>

class QPushButton;
class ReceiptCriteriaPanel;

// "高级查询": the receipt query's advanced condition. ConditionText stays empty unless 确定
// was pressed.
class TForm_SS_GroupCondition : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SS_GroupCondition(QWidget* parent = nullptr);

    BoundCondition ConditionText;
    ReceiptCriteriaPanel* Panel1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
