#pragma once

#include <QObject>
#include <functional>

// Watches every mouse-button press, release and double click of the application and
// hands its target to a test; the event itself goes on as usual.
class PopupCloser : public QObject
{
public:
    explicit PopupCloser(std::function<void(QObject* target)> onMouseButton, QObject* parent = nullptr);
    ~PopupCloser() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QObject*)> m_onMouseButton;
};
