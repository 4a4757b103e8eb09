#pragma once

#include "receipts/reports/PrintSale.h"

#include <functional>

class ListWindow;
class ListItem;

// The receipt query's list as PrintSaleList reads it: hidden values saleid, billcode.
class ListViewReceiptRows : public ReceiptListRows
{
public:
    ListViewReceiptRows(ListWindow& window, std::function<void(const ListItem&)> markPrinted)
        : m_window(window), m_mark(std::move(markPrinted))
    {
    }

    int rowCount() const override;
    bool isChecked(int row) const override;
    int selectedRow() const override;
    QString billCode(int row) const override;
    qint64 saleId(int row) const override;
    void markPrinted(int row) override;

private:
    ListItem item(int row) const;
    ListWindow& m_window;
    std::function<void(const ListItem&)> m_mark;
};
