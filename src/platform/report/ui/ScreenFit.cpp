#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace report {

void resizeWithinScreen(QWidget* window, const QSize& wanted)
{
    // Title bar and frame of a usual window manager.
    const QSize frame(16, 40);
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->resize(screen ? wanted.boundedTo(screen->availableSize() - frame) : wanted);
}

} // namespace report
