#pragma once

#include <QString>
#include <functional>
#include <memory>

class TForm_Main;

// What the main window needs of the SMS sender. The SMS part provides it (an adapter over
// its service whose status texts go to TForm_Main::SetStatusPanelText for panels 1 to 3)
// and installs a factory; without one the main window shows the SMS panels as off/unknown.
class MainSmsHook
{
public:
    virtual ~MainSmsHook() = default;
    // Steps 5 to 7 of LoadSettings: SMS settings into the program state, panels 1 to 3,
    // the first balance query.
    virtual void loadSettings() = 0;
    // 查询余额: returns the text the main window shows.
    virtual QString queryBalance() = 0;
    // After the main window was shown.
    virtual void start() = 0;
    // Signals the sender and joins it with a bounded wait; safe to call more than once.
    virtual void stop() = 0;

    using Factory = std::function<std::unique_ptr<MainSmsHook>(TForm_Main&)>;
    static void setFactory(Factory factory);
    static std::unique_ptr<MainSmsHook> create(TForm_Main& main);
};
