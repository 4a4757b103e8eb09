#include "UpdateCommands.h"

#include "TForm_Main.h"
#include "core/ProgramState.h"
#include "core/shell/ShellAddresses.h"
#include "platform/net/BackgroundTransfer.h"
#include "platform/net/UpdateCheck.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/Shell.h"
#include "ui/CancellableWork.h"
#include "ui/InfoBox.h"

namespace {

using Failure = net::HttpResponse::Failure;

const QString Ask = QStringLiteral("询问");

QString currentVersion()
{
    return QStringLiteral(SR_VERSION);
}

void installUpdate(TForm_Main& main, const QString& url, const QString& sha256)
{
    if (!net::isInstallerAddress(url)) {
        sys::shell().openUrl(url);
        return;
    }
    // Only an installer whose digest the information file announces is ever started.
    if (sha256.isEmpty()) {
        ShowInfoBox(QStringLiteral("升级信息中没有安装程序的SHA-256校验值，为安全起见未下载新版本！"));
        return;
    }
    const QString folder = AppPath(QStringLiteral("Update"));
    net::InstallerDownload download;
    RunCancellable(QStringLiteral("正在下载新版本，请稍候......"),
                   [&](const std::atomic<bool>& cancel, const WorkProgress& progress) {
                       net::TransferLimits limits = net::TransferLimits::installer();
                       limits.cancel = &cancel;
                       limits.progress = progress;
                       download = net::downloadInstaller(url, sha256, folder, limits);
                   });
    if (download.failure == Failure::Cancelled)
        return; // the user's own 取消, or the program is ending
    if (download.status == net::InstallerDownload::DigestMismatch) {
        ShowInfoBox(QStringLiteral("下载的安装程序与升级信息中的SHA-256校验值不符，可能已被篡改，未启动安装！"));
        return;
    }
    if (!download.ok()) {
        ShowInfoBox(QStringLiteral("下载新版本失败！"));
        return;
    }
    // The installer replaces the program: start it and close, with the day's backup but no
    // question (the update has started).
    sys::shell().startProgram(download.path);
    main.close();
}

void showUpdateResult(TForm_Main& main, const net::UpdateCheckResult& r, bool silent)
{
    switch (r.status) {
    case net::UpdateCheckResult::NewerAvailable:
        if (sys::prompter().askYesNo(Ask, QStringLiteral("发现新版本 %1，是否立即升级？").arg(r.info.version))
            && !r.info.url.isEmpty())
            installUpdate(main, r.info.url, r.info.sha256);
        break;
    case net::UpdateCheckResult::UpToDate:
        if (!silent)
            ShowInfoBox(QStringLiteral("当前已是最新版本，无需升级！"));
        break;
    case net::UpdateCheckResult::Failed:
        if (!silent)
            ShowInfoBox(QStringLiteral("无法获取升级信息，请检查网络连接！"));
        break;
    default:
        break;
    }
}

} // namespace

void RunUpdateCommand(TForm_Main& main)
{
    main.UpdateStarted = true;
    const QString address = UpdateInfoAddress();
    if (address.isEmpty()) {
        ShowInfoBox(QStringLiteral("未设置升级信息地址，无法检查升级！"));
        return;
    }
    net::UpdateCheckResult r;
    RunCancellable(QStringLiteral("正在检查升级，请稍候......"), [&](const std::atomic<bool>& cancel, const WorkProgress&) {
        net::TransferLimits limits = net::TransferLimits::updateInfo();
        limits.cancel = &cancel;
        r = net::checkForUpdate(address, currentVersion(), limits);
    });
    if (r.failure == Failure::Cancelled)
        return;
    showUpdateResult(main, r, false);
}

void StartSilentUpdateCheck(TForm_Main& main, net::BackgroundTransfer& transfer)
{
    const QString address = UpdateInfoAddress();
    if (address.isEmpty())
        return;
    // The window outlives the thread: it stops the transfer before it goes.
    transfer.start([&main, address](const std::atomic<bool>& cancel) {
        net::TransferLimits limits = net::TransferLimits::updateInfo();
        limits.cancel = &cancel;
        const net::UpdateCheckResult r = net::checkForUpdate(address, currentVersion(), limits);
        if (r.status != net::UpdateCheckResult::NewerAvailable)
            return;
        QMetaObject::invokeMethod(&main, [&main, r] { showUpdateResult(main, r, true); }, Qt::QueuedConnection);
    });
}
