#pragma once

#include <QString>
#include <functional>

class ListView;
class QWidget;

// The SMS dialogs that the receipt query offers come with the SMS windows, which register
// them here; without them the commands do nothing.
struct ReceiptSmsDialogs
{
    // 单条短信: a message about one receipt.
    std::function<void(QWidget* owner, qint64 saleId, const QString& billCode)> single;
    // 批量短信: the list's checked rows (or its selected row when checkedCount is 0).
    std::function<void(QWidget* owner, ListView* list, int checkedCount)> batch;
};

void SetReceiptSmsDialogs(ReceiptSmsDialogs dialogs);
const ReceiptSmsDialogs& CurrentReceiptSmsDialogs();
