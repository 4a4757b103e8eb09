#include "SmsGateway.h"

#include "SmsPanels.h"
#include "UrlEncode.h"
#include "core/ConfigIni.h"
#include "core/ProgramState.h"
#include "platform/net/HttpClient.h"

#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <mutex>

namespace {

const QString gateway1SendPath = QStringLiteral("/WebAPI/SmsAPI.asmx/SendSmsExt");
const QString gateway1BalancePath = QStringLiteral("/WebAPI/SmsAPI.asmx/GetBalance");
const QString gateway2SendPath = QStringLiteral("/send/gsend.aspx?");
const QString gateway2BalancePath = QStringLiteral("/send/getfee.aspx?");

// Keeps the two threads' gateway calls and their panel texts from interleaving.
std::mutex& gatewayCallMutex()
{
    static std::mutex m;
    return m;
}

QString gateway2ErrorText(const QString& code)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("6002"), QStringLiteral("用户帐号不正确")},
        {QStringLiteral("6008"), QStringLiteral("无效的手机号码")},
        {QStringLiteral("6009"), QStringLiteral("手机号码是黑名单")},
        {QStringLiteral("6010"), QStringLiteral("用户密码不正确")},
        {QStringLiteral("6011"), QStringLiteral("短信内容超过了最大长度限制")},
        {QStringLiteral("6012"), QStringLiteral("该企业用户设置了ip限制")},
        {QStringLiteral("6013"), QStringLiteral("该企业用户余额不足")},
        {QStringLiteral("6014"), QStringLiteral("发送短信内容不能为空")},
        {QStringLiteral("6015"), QStringLiteral("发送内容中含非法字符")},
        {QStringLiteral("6019"), QStringLiteral("账户已停机，请联系客服")},
        {QStringLiteral("6021"), QStringLiteral("扩展号码未备案")},
        {QStringLiteral("6023"), QStringLiteral("发送手机号码超过太长，已超过300个号码")},
        {QStringLiteral("6024"), QStringLiteral("定制时间不正确")},
        {QStringLiteral("6025"), QStringLiteral("扩展号码太长（总长度超过20位）")},
        {QStringLiteral("6080"), QStringLiteral("提交异常，请联系服务商解决")},
        {QStringLiteral("6085"), QStringLiteral("短信内容为空")},
    };
    return texts.value(code, QStringLiteral("未知"));
}

SmsGatewayOutcome outcome(SmsGatewayOutcome::Kind kind, const QString& errorText = {}, const QString& balance = {})
{
    SmsGatewayOutcome o;
    o.kind = kind;
    o.errorText = errorText;
    o.balance = balance;
    return o;
}

SmsGatewayOutcome readGateway1(SmsGatewayOperation operation, const QByteArray& reply)
{
    if (reply.isEmpty() || !reply.contains("</APIResult>"))
        return outcome(SmsGatewayOutcome::NoReply);
    QXmlStreamReader xml(reply);
    QString code;
    QString result;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                const auto name = xml.name();
                if (name == QLatin1String("Code") || name == QLatin1String("Result")) {
                    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    --depth; // readElementText consumed the end element
                    (name == QLatin1String("Code") ? code : result) = text;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError())
        return outcome(SmsGatewayOutcome::Unreadable);
    bool ok = false;
    const qlonglong value = code.trimmed().toLongLong(&ok);
    if (!ok)
        return outcome(SmsGatewayOutcome::Unreadable);
    if (value < 0)
        return outcome(SmsGatewayOutcome::GatewayError, result);
    return outcome(SmsGatewayOutcome::Success, {},
                   operation == SmsGatewayOperation::Balance ? QString::number(value) : QString());
}

SmsGatewayOutcome readGateway2(SmsGatewayOperation operation, const QByteArray& reply)
{
    if (reply.isEmpty())
        return outcome(SmsGatewayOutcome::NoReply);
    QStringDecoder gbk("GBK");
    const QString text = gbk.isValid() ? QString(gbk.decode(reply)) : QString::fromLocal8Bit(reply);
    const QStringList items = text.split(QLatin1Char('&'));
    const QString first = items.value(0);
    if (operation == SmsGatewayOperation::Send) {
        if (first == QLatin1String("num=0")) {
            if (items.size() < 5)
                return outcome(SmsGatewayOutcome::Unreadable);
            return outcome(SmsGatewayOutcome::GatewayError, gateway2ErrorText(items.at(4).mid(6)));
        }
        // Only a count of messages taken is an acceptance; an HTML page or anything else
        // is not.
        if (first.startsWith(QLatin1String("num=")))
            return outcome(SmsGatewayOutcome::Success);
        return outcome(SmsGatewayOutcome::NoReply);
    }
    const QString balance = first.contains(QLatin1String("id=")) ? first.mid(3) : QString();
    bool ok = false;
    const qlonglong value = balance.toLongLong(&ok);
    if (!ok)
        return outcome(SmsGatewayOutcome::GatewayError, QStringLiteral("未知"));
    if (value < 0) {
        if (items.size() < 3)
            return outcome(SmsGatewayOutcome::Unreadable);
        return outcome(SmsGatewayOutcome::GatewayError, gateway2ErrorText(items.at(2).mid(6)));
    }
    return outcome(SmsGatewayOutcome::Success, {}, QString::number(value));
}

} // namespace

SmsGatewaySettings SmsGatewaySettings::fromProgramState()
{
    const ProgramState& s = State();
    SmsGatewaySettings settings;
    settings.gatewayType = s.SmsGatewayType;
    settings.account = s.SmsAccount;
    settings.password = s.SmsPassword;
    settings.gatewayUrl1 = ReadConfigText(GatewayUrl1Key).trimmed();
    settings.gatewayUrl2 = ReadConfigText(GatewayUrl2Key).trimmed();
    return settings;
}

