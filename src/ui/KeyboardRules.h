#pragma once

#include <QObject>

class QAbstractButton;
class QDateTimeEdit;
class QKeyEvent;

// The keyboard of the platform the program was first written for, for every window at once:
// - Enter or Return on a focused push button presses it (Qt presses only auto-default
//   buttons in dialogs); Enter in a field still reaches the field and the dialog's default;
// - in the active window inside the main window, Alt+letter presses that window's own
//   button before the menu bar takes the letter; F10 opens the menu bar;
// - Alt+Down and F4 open a date picker's calendar.
class KeyboardRules : public QObject
{
public:
    using QObject::QObject;

    // Opens the calendar of a date picker as a click on its arrow does.
    static void openCalendar(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The button of the active window inside the main window that Alt+letter in `target`
    // presses, if any.
    static QAbstractButton* windowButtonFor(QObject* target, const QKeyEvent& key);
};

// Installs the rules on the application, once.
void InstallKeyboardRules();
