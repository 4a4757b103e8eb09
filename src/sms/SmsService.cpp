/*
 * Drives the main window's SMS part. loadSettings fills the program state from SM_WebType and the
 * first sm_smsconfig row, passes gateway settings to a running sender and writes the three status
 * panels. When SMS can work, it ends with a balance query. start creates and runs a TMyThread
 * whose panel texts are re-emitted through this object's panelText signal. stop joins the sender
 * and drops it.
 */
#include "SmsService.h"

#include "SmsPanels.h"
#include "SmsSendTime.h"
#include "TMyThread.h"
#include "core/ConfigIni.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"

SmsService::SmsService(QObject* parent) : QObject(parent) {}

SmsService::~SmsService()
{
    // Joining here keeps the sender thread from outliving the object whose signal it feeds.
    stop();
}

void SmsService::loadSettings()
{
    ProgramState& s = State();
    s.SmsGatewayType = ReadConfigInt(QStringLiteral("SM_WebType"), 0);

    SelectRows(QStringLiteral("sm_smsconfig"), QStringLiteral("*"), QStringLiteral("smsconfigid asc"), {});
    const db::Query& q = ShareDM1->ShareQuery1;
    // Without a config row every SMS setting reads as zero or empty. The account check below then
    // leaves the sender off.
    const bool hasRow = !q.eof();
    s.SmsSendType = hasRow ? q.asInt(QStringLiteral("sendtype")) : 0;
    s.SmsDefaultTemplate = hasRow ? q.asInt(QStringLiteral("defaulttemplet")) : 0;
    s.SmsAccount = hasRow ? q.asString(QStringLiteral("webname")) : QString();
    s.SmsPassword = hasRow ? q.asString(QStringLiteral("webpwd")) : QString();
    for (int i = 0; i < 6; ++i)
        s.SmsTemplates[size_t(i)] = hasRow ? q.asString(QStringLiteral("templet%1").arg(i + 1)) : QString();
    s.SmsCompanyName = hasRow ? q.asString(QStringLiteral("companyname")) : QString();
    s.SmsSignature = hasRow ? q.asString(QStringLiteral("signature")) : QString();
    ShareDM1->ShareQuery1.close();

    const SmsGatewaySettings settings = SmsGatewaySettings::fromProgramState();
    // A running sender takes the new settings at once. Without one, start reads them from the
    // program state later.
    if (m_sender)
        m_sender->setGatewaySettings(settings);

    if (!s.SmsEnabled) {
        s.SmsSenderState = sms::SenderOff;
        emit panelText(sms::FunctionPanel, sms::FunctionOffText);
        emit panelText(sms::GatewayPanel, sms::GatewayUnknownText);
        emit panelText(sms::BalancePanel, sms::BalanceUnknownText);
        return;
    }
    emit panelText(sms::FunctionPanel, sms::FunctionOnText);
    if (s.SmsAccount.isEmpty() || s.SmsPassword.isEmpty()) {
        s.SmsSenderState = sms::SenderOff;
        emit panelText(sms::GatewayPanel, sms::GatewayUnknownText);
        emit panelText(sms::BalancePanel, sms::BalanceUnknownText);
        return;
    }
    // Outside the send hours only the in-window flag is cleared. The state still becomes ready,
    // and the balance is still queried.
    if (!IsSmsSendTime())
        s.SmsInSendWindow = false;
    s.SmsSenderState = sms::SenderReady;
    runBalanceQuery();
}

QString SmsService::queryBalance()
{
    const ProgramState& s = State();
    if (!s.SmsEnabled)
        return SmsOffText;
    if (s.SmsAccount.isEmpty() || s.SmsPassword.isEmpty())
        return NoAccountText;
    runBalanceQuery();
    return BalanceDoneText;
}

void SmsService::runBalanceQuery()
{
    SmsGatewayHooks hooks;
    hooks.writePanel = [this](int panel, const QString& text) { emit panelText(panel, text); };
    // Smsid -1 and no recordResult hook mean a balance query records nothing on any message. The
    // call blocks until the gateway answers or times out.
    CallSmsGateway(SmsGatewaySettings::fromProgramState(), SmsGatewayOperation::Balance, {}, {}, -1, hooks);
}

void SmsService::start()
{
    SmsSenderOptions options;
    options.databasePath = DatabasePath();
    start(options);
}

void SmsService::start(const SmsSenderOptions& options)
{
    // A running sender is kept as it is. A finished one is replaced, and the assignment destroys
    // it only after the new one is built.
    if (m_sender && m_sender->isRunning())
        return;
    m_sender = std::make_unique<TMyThread>(options);
    m_sender->setGatewaySettings(SmsGatewaySettings::fromProgramState());
    connect(m_sender.get(), &TMyThread::panelText, this, &SmsService::panelText);
    m_sender->start();
}

bool SmsService::stop()
{
    if (!m_sender)
        return true;
    const bool inTime = m_sender->stop();
    m_sender.reset();
    return inTime;
}

bool SmsService::isRunning() const
{
    return m_sender && m_sender->isRunning();
}
