#include "IdleSource.h"

#include <QEvent>

namespace sys {

InputIdleSource::InputIdleSource(QObject* parent) : QObject(parent)
{
    m_sinceInput.start();
}

qint64 InputIdleSource::idleSeconds() const
{
    return m_sinceInput.elapsed() / 1000;
}

bool InputIdleSource::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_sinceInput.restart();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {
std::shared_ptr<IdleSource>& current()
{
    static std::shared_ptr<IdleSource> s = std::make_shared<FakeIdleSource>();
    return s;
}
} // namespace

IdleSource& idleSource()
{
    return *current();
}

void setIdleSource(std::shared_ptr<IdleSource> source)
{
    current() = source ? std::move(source) : std::make_shared<FakeIdleSource>();
}

} // namespace sys
