#pragma once

#include <QEvent>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Selects (activate) or removes the main window's tab of the MDI child with that caption.
// An unknown caption does nothing.
void SyncMainTab(bool activate, const QString& caption);

// Closes a window, whatever asks (Esc, 退出): inside the main window its MDI frame, which
// removes the tab and frees the window (closing only the window inside would leave an empty
// frame); elsewhere the window itself.
void CloseOwnWindow(QWidget* window);

// Opens the popup menu with its top-left corner at the control's bottom-left corner.
void PopupMenuBelow(QWidget* control, QMenu* menu);

// A press, release or double click of a mouse button, in a window's client area or on its frame.
bool IsMouseButtonEvent(QEvent::Type type);

// Checks or clears every check box that is a direct child of the panel; boxes inside inner
// containers and other controls are left alone.
void CheckAllBoxes(QWidget* panel, bool checked);

// The operation log of one receipt. Its window comes with the receipt query work, which
// sets the handler; without one nothing happens.
void ShowBillOpLog(qint64 billId, int logFlag);
void SetBillOpLogHandler(std::function<void(qint64 billId, int logFlag)> handler);
