/*
 * Checks the program's file dialog on a machine whose locale is C. A static initializer sets the C
 * locale in the environment before the application exists. The dialog built by MakeFileDialog must
 * still show Chinese button, type, size and date texts, with every column wide enough for its
 * widest text. FileSizeText's units are checked on their own.
 */
#include "support/TestSupport.h"
#include "ui/ChineseUi.h"
#include "ui/FileDialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The machine's language setting, taken before main() builds the application.
const bool MachineSpeaksC = [] {
    // Runs during static initialization, before main() builds the application, so
    // QLocale::system() reports C.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    return true;
}();

// The width the delegate asks for the widest text of a column.
int neededWidth(QTreeView* view, int column)
{
    // The style option is filled from the view's own font and metrics, so the delegate's size
    // hints match what the view draws.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    int widest = 0;
    QAbstractItemModel* model = view->model();
    // Only the rows under the root index are walked, which is the folder the dialog shows.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        widest = std::max(widest, view->itemDelegate()->sizeHint(option, model->index(row, column, view->rootIndex())).width());
    return widest;
}

// The shown texts of the row named `name`.
QStringList rowOf(QTreeView* view, const QString& name)
{
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        if (model->index(row, 0, view->rootIndex()).data().toString() != name)
            continue;
        QStringList texts;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            texts << model->index(row, column, view->rootIndex()).data().toString();
        return texts;
    }
    // An empty list when no row matches, so value() in the checks returns an empty string and the
    // check fails instead of crashing.
    return {};
}

} // namespace

TEST(FileDialogOnACMachine, SpeaksChineseAndCutsNothing)
{
    ASSERT_TRUE(MachineSpeaksC);
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    InstallChineseFonts();
    testing_support::TempFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("自动备份数据"));
    const QString backup = folder.file(QStringLiteral("2017-04-12_data.bak"));
    // 16384 bytes, which is shown as "16.0 KB".
    testing_support::writeBytes(backup, QByteArray(16384, 'x'));
    {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A fixed modification time, so the date column can be compared exactly.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2017, 4, 12), QTime(9, 30)), QFileDevice::FileModificationTime));
    }
    // The nine-byte text "300 bytes" gives the "9 字节" size checked below.
    testing_support::writeBytes(folder.file(QStringLiteral("说明.txt")), "300 bytes");

    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, QStringLiteral("恢复数据库"), folder.path(),
                                                         QStringLiteral("所有文件 (*)"), QFileDialog::AcceptOpen);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The file-system model fills in the background, so the test waits up to 10 s for the three
    // entries.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 3, 10000);

    EXPECT_EQ(rowOf(view, QStringLiteral("自动备份数据")).value(2), QStringLiteral("文件夹"));
    const QStringList file = rowOf(view, QStringLiteral("2017-04-12_data.bak"));
    EXPECT_EQ(file.value(1), QStringLiteral("16.0 KB"));
    EXPECT_EQ(file.value(2), QStringLiteral("备份文件"));
    EXPECT_EQ(file.value(3), QStringLiteral("2017/4/12 09:30"));
    EXPECT_EQ(rowOf(view, QStringLiteral("说明.txt")).value(1), QStringLiteral("9 字节"));

    // Every column is as wide as its texts.
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(view->header()->sectionSize(column), neededWidth(view, column)) << "column " << column;
    // The dialog must fit a 1366×768 screen.
    EXPECT_LE(dialog->width(), 1366);
    EXPECT_LE(dialog->height(), 768);

    QStringList buttons;
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("打开(&O)"), QStringLiteral("取消")}));
}

TEST(FileDialogOnACMachine, SizesReadAsChineseUsersReadThem)
{
    EXPECT_EQ(FileSizeText(0), QStringLiteral("0 字节"));
    EXPECT_EQ(FileSizeText(1023), QStringLiteral("1023 字节"));
    // 1023 bytes stays in bytes and 1024 becomes 1.0 KB. 3 × 1024⁵ bytes is shown as 3,072.0 TB,
    // with TB as the largest unit and a group separator.
    EXPECT_EQ(FileSizeText(1024), QStringLiteral("1.0 KB"));
    EXPECT_EQ(FileSizeText(5LL * 1024 * 1024 * 1024), QStringLiteral("5.0 GB"));
    EXPECT_EQ(FileSizeText(3LL * 1024 * 1024 * 1024 * 1024 * 1024), QStringLiteral("3,072.0 TB"));
}
