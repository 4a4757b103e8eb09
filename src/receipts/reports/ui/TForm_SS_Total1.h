#pragma once

#include "LineListWindow.h"

class QButtonGroup;
class QGroupBox;

// "单据汇总": quantity and amount of the receipt lines, grouped by the chosen kind.
class TForm_SS_Total1 : public LineListWindow
{
    Q_OBJECT

public:
    explicit TForm_SS_Total1(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;
    QButtonGroup* RadioButtons;
    int summaryKind() const;

protected:
    std::vector<ListRow> loadRows() override;
};
