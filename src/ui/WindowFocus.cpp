#include "WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class WindowFocusRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                returnFocusFrom(*widget);
        return false;
    }

private:
    // Only a dialog or box that had the focus hands it back, and only while the program has
    // it: a window closing behind another, or while the user is in another program, leaves
    // the focus where it is.
    static void returnFocusFrom(QWidget& closing)
    {
        const Qt::WindowType type = closing.windowType();
        if ((type != Qt::Dialog && type != Qt::Sheet) || !closing.parentWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        if ((active && active != &closing) || QGuiApplication::applicationState() != Qt::ApplicationActive)
            return;
        QPointer<QWidget> owner = closing.parentWidget()->window();
        // After the window system has dealt with the closed window: it may have handed the
        // focus on by itself, or to no window at all.
        QTimer::singleShot(0, owner, [owner] {
            QWidget* now = QApplication::activeWindow();
            if (owner && owner->isVisible() && (!now || !now->isVisible()))
                owner->activateWindow();
        });
    }
};

} // namespace

void InstallWindowFocusRules()
{
    static QPointer<WindowFocusRules> installed;
    if (installed || !qApp)
        return;
    installed = new WindowFocusRules(qApp);
    qApp->installEventFilter(installed);
}
