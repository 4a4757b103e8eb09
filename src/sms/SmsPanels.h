#pragma once

#include <QString>

// The main window's status panels that the SMS engine writes, and its texts.
namespace sms {

enum Panel { FunctionPanel = 1, GatewayPanel = 2, BalancePanel = 3 };

inline const QString FunctionOnText = QStringLiteral("短信功能已开启");
inline const QString FunctionOffText = QStringLiteral("短信功能未开启");
inline const QString GatewayPrefix = QStringLiteral("网关状态：");
inline const QString GatewayNormalText = QStringLiteral("网关状态：正常");
inline const QString GatewayUnknownText = QStringLiteral("网关状态：未知");
inline const QString GatewayBrokenText = QStringLiteral("网关状态：异常");
inline const QString GatewayOutOfHoursText = QStringLiteral("网关状态：本时间段停止发送短信");
inline const QString BalancePrefix = QStringLiteral("剩余条数：");
inline const QString BalanceUnknownText = QStringLiteral("剩余条数：未知");

// SmsSenderState values.
enum SenderState { SenderOff = 0, SenderReady = 1, SenderSending = 2, SenderGatewayError = 3 };

} // namespace sms
