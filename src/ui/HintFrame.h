#pragma once

#include <QWidget>

// The frame the wait and progress windows share: no border, 350 x 150, blue, slightly
// transparent, rounded corners, centred on the desktop.
class HintFrame : public QWidget
{
public:
    explicit HintFrame(QWidget* parent = nullptr);
    // Shows and draws the window at once, without letting the event loop run.
    void showNow();
};
