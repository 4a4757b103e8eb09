#include "PopupCloser.h"

#include <QCoreApplication>
#include <QEvent>

PopupCloser::PopupCloser(std::function<void(QObject*)> onMouseButton, QObject* parent)
    : QObject(parent), m_onMouseButton(std::move(onMouseButton))
{
    QCoreApplication::instance()->installEventFilter(this);
}

PopupCloser::~PopupCloser()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool PopupCloser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        if (watched->isWidgetType() && m_onMouseButton)
            m_onMouseButton(watched);
        break;
    default:
        break;
    }
    return false;
}
