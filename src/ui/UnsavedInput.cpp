#include "UnsavedInput.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {

// The caption the user knows the part by: its dialog's, or its window's inside the main window.
QString captionOf(const QWidget* part)
{
    for (const QWidget* w = part; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
            return w->windowTitle();
    }
    return {};
}

} // namespace

QStringList WindowsHoldingUnsavedInput(const QList<QWidget*>& windows)
{
    QStringList captions;
    auto ask = [&captions](const QWidget* w) {
        const auto* input = dynamic_cast<const UnsavedInput*>(w);
        if (!input || !input->holdsUnsavedInput())
            return;
        const QString caption = captionOf(w);
        if (!captions.contains(caption))
            captions << caption;
    };
    for (const QWidget* window : windows) {
        if (!window)
            continue;
        ask(window);
        for (const QWidget* part : window->findChildren<QWidget*>())
            ask(part);
    }
    return captions;
}
