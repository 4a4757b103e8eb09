#pragma once

#include <QObject>

class QAbstractButton;
class QDateTimeEdit;
class QKeyEvent;

// The keyboard of the program, the same in every window:
// - Enter or keypad Enter on a focused push, tool or link-like button presses it (Qt
//   presses only auto-default buttons in dialogs); Enter in a field still reaches the field
//   and the dialog's default;
// - in the active window inside the main window, Alt+letter presses that window's own
//   button before the menu bar takes the letter; F10 opens the menu bar;
// - an Alt+letter that no button and no menu takes types nothing (AltGr and the input
//   method type as usual);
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
