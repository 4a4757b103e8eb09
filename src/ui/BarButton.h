#pragma once

#include <QString>

class QToolButton;
class QWidget;

// A flat button of a list window's top bar, carrying its given name.
QToolButton* MakeBarButton(QWidget* parent, const char* objectName, const QString& text);
