#include "ReceiptApplication.h"

#include "InfoBox.h"
#include "KeyboardRules.h"
#include "WindowFocus.h"

ReceiptApplication::ReceiptApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallKeyboardRules();
    InstallWindowFocusRules();
}

bool ReceiptApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool ReceiptApplication::deliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ShowExceptionBox(CurrentExceptionMessage());
    }
    return false;
}
