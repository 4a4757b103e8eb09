#include "ErrorLog.h"

#include "ProgramState.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <QDir>
#include <QFile>

void AppendErrorLog(const QString& text)
{
    const QString folder = AppPath(QStringLiteral("ErrorLog"));
    if (!QDir().mkpath(folder))
        return;
    QFile file(folder + QLatin1Char('/') + text::dateText(sys::today()) + QStringLiteral(".txt"));
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes;
    if (isNew || file.size() == 0)
        bytes.append("\xFF\xFE", 2);
    bytes.reserve(bytes.size() + text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    file.write(bytes);
}
