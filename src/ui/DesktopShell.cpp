#include "DesktopShell.h"

#include "platform/sys/DesktopApplications.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

void DesktopShell::openUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool DesktopShell::openPath(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool DesktopShell::hasProgramFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return !sys::desktopApplicationFor(QStringList{type.name()} + type.aliases()).isEmpty();
#else
    Q_UNUSED(path);
    return true; // there the system itself tells a file without a program
#endif
}
