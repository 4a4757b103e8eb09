#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// A part of a window that may hold input the user has not saved yet (a receipt being
// typed, an edit dialog's changed fields). Asked before the program ends under the user.
class UnsavedInput
{
public:
    virtual ~UnsavedInput() = default;
    virtual bool holdsUnsavedInput() const = 0;
};

// The captions of the windows, among `windows` and every window they own, in which some
// part holds unsaved input; each caption once, in the order found.
QStringList WindowsHoldingUnsavedInput(const QList<QWidget*>& windows);
