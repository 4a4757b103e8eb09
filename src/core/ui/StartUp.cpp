#include "StartUp.h"

#include "AppIcon.h"

#include <QGuiApplication>
#include <QScreen>

#include "TForm_Main.h"
#include "TForm_XT_UserLogin.h"
#include "TFrm_Company.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/OperatorLogin.h"
#include "platform/sys/ClockSetter.h"
#include "platform/sys/IdleSource.h"
#include "platform/sys/SingleInstance.h"
#include "platform/text/ChineseLocale.h"
#include "ui/ChineseUi.h"
#include "ui/DesktopShell.h"
#include "ui/InfoBox.h"
#include "ui/TForm_XT_MyHint.h"
#include "ui/WaitWindowBusyWait.h"
#include "ui/WidgetPrompter.h"

#include <QApplication>

void InstallDesktopServices(QApplication& app)
{
    app.setWindowIcon(ApplicationIcon());
    text::installChineseLocale(app);
    InstallChineseFonts();
    sys::setPrompter(std::make_shared<WidgetPrompter>());
    sys::setShell(std::make_shared<DesktopShell>());
    auto idle = std::make_shared<sys::InputIdleSource>();
    app.installEventFilter(idle.get());
    sys::setIdleSource(idle);
    sys::setClockSetter(std::make_shared<sys::SystemClockSetter>());
}

StartUpResult StartProgram(const StartUpOptions& options)
{
    StartUpResult result;
    ProgramState& s = State();
    s.SmsSenderState = 0;
    s.SmsInSendWindow = 1;
    s.IsLoggedIn = false;
    s.MainShownForLogin = false;
    QCoreApplication::setApplicationName(AppTitleBuiltIn);

    if (options.singleInstance) {
        // Held until the process ends.
        static sys::SingleInstance instance(AppTitleBuiltIn);
        if (!instance.acquire())
            return result;
    }
    try {
        SetShareConnBusyWait(std::make_shared<WaitWindowBusyWait>());
        if (const QString notice = ConnectDatabase(); !notice.isEmpty())
            ShowInfoBox(notice);
        {
            TForm_XT_UserLogin login;
            login.LoginMode = 1;
            login.exec();
        }
        if (!s.IsLoggedIn)
            return result;
        if (CompanyPromptDue()) {
            TFrm_Company company;
            company.makeFirstRunPrompt();
            company.exec();
        }
        result.main = std::make_unique<TForm_Main>();
        CreateSharedWindows();
        if (options.showMain) {
            // Without a window manager "maximised" means nothing: take the screen's size first.
            if (QScreen* screen = QGuiApplication::primaryScreen())
                result.main->setGeometry(screen->availableGeometry());
            result.main->showMaximized();
        }
    } catch (const DatabaseFaultError& e) {
        // Nothing is written into a folder its owner made read-only, the log included.
        if (e.fault() != DatabaseFault::ReadOnly)
            LogDatabaseError(e.code(), e.detail());
        // The user has just been asked about the lock and chose to give up.
        if (e.fault() != DatabaseFault::Locked)
            ShowExceptionBox(e.message());
        result.main.reset();
        result.exitCode = 1;
    } catch (...) {
        ShowExceptionBox(CurrentExceptionMessage());
        result.main.reset();
        result.exitCode = 1;
    }
    return result;
}
