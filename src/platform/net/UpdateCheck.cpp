#include "UpdateCheck.h"

#include "HttpClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <filesystem>

namespace net {

TransferLimits TransferLimits::updateInfo()
{
    return {};
}

TransferLimits TransferLimits::installer()
{
    TransferLimits limits;
    limits.readTimeoutMs = 30000;
    limits.totalTimeoutMs = 60 * 60 * 1000; // a slow line still gets through; 取消 ends it sooner
    limits.maxBytes = InstallerMaxBytes;
    return limits;
}

namespace {

HttpRequest limitedGet(const QString& url, const TransferLimits& limits)
{
    HttpRequest request;
    request.url = url.trimmed();
    request.connectTimeoutMs = limits.connectTimeoutMs;
    request.readTimeoutMs = limits.readTimeoutMs;
    request.totalTimeoutMs = limits.totalTimeoutMs;
    request.maxBodyBytes = limits.maxBytes;
    request.cancel = limits.cancel;
    request.progress = limits.progress;
    return request;
}

QString failureText(const HttpResponse& response)
{
    return response.completed ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
}

} // namespace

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
        else if (key == QLatin1String("sha256"))
            info.sha256 = value.toLower();
        else if (key == QLatin1String("notes"))
            info.notes = value;
    }
    static const QRegularExpression hexDigest(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hexDigest.match(info.sha256).hasMatch())
        info.sha256.clear();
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

UpdateCheckResult checkForUpdate(const QString& infoAddress, const QString& currentVersion,
                                 const TransferLimits& limits)
{
    UpdateCheckResult result;
    if (infoAddress.trimmed().isEmpty())
        return result;
    const HttpResponse response = HttpClient::perform(limitedGet(infoAddress, limits));
    if (!response.isSuccess()) {
        result.status = UpdateCheckResult::Failed;
        result.error = failureText(response);
        result.failure = response.failure;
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

bool isInstallerAddress(const QString& url)
{
    const QString name = QUrl(url.trimmed()).fileName();
    const QString suffix = QFileInfo(name).suffix().toLower();
    static const QStringList pages = {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("php"),
                                      QStringLiteral("asp"), QStringLiteral("aspx"), QStringLiteral("jsp")};
    return !suffix.isEmpty() && !pages.contains(suffix);
}

InstallerDownload downloadInstaller(const QString& url, const QString& expectedSha256, const QString& folder,
                                    const TransferLimits& limits)
{
    InstallerDownload result;
    const QByteArray expected = expectedSha256.trimmed().toLower().toLatin1();
    if (expected.isEmpty()) {
        result.status = InstallerDownload::DigestMismatch;
        return result;
    }
    // Only a plain file name from the address: it must not lead out of the folder.
    QString name = QUrl(url.trimmed()).fileName();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!plain.match(name).hasMatch())
        name = QStringLiteral("setup.exe");
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("无法创建目录 %1").arg(folder);
        return result;
    }
    const QString path = QDir(folder).filePath(name);
    QFile part(path + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = part.errorString();
        return result;
    }
    // Whatever goes wrong below, no part of a file is left where it could be taken for the installer.
    struct RemoveUnlessKept
    {
        QFile& file;
        bool keep = false;
        ~RemoveUnlessKept()
        {
            if (!keep)
                file.remove();
        }
    } cleanup{part};

    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 written = 0;
    HttpRequest request = limitedGet(url, limits);
    request.sink = [&](const char* data, qsizetype size) {
        hash.addData(QByteArrayView(data, size));
        written += size;
        return part.write(data, size) == size;
    };
    const HttpResponse response = HttpClient::perform(request);
    const bool flushed = part.flush();
    part.close();
    if (!response.isSuccess() || written == 0 || !flushed) {
        result.error = flushed ? failureText(response) : part.errorString();
        result.failure = response.failure;
        return result;
    }
    // Checked before the file gets its name: one that is not the announced installer never
    // lands where it could be started.
    const QByteArray digest = hash.result().toHex();
    if (digest != expected) {
        result.status = InstallerDownload::DigestMismatch;
        result.error = QStringLiteral("SHA-256 %1").arg(QString::fromLatin1(digest));
        return result;
    }
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
                            renameError);
    if (renameError) {
        result.error = QString::fromStdString(renameError.message());
        return result;
    }
    cleanup.keep = true;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    result.status = InstallerDownload::Ok;
    result.path = path;
    return result;
}

} // namespace net
