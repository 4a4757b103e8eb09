#include "platform/sys/FileSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    QFile::setPermissions(path, permissions);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions Shared = OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

// A copy to a new name never overwrites what already has the name; a replacing copy does,
// and either way only the owner can read the copy of a database.
TEST(FileSteps, CopiesToANewNameOrOverAnOldOneForTheOwnerOnly)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("data.mdb");
    const QString taken = dir.filePath("taken.bak");
    writeFile(from, QByteArray(3 << 20, 'd'), Shared);
    writeFile(taken, "older", Shared);
    sys::FileSteps& steps = sys::fileSteps();

    EXPECT_EQ(steps.copy(from, taken), EEXIST);
    EXPECT_EQ(contentOf(taken), QByteArray("older"));

    EXPECT_EQ(steps.copy(from, taken, sys::FileSteps::Target::Replace), 0);
    EXPECT_EQ(contentOf(taken), contentOf(from));
    EXPECT_EQ(QFileInfo(taken).permissions() & (Shared | QFileDevice::WriteGroup), OwnerOnly);

    const QString fresh = dir.filePath("fresh.bak");
    EXPECT_EQ(steps.copy(from, fresh), 0);
    EXPECT_EQ(contentOf(fresh), contentOf(from));
    EXPECT_EQ(QFileInfo(fresh).permissions() & (Shared | QFileDevice::WriteGroup), OwnerOnly);

    EXPECT_EQ(steps.copy(dir.filePath("missing.mdb"), dir.filePath("none.bak")), ENOENT);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.bak")));
}

TEST(FileSteps, RenameReplacesAndRemoveOfNothingSucceeds)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a"), "new", OwnerOnly);
    writeFile(dir.filePath("b"), "old", OwnerOnly);
    sys::FileSteps& steps = sys::fileSteps();

    EXPECT_EQ(steps.rename(dir.filePath("a"), dir.filePath("b")), 0);
    EXPECT_EQ(contentOf(dir.filePath("b")), QByteArray("new"));
    EXPECT_NE(steps.rename(dir.filePath("a"), dir.filePath("c")), 0);

    EXPECT_EQ(steps.sync(dir.filePath("b")), 0);
    EXPECT_EQ(steps.sync(dir.path()), 0);
    EXPECT_EQ(steps.remove(dir.filePath("b")), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("b")));
    EXPECT_EQ(steps.remove(dir.filePath("b")), 0);
    EXPECT_GT(steps.freeBytes(dir.path()), 0);
}
