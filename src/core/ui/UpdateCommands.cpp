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

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

using Failure = net::HttpResponse::Failure;

const QString Ask = QStringLiteral("询问");

QString currentVersion()
{
    return QStringLiteral(SR_VERSION);
}

// The installer needs the program closed: nothing closes under the user's hands, and input
// not saved yet is named so the user can finish it first (否 keeps program and input).
bool confirmExitForInstaller(const TForm_Main& main)
{
    const QStringList unsaved = main.UnsavedWindowCaptions();
    sys::MessagePrompt prompt;
    prompt.icon = sys::PromptIcon::Question;
    prompt.caption = Ask;
    prompt.buttons = sys::Yes | sys::No;
    if (unsaved.isEmpty()) {
        prompt.text = QStringLiteral("新版本已下载完成，安装前需要退出本程序。\n是否立即退出并安装新版本？");
        prompt.defaultButton = sys::Yes;
    } else {
        prompt.icon = sys::PromptIcon::Warning;
        prompt.text = QStringLiteral("新版本已下载完成，安装前需要退出本程序，但以下窗口中还有尚未保存的数据：%1\n"
                                     "选择“否”回到程序，保存后再点击 在线升级 安装新版本。\n"
                                     "是否放弃这些数据，立即退出并安装新版本？")
                          .arg(unsaved.join(QStringLiteral("、")));
        prompt.defaultButton = sys::No;
    }
    return sys::prompter().message(prompt) == sys::Yes;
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
    if (!confirmExitForInstaller(main))
        return;
    if (!sys::shell().startProgram(download.path)) {
        ShowInfoBox(QStringLiteral("无法启动新版本的安装程序！\n安装程序保存在：%1")
                        .arg(QDir::toNativeSeparators(download.path)));
        return;
    }
    // The installer replaces the program: close, with the day's backup but no further
    // question. Only now: a declined or failed update leaves the exit as it was.
    main.UpdateStarted = true;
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

// The start check's news waits until no dialog is open: an accepted update ends with the
// program closing, which must not happen under a dialog's feet.
void offerWhenNoDialogIsOpen(TForm_Main& main, const net::UpdateCheckResult& r)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(1000, &main, [&main, r] { offerWhenNoDialogIsOpen(main, r); });
        return;
    }
    showUpdateResult(main, r, true);
}

} // namespace

void RunUpdateCommand(TForm_Main& main)
{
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
        QMetaObject::invokeMethod(&main, [&main, r] { offerWhenNoDialogIsOpen(main, r); }, Qt::QueuedConnection);
    });
}
