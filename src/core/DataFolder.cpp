#include "DataFolder.h"

#include "DatabaseFaults.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists())
        return true;
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& fi : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            if (!copyTree(fi.filePath(), target))
                return false;
        } else if (!QFile::exists(target) && !QFile::copy(fi.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString PrepareDataFolder(const QString& dataDir, const QString& shippedDir)
{
    if (!QDir().mkpath(dataDir))
        return QStringLiteral("无法创建数据目录：%1").arg(dataDir);
    const QString db = dataDir + QLatin1Char('/') + DatabaseFileName;
    // A link that leads nowhere (a loop, a drive not mounted) stands for the school's file:
    // never put the shipped database in its place.
    if (const QFileInfo link(db); link.isSymLink() && !link.exists())
        return DatabaseFaultText(DatabaseFault::Unresolvable, db);
    if (!QFile::exists(db)) {
        const QString shipped = shippedDir + QLatin1Char('/') + DatabaseFileName;
        const QString partial = db + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(shipped, partial) || !QFile::rename(partial, db))
            return QStringLiteral("无法复制数据库文件：%1").arg(shipped);
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    for (const char* folder : {"Print", "Print_bak", "Template"}) {
        const QString name = QString::fromLatin1(folder);
        if (!copyTree(shippedDir + QLatin1Char('/') + name, dataDir + QLatin1Char('/') + name))
            return QStringLiteral("无法准备目录：%1").arg(name);
    }
    const QString ini = dataDir + QStringLiteral("/config.ini");
    if (!QFile::exists(ini)) {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return QStringLiteral("无法写入 config.ini");
        f.write("[Other]\nAutoupdate=0\nSM_WebType=0\n");
    }
    return QString();
}

QString FreeDatedName(const QString& before, const QString& after, const QDateTime& at, const QStringList& companions)
{
    const auto taken = [&](const QString& name) {
        for (const QString& end : QStringList{QString()} + companions)
            if (QFileInfo::exists(name + end) || QFileInfo(name + end).isSymLink())
                return true;
        return false;
    };
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd_hhmmss"));
    QString name = before + stamp + after;
    for (int n = 2; taken(name); ++n)
        name = before + stamp + QLatin1Char('-') + QString::number(n) + after;
    return name;
}

bool SameFileBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!first.atEnd()) {
        const QByteArray bytes = first.read(Chunk);
        // An empty read before the end is a failed one: both failing would compare equal.
        if (bytes.isEmpty() || bytes != second.read(Chunk))
            return false;
    }
    return second.atEnd();
}
