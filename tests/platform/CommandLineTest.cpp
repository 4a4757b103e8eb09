#include "platform/sys/CommandLine.h"

#include <gtest/gtest.h>

using sys::CommandLine;
using Action = CommandLine::Action;

TEST(CommandLine, KnownLinesAndTheFolderTheyName)
{
    struct Case
    {
        QStringList arguments;
        Action action;
        QString dataDir;
    };
    for (const Case& c : {
             Case{{}, Action::Run, {}},
             Case{{"--data-dir", "/d"}, Action::Run, "/d"},
             Case{{"--data-dir=/d"}, Action::Run, "/d"},
             Case{{"--prepare-data-dir"}, Action::PrepareDataDir, {}},
             Case{{"--prepare-data-dir", "/p"}, Action::PrepareDataDir, "/p"},
             Case{{"--prepare-data-dir=/p"}, Action::PrepareDataDir, "/p"},
             Case{{"--prepare-data-dir", "--data-dir", "/d"}, Action::PrepareDataDir, "/d"},
             Case{{"--data-dir", "/d", "--prepare-data-dir", "/d"}, Action::PrepareDataDir, "/d"},
             Case{{"-h"}, Action::Help, {}},
             Case{{"--help", "--data-dir", "/d"}, Action::Help, "/d"},
             // Qt's own options are left to Qt, with their values.
             Case{{"-platform", "offscreen", "--data-dir", "/d"}, Action::Run, "/d"},
             Case{{"-style=fusion", "-reverse", "--platform", "offscreen"}, Action::Run, {}},
         }) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = sys::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataDir, c.dataDir);
        EXPECT_TRUE(line.problem.isEmpty()) << line.problem.toStdString();
    }
}

TEST(CommandLine, WhatItDoesNotKnowIsRefusedWithTheReason)
{
    struct Case
    {
        QStringList arguments;
        QString problem;
    };
    for (const Case& c : {
             Case{{"--bogus"}, "未知的选项：--bogus"},
             Case{{"-x"}, "未知的选项：-x"},
             Case{{"--"}, "未知的选项：--"},
             Case{{"--read-sheet", "a.xls"}, "未知的选项：--read-sheet"},
             Case{{"stray"}, "多余的参数：stray"},
             Case{{""}, "多余的参数："},
             Case{{"--data-dir", "/d", "stray"}, "多余的参数：stray"},
             Case{{"--prepare-data-dir", "/p", "stray"}, "多余的参数：stray"},
             Case{{"--data-dir"}, "选项 --data-dir 后面缺少数据文件夹"},
             Case{{"--data-dir="}, "选项 --data-dir 后面缺少数据文件夹"},
             Case{{"--data-dir", "--prepare-data-dir"}, "选项 --data-dir 后面缺少数据文件夹"},
             Case{{"--prepare-data-dir="}, "选项 --prepare-data-dir= 后面缺少数据文件夹"},
             Case{{"--prepare-data-dir", "/p", "--data-dir", "/d"}, "--prepare-data-dir 与 --data-dir 指定了不同的文件夹"},
             Case{{"-platform"}, "选项 -platform 后面缺少取值"},
         }) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = sys::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::Refused);
        EXPECT_EQ(line.problem, c.problem);
    }
    EXPECT_TRUE(sys::commandLineUsage().startsWith(QStringLiteral("用法：schoolreceipt")));
}
