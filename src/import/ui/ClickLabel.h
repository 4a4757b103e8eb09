#pragma once

#include <QLabel>
#include <functional>

// A label that acts on a click: the wizards' template links.
class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
