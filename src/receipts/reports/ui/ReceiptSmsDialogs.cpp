#include "ReceiptSmsDialogs.h"

#include <QString>

namespace {
ReceiptSmsDialogs& dialogs()
{
    static ReceiptSmsDialogs d;
    return d;
}
} // namespace

void SetReceiptSmsDialogs(ReceiptSmsDialogs d)
{
    dialogs() = std::move(d);
}

const ReceiptSmsDialogs& CurrentReceiptSmsDialogs()
{
    return dialogs();
}
