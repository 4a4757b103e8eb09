#pragma once

#include "receipts/reports/ReceiptCriteria.h"

#include <QComboBox>

// An editable drop-down of master names that fills itself the first time it opens and then
// keeps its entries for the life of its window (a list left empty is asked again).
class MasterNameBox : public QComboBox
{
public:
    MasterNameBox(MasterNameList list, const QString& objectName, QWidget* parent = nullptr);

    void fillOnce();
    void showPopup() override;

private:
    MasterNameList m_list;
};
