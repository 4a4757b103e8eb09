/*
 * Plugs the SMS service into the main window through MainSmsHook's factory: each hook owns one
 * SmsService, passes the window's commands to it and shows its texts in the status panels.
 */
#include "SmsMainWindowHook.h"

#include "core/ui/MainSmsHook.h"
#include "core/ui/TForm_Main.h"
#include "sms/SmsService.h"

namespace {

class SmsMainWindowHook : public MainSmsHook
{
public:
    explicit SmsMainWindowHook(TForm_Main& main)
    {
        // The service hands the sender thread's texts over to its own thread first.
        QObject::connect(&m_service, &SmsService::panelText, &main,
                         [&main](int panel, const QString& text) { main.SetStatusPanelText(panel, text); },
                         Qt::AutoConnection);
    }
    // Stops the sender before the service is destroyed.
    ~SmsMainWindowHook() override { m_service.stop(); }

    void loadSettings() override { m_service.loadSettings(); }
    QString queryBalance() override { return m_service.queryBalance(); }
    void start() override { m_service.start(); }
    void stop() override { m_service.stop(); }

private:
    SmsService m_service;
};

} // namespace

void InstallSmsMainWindowHook()
{
    MainSmsHook::setFactory([](TForm_Main& main) { return std::make_unique<SmsMainWindowHook>(main); });
}
