#pragma once

#include <QSize>

class QWidget;

namespace report {

// Sizes a top-level window as wanted, but never beyond the screen's work area less room for
// its title bar and frame, so nothing of it falls off a small screen.
void resizeWithinScreen(QWidget* window, const QSize& wanted);

} // namespace report
