#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <memory>

namespace sys {

// How long the user has not touched keyboard or mouse.
class IdleSource
{
public:
    virtual ~IdleSource() = default;
    virtual qint64 idleSeconds() const = 0;
};

// Watches every input event of the application (installed as an application-wide event
// filter) and measures the time since the last one on a monotonic timer.
class InputIdleSource : public QObject, public IdleSource
{
public:
    explicit InputIdleSource(QObject* parent = nullptr);
    qint64 idleSeconds() const override;
    void touch() { m_sinceInput.restart(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_sinceInput;
};

class FakeIdleSource : public IdleSource
{
public:
    qint64 idleSeconds() const override { return seconds; }
    qint64 seconds = 0;
};

// The process-wide idle source; a fake that reports no idle time until one is set.
IdleSource& idleSource();
void setIdleSource(std::shared_ptr<IdleSource> source);

} // namespace sys