SmsGatewayOutcome ReadSmsGatewayReply(int gatewayType, SmsGatewayOperation operation, const QByteArray& reply)
{
    return gatewayType == 0 ? readGateway1(operation, reply) : readGateway2(operation, reply);
}

QString SmsGatewayFormLine(const SmsGatewaySettings& settings, SmsGatewayOperation operation,
                           const QString& mobile, const QString& content)
{
    const bool send = operation == SmsGatewayOperation::Send;
    if (settings.gatewayType == 0) {
        QString line = QStringLiteral("user=") + UrlEncodeUtf8(settings.account) + QStringLiteral("&pwd=")
            + UrlEncodeUtf8(settings.password);
        if (send)
            line += QStringLiteral("&mobiles=") + UrlEncodeUtf8(mobile) + QStringLiteral("&contents=")
                + UrlEncodeUtf8(content) + QStringLiteral("&chid=0&sendtime=");
        return line;
    }
    QString line = QStringLiteral("name=") + UrlEncodeAnsi(settings.account) + QStringLiteral("&pwd=")
        + UrlEncodeAnsi(settings.password);
    if (send)
        line += QStringLiteral("&dst=") + UrlEncodeAnsi(mobile) + QStringLiteral("&msg=") + UrlEncodeAnsi(content);
    return line;
}

QByteArray PostSmsGateway(const SmsGatewaySettings& settings, bool send, const QString& formLine,
                          const std::atomic<bool>* cancel, bool* cutAfterSending)
{
    QString base = settings.baseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    const QString path = settings.gatewayType == 0 ? (send ? gateway1SendPath : gateway1BalancePath)
                                                   : (send ? gateway2SendPath : gateway2BalancePath);
    net::HttpRequest request;
    request.method = "POST";
    request.url = base + path;
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = formLine.toUtf8();
    request.connectTimeoutMs = settings.connectTimeoutMs;
    request.readTimeoutMs = settings.readTimeoutMs;
    request.totalTimeoutMs = settings.connectTimeoutMs + 2 * settings.readTimeoutMs;
    request.cancel = cancel;
    const net::HttpResponse response = net::HttpClient::perform(request);
    if (cutAfterSending)
        *cutAfterSending = response.failure == net::HttpResponse::Failure::Cancelled && response.requestSent;
    if (!response.isSuccess())
        return {};
    return response.body;
}

SmsGatewayOutcome CallSmsGateway(const SmsGatewaySettings& settings, SmsGatewayOperation operation,
                                 const QString& mobile, const QString& content, qint64 smsid,
                                 const SmsGatewayHooks& hooks)
{
    const auto writePanel = [&](int panel, const QString& text) {
        if (hooks.writePanel)
            hooks.writePanel(panel, text);
    };
    const bool send = operation == SmsGatewayOperation::Send;
    std::unique_lock lock(gatewayCallMutex());

    SmsGatewayOutcome result;
    if (settings.baseUrl().trimmed().isEmpty()) {
        result = outcome(SmsGatewayOutcome::NotConfigured);
    } else {
        bool cut = false;
        const QByteArray reply = PostSmsGateway(settings, send, SmsGatewayFormLine(settings, operation, mobile, content),
                                                hooks.cancel, &cut);
        result = send && cut ? outcome(SmsGatewayOutcome::CutOff)
                             : ReadSmsGatewayReply(settings.gatewayType, operation, reply);
    }

    switch (result.kind) {
    case SmsGatewayOutcome::Success:
        writePanel(sms::GatewayPanel,
                   State().SmsInSendWindow.load() ? sms::GatewayNormalText : sms::GatewayOutOfHoursText);
        if (!send)
            writePanel(sms::BalancePanel, sms::BalancePrefix + result.balance);
        State().SmsSenderState = sms::SenderReady;
        break;
    case SmsGatewayOutcome::GatewayError:
        writePanel(sms::GatewayPanel, sms::GatewayPrefix + result.errorText);
        writePanel(sms::BalancePanel, sms::BalanceUnknownText);
        State().SmsSenderState = sms::SenderGatewayError;
        break;
    case SmsGatewayOutcome::Unreadable:
        writePanel(sms::GatewayPanel, sms::GatewayBrokenText);
        writePanel(sms::BalancePanel, sms::BalanceUnknownText);
        State().SmsSenderState = sms::SenderGatewayError;
        break;
    case SmsGatewayOutcome::NoReply:
    case SmsGatewayOutcome::NotConfigured:
    case SmsGatewayOutcome::CutOff:
        writePanel(sms::GatewayPanel, sms::GatewayUnknownText);
        writePanel(sms::BalancePanel, sms::BalanceUnknownText);
        State().SmsSenderState = sms::SenderGatewayError;
        break;
    }
    lock.unlock();

    // Nothing left the machine without an address, so no attempt is used up; a cut-off send
    // is neither taken nor refused as far as anyone here knows.
    if (send && result.kind != SmsGatewayOutcome::NotConfigured && result.kind != SmsGatewayOutcome::CutOff
        && hooks.recordResult
        && !hooks.recordResult(smsid, result.isSuccess())) {
        writePanel(sms::GatewayPanel, sms::GatewayBrokenText);
        writePanel(sms::BalancePanel, sms::BalanceUnknownText);
        State().SmsSenderState = sms::SenderGatewayError;
    }
    return result;
}
