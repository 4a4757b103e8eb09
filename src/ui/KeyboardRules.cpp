#include "KeyboardRules.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key)
{
    return key.modifiers() & ~Qt::KeypadModifier;
}

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiersOf(key) == Qt::NoModifier;
}

// Alt with a key that types a character, Shift or not. AltGr reaches the program as a
// modifier of its own, as none or as Ctrl+Alt, never as Alt alone, so its characters type.
bool isStrayAltCharacter(const QKeyEvent& key)
{
    if ((modifiersOf(key) & ~Qt::ShiftModifier) != Qt::AltModifier)
        return false;
    const QString text = key.text();
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

// Menus take their letters from the key press itself: an open menu, and the menu bar while
// it is walked with the keyboard.
bool takesAltLettersItself(const QWidget& target)
{
    return qobject_cast<const QMenuBar*>(&target) || target.window()->windowType() == Qt::Popup;
}

// The buttons Enter presses: push buttons (flat, link-like ones among them) and tool
// buttons. Check boxes and radio buttons leave Enter to the dialog's default button.
QAbstractButton* enterPressable(QObject* target)
{
    if (qobject_cast<QPushButton*>(target) || qobject_cast<QToolButton*>(target))
        return static_cast<QAbstractButton*>(target);
    return nullptr;
}

bool opensCalendar(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_F4 && modifiersOf(key) == Qt::NoModifier)
        || (key.key() == Qt::Key_Down && modifiersOf(key) == Qt::AltModifier);
}

QMenuBar* menuBarOf(QObject* target)
{
    auto* widget = qobject_cast<QWidget*>(target);
    auto* main = widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr;
    return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
}

// As a click on it would: the focus moves to the button first, so the field being typed in
// is left (its checks run, an open cell editor hands its text to the grid), then it is pressed.
void pressAsClicked(QAbstractButton* button)
{
    QPointer<QAbstractButton> guard(button);
    if (button->focusPolicy() & Qt::ClickFocus)
        button->setFocus(Qt::ShortcutFocusReason);
    if (guard && guard->isEnabled() && guard->isVisible())
        guard->click();
}

} // namespace

QAbstractButton* KeyboardRules::windowButtonFor(QObject* target, const QKeyEvent& key)
{
    if (modifiersOf(key) != Qt::AltModifier || key.key() == Qt::Key_Alt)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(target);
    auto* area = widget ? widget->window()->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    if (!active || !active->widget())
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
    for (QAbstractButton* button : active->widget()->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

void KeyboardRules::openCalendar(QDateTimeEdit* edit)
{
    // Qt opens the calendar only from a press on the arrow; the press is made there.
    QStyleOptionComboBox option;
    option.initFrom(edit);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint at = edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, edit).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    // An accepted ShortcutOverride keeps the key from the shortcuts (the menu bar's Alt
    // letters among them) and brings it here again as a KeyPress, which acts.
    const bool press = event->type() == QEvent::KeyPress;
    auto* key = static_cast<QKeyEvent*>(event);
    if (QAbstractButton* button = windowButtonFor(watched, *key)) {
        if (press)
            pressAsClicked(button);
        event->accept();
        return true;
    }
    if (QAbstractButton* button = enterPressable(watched); button && button->hasFocus() && isEnter(*key)) {
        // A held key presses once.
        if (press && !key->isAutoRepeat() && button->isEnabled())
            button->click();
        event->accept();
        return true;
    }
    if (auto* edit = qobject_cast<QDateTimeEdit*>(watched); edit && edit->calendarPopup() && opensCalendar(*key)) {
        if (press && !edit->isReadOnly())
            openCalendar(edit);
        event->accept();
        return true;
    }
    // A key press that reaches a widget was taken by no shortcut: no button's Alt letter
    // and no menu's.
    if (auto* widget = qobject_cast<QWidget*>(watched);
        press && widget && isStrayAltCharacter(*key) && !takesAltLettersItself(*widget)) {
        event->accept();
        return true;
    }
    if (press && key->key() == Qt::Key_F10 && modifiersOf(*key) == Qt::NoModifier) {
        if (QMenuBar* bar = menuBarOf(watched)) {
            for (QAction* menu : bar->actions())
                if (menu->isVisible() && menu->isEnabled()) {
                    bar->setActiveAction(menu);
                    return true;
                }
        }
    }
    return false;
}

void InstallKeyboardRules()
{
    static QPointer<KeyboardRules> installed;
    if (installed || !qApp)
        return;
    installed = new KeyboardRules(qApp);
    qApp->installEventFilter(installed);
}
