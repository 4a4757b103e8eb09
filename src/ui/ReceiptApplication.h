#pragma once

#include <QApplication>
#include <functional>

// The application object: no exception leaves an event handler. One that does is shown in
// the standard error box and the program goes on. It carries the program-wide keyboard rules.
class ReceiptApplication : public QApplication
{
public:
    ReceiptApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; an exception out of it is shown in the standard error box.
    static bool deliverGuarded(const std::function<bool()>& deliver);
};
