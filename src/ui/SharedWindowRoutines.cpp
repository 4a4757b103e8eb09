#include "SharedWindowRoutines.h"

#include "core/shell/ShellTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

namespace {
std::function<void(qint64, int)>& billOpLogHandler()
{
    static std::function<void(qint64, int)> handler;
    return handler;
}
} // namespace

void SyncMainTab(bool activate, const QString& caption)
{
    const QString key = TabKey(caption);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QLatin1String("Form_Main"))
            continue;
        for (QTabBar* strip : top->findChildren<QTabBar*>(QStringLiteral("PageControlEx"))) {
            for (int i = 0; i < strip->count(); ++i) {
                if (strip->tabText(i) != key)
                    continue;
                if (activate)
                    strip->setCurrentIndex(i);
                else
                    strip->removeTab(i);
                break;
            }
        }
    }
}

void CloseOwnWindow(QWidget* window)
{
    if (!window)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

void PopupMenuBelow(QWidget* control, QMenu* menu)
{
    if (!control || !menu)
        return;
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

bool IsMouseButtonEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void CheckAllBoxes(QWidget* panel, bool checked)
{
    if (!panel)
        return;
    for (QCheckBox* box : panel->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (box->metaObject() == &QCheckBox::staticMetaObject)
            box->setChecked(checked);
    }
}

void ShowBillOpLog(qint64 billId, int logFlag)
{
    if (billOpLogHandler())
        billOpLogHandler()(billId, logFlag);
}

void SetBillOpLogHandler(std::function<void(qint64, int)> handler)
{
    billOpLogHandler() = std::move(handler);
}
