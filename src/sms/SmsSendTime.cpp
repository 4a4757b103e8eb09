/*
 * Decides whether a message may go out now; only gateway 1 is limited to daytime hours.
 */
#include "SmsSendTime.h"

#include "core/ProgramState.h"
#include "platform/sys/Clock.h"

bool IsSmsSendTime(int gatewayType, const QDateTime& now)
{
    if (gatewayType != 0)
        return true;
    const QTime t = now.time();
    return t >= QTime(8, 0, 0) && t <= QTime(20, 0, 0);
}

bool IsSmsSendTime()
{
    return IsSmsSendTime(State().SmsGatewayType, sys::now());
}
