#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace masterdata {

// The 50-pixel bar above a list; its layout receives the buttons and search fields.
QWidget* makeTopBar(QWidget* parent, QHBoxLayout** layout);
// A flat bar button carrying its given name.
QPushButton* addBarButton(QWidget* bar, QHBoxLayout* layout, const QString& text, const char* objectName);

} // namespace masterdata
