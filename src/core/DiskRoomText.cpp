#include "DiskRoomText.h"

#include "platform/sys/FileSteps.h"

#include <QDir>

DiskRoom MeasureDiskRoom(const QString& folder, qint64 neededBytes)
{
    return DiskRoom{folder, neededBytes, sys::fileSteps().freeBytes(folder)};
}

QString DiskRoomText(qint64 neededBytes, qint64 freeBytes)
{
    constexpr qint64 MB = 1024 * 1024;
    QString room = QStringLiteral("需要约 %1 MB 的空余空间").arg((neededBytes + MB - 1) / MB);
    if (freeBytes >= 0 && freeBytes < neededBytes)
        room += QStringLiteral("，现在只剩 %1 MB").arg(freeBytes / MB);
    return room;
}

QString DiskCleanUpText(const QString& dataFolder, const QString& then, const QString& unchanged)
{
    return QStringLiteral("数据文件夹：%1\r\n请清理这个文件夹所在的磁盘，腾出空间后再%2。%3")
        .arg(QDir::toNativeSeparators(dataFolder), then, unchanged);
}

QString DiskFullText(const QString& heading, const DiskRoom& room)
{
    return heading + QStringLiteral("\r\n磁盘空间不足，") + DiskRoomText(room.neededBytes, room.freeBytes)
           + QStringLiteral("。\r\n")
           + DiskCleanUpText(room.folder, QStringLiteral("试"), QStringLiteral("数据库文件没有改动。"));
}
