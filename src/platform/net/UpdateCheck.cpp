#include "UpdateCheck.h"

#include "HttpClient.h"

#include <QStringList>

namespace net {

bool parseUpdateInfo(const QByteArray& content, UpdateInfo& info)
{
    info = {};
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("version"))
            info.version = value;
        else if (key == QLatin1String("url"))
            info.url = value;
        else if (key == QLatin1String("notes"))
            info.notes = value;
    }
    if (info.version.isEmpty())
        return false;
    for (const QString& part : info.version.split(QLatin1Char('.'))) {
        bool ok = false;
        part.toUInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

int compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qulonglong x = i < pa.size() ? pa[i].toULongLong() : 0;
        const qulonglong y = i < pb.size() ? pb[i].toULongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

UpdateCheckResult checkForUpdate(const QString& infoAddress, const QString& currentVersion)
{
    UpdateCheckResult result;
    if (infoAddress.trimmed().isEmpty())
        return result;
    HttpRequest request;
    request.url = infoAddress.trimmed();
    const HttpResponse response = HttpClient::perform(request);
    if (!response.isSuccess()) {
        result.status = UpdateCheckResult::Failed;
        result.error = response.completed ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
        return result;
    }
    if (!parseUpdateInfo(response.body, result.info)) {
        result.status = UpdateCheckResult::Failed;
        result.error = QStringLiteral("升级信息文件格式不正确");
        return result;
    }
    result.status = compareVersions(result.info.version, currentVersion) > 0 ? UpdateCheckResult::NewerAvailable
                                                                             : UpdateCheckResult::UpToDate;
    return result;
}

} // namespace net
