#pragma once

#include <QString>

// Room a small change to the database asks on its disk: the journal of the pages it
// changes and the few pages it adds. One saved receipt, mended counts or marks stay far
// below it.
constexpr qint64 SmallChangeRoom = 1 << 20;

// What a step needs on the disk that holds `folder`, and what that disk has free (-1 when
// unknown).
struct DiskRoom
{
    QString folder;
    qint64 neededBytes = 0;
    qint64 freeBytes = -1;

    bool isShort() const { return freeBytes >= 0 && freeBytes < neededBytes; }
};

// The need against the free room sys::fileSteps() reports for the folder.
DiskRoom MeasureDiskRoom(const QString& folder, qint64 neededBytes);

// "需要约 N MB 的空余空间，现在只剩 M MB": the need rounded up, the free room (rounded
// down) only when it is known and short of the need.
QString DiskRoomText(qint64 neededBytes, qint64 freeBytes);

// "数据文件夹：<folder>\r\n请清理这个文件夹所在的磁盘，腾出空间后再<then>。<unchanged>"
QString DiskCleanUpText(const QString& dataFolder, const QString& then, const QString& unchanged);

// What a command that found the data folder's disk full tells: its own `heading` ("压缩失败！"),
// then on the next lines the full disk, the room, the folder to clean up, and that the
// database file was not changed.
QString DiskFullText(const QString& heading, const DiskRoom& room);
