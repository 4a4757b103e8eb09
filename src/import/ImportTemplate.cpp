#include "ImportTemplate.h"

#include "platform/sys/Shell.h"

#include <QDir>
#include <QFileInfo>

QString OpenImportTemplate(const QString& path)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.isFile())
        return QStringLiteral("找不到导入模板文件：\n") + shown;
    // The desktop's opener may answer that it succeeded when it had no program for the file.
    if (!sys::shell().hasProgramFor(path) || !sys::shell().openPath(path))
        return QStringLiteral("系统中没有可以打开 .%1 文件的程序，无法打开导入模板。\n请用表格软件手工打开该文件：\n")
                   .arg(file.suffix())
            + shown;
    return {};
}
