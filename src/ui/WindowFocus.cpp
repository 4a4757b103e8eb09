#include "WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The window, and the field in it, that have the focus back when a dialog closes.
struct FocusHome
{
    QPointer<QWidget> window;
    QPointer<QWidget> field;
};

bool IsDialog(const QWidget& window)
{
    return window.windowType() == Qt::Dialog || window.windowType() == Qt::Sheet;
}

class WindowFocusRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous())
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
                if (event->type() == QEvent::Show)
                    shown(*widget);
                else if (IsDialog(*widget))
                    dialogClosed(*widget);
            }
        return false;
    }

private:
    void shown(QWidget& window)
    {
        // Lists, tips and the wait window never take the focus.
        if (window.windowType() == Qt::Popup || window.windowType() == Qt::ToolTip
            || window.testAttribute(Qt::WA_ShowWithoutActivating))
            return;
        // A window shown after a dialog closed keeps the focus; a dialog shown then (a question
        // right after an edit) opened while no window had it, and hands it back where the closed
        // one would have.
        std::optional<FocusHome> home = std::exchange(m_pending, std::nullopt);
        if (!IsDialog(window))
            return;
        if (!home) {
            QWidget* active = QApplication::activeWindow();
            if (!active && window.parentWidget())
                active = window.parentWidget()->window();
            home = FocusHome{active, QApplication::focusWidget()};
        }
        takeHome(window);
        m_open.emplace_back(&window, *home);
    }

    void dialogClosed(QWidget& dialog)
    {
        const std::optional<FocusHome> home = takeHome(dialog);
        if (!home || !home->window || !home->window->isVisible() || !hadTheFocus(dialog, *home))
            return;
        // The field now, before the caller goes on and may move the focus on purpose.
        QWidget* field = home->field;
        if (field && field->window() == home->window && field->isVisible() && field->isEnabled()
            && home->window->focusWidget() != field)
            field->setFocus(Qt::ActiveWindowFocusReason);
        // The window once the window system has dealt with the closed one.
        m_pending = home;
        QTimer::singleShot(0, this, [this] { returnPendingFocus(); });
    }

    // A dialog closing behind another window, or while the user is in another program, leaves
    // the focus where it is. One closed before the window system made it active still counts:
    // the window system may yet hand it the focus after it has gone.
    bool hadTheFocus(const QWidget& dialog, const FocusHome& home) const
    {
        const QWidget* active = QApplication::activeWindow();
        if (active == &dialog || active == home.window)
            return true;
        if (active && active->isVisible())
            return false;
        // A box of this dialog has just closed and handed the focus back to it.
        if (m_pending && m_pending->window == &dialog)
            return true;
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    }

    void returnPendingFocus()
    {
        const std::optional<FocusHome> home = std::exchange(m_pending, std::nullopt);
        if (home && home->window && home->window->isVisible() && QApplication::activeWindow() != home->window)
            home->window->activateWindow();
    }

    std::optional<FocusHome> takeHome(const QWidget& dialog)
    {
        std::optional<FocusHome> home;
        for (auto it = m_open.begin(); it != m_open.end();) {
            if (it->first == &dialog)
                home = it->second;
            if (!it->first || it->first == &dialog)
                it = m_open.erase(it);
            else
                ++it;
        }
        return home;
    }

    std::vector<std::pair<QPointer<QWidget>, FocusHome>> m_open;
    std::optional<FocusHome> m_pending;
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
