#pragma once

#include "HttpClient.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace net {

// How long and how much one update transfer may take, and how it is stopped from outside.
struct TransferLimits
{
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 10000; // silence
    int totalTimeoutMs = 20000;
    qint64 maxBytes = SmallReplyMaxBytes;
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(qint64 received, qint64 total)> progress; // on the transfer's thread

    // The information file: a few lines.
    static TransferLimits updateInfo();
    // The installer: large, so it streams to disk; the user can cancel it at any time.
    static TransferLimits installer();
};

inline constexpr qint64 InstallerMaxBytes = 512LL * 1024 * 1024;

// The update information file: lines "key=value"; "version" is required, "url" names the
// installer or download page, "sha256" the installer's SHA-256 digest in hex, "notes" a
// short text.
struct UpdateInfo
{
    QString version;
    QString url;
    QString sha256; // lower case; empty when missing or not 64 hex digits
    QString notes;
};

struct UpdateCheckResult
{
    enum Status { NoAddress, Failed, UpToDate, NewerAvailable };
    Status status = NoAddress;
    UpdateInfo info;
    QString error;
    HttpResponse::Failure failure = HttpResponse::Failure::None;
};

bool parseUpdateInfo(const QByteArray& content, UpdateInfo& info);
// Compares dotted versions part by part as numbers; missing parts count as 0.
int compareVersions(const QString& a, const QString& b);

// Fetches the information file and compares its version with the running one. An empty
// address makes no request.
UpdateCheckResult checkForUpdate(const QString& infoAddress, const QString& currentVersion,
                                 const TransferLimits& limits = TransferLimits::updateInfo());

// Whether the address names a file to download and run (an installer) rather than a page
// for the browser.
bool isInstallerAddress(const QString& url);

struct InstallerDownload
{
    enum Status { Ok, Failed, DigestMismatch };
    Status status = Failed;
    QString path;
    QString error;
    HttpResponse::Failure failure = HttpResponse::Failure::None;
    bool ok() const { return status == Ok; }
};

// Downloads the installer into the folder (made when missing) under its own file name,
// written whole or not at all, and only when its SHA-256 is the expected one (hex, any case).
// The body streams into a temporary file beside it, hashed on the way; that file is
// renamed when the digest matches and removed on any failure.
InstallerDownload downloadInstaller(const QString& url, const QString& expectedSha256, const QString& folder,
                                    const TransferLimits& limits = TransferLimits::installer());

} // namespace net
