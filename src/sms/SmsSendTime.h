#pragma once

#include <QDateTime>

// Gateway 2 sends at any hour; gateway 1 from 08:00:00 to 20:00:00 of the day, both ends
// included. The first form reads SmsGatewayType and the program's clock.
bool IsSmsSendTime();
bool IsSmsSendTime(int gatewayType, const QDateTime& now);
