#pragma once

#include <QTabBar>
#include <functional>

// The tab strip under the toolbar: one tab per open MDI child. Tells its owner whenever
// the tabs' layout changed, so the close button can follow the selected tab.
class MainTabStrip : public QTabBar
{
public:
    explicit MainTabStrip(QWidget* parent = nullptr) : QTabBar(parent) {}
    std::function<void()> onLayoutChange;

protected:
    void tabLayoutChange() override
    {
        QTabBar::tabLayoutChange();
        if (onLayoutChange)
            onLayoutChange();
    }
};
