#include "core/DiskRoomText.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 MB = 1024 * 1024;

} // namespace

// The need is rounded up and the free room down, so the text never promises room that is
// not there; the free room is told only when it is known and short of the need.
TEST(DiskRoomText, RoundsTheNeedUpAndTellsTheFreeRoomOnlyWhenShort)
{
    struct Case
    {
        qint64 needed;
        qint64 free;
        const char* text;
    };
    for (const Case& c : {Case{MB + 1, MB / 2, "需要约 2 MB 的空余空间，现在只剩 0 MB"},
                          Case{3 * MB, 3 * MB - 1, "需要约 3 MB 的空余空间，现在只剩 2 MB"},
                          Case{3 * MB, 3 * MB, "需要约 3 MB 的空余空间"},
                          Case{3 * MB, -1, "需要约 3 MB 的空余空间"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DiskRoomText(c.needed, c.free).toStdString(), c.text);
    }
    EXPECT_EQ(DiskFullText(QStringLiteral("压缩失败！"), DiskRoom{QStringLiteral("/data"), 5 * MB, MB}).toStdString(),
              "压缩失败！\r\n磁盘空间不足，需要约 5 MB 的空余空间，现在只剩 1 MB。\r\n数据文件夹：/data\r\n"
              "请清理这个文件夹所在的磁盘，腾出空间后再试。数据库文件没有改动。");
}
