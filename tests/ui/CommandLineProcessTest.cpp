/*
 * Runs the built program as a child process with given arguments, then checks its exit code, its
 * output streams and the files it leaves behind. ProgramSandbox gives each run a temporary folder
 * holding work, run and home subfolders, and points the child's environment at them and at a data
 * folder it never creates. It then waits for the run with time limits and collects the result. The
 * tests compare the sandbox listing before and after a run, so a refused command must leave
 * nothing at all. They also check that --prepare-data-dir builds its database in the folder named
 * after it, not in the environment's folder.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A sandbox for one run of the program: its working folder, runtime folder (the
// single-instance lock), home and the data folder the environment names.
class ProgramSandbox
{
public:
    ProgramSandbox()
    {
        for (const char* name : {"work", "run", "home"})
            QDir(folder.path()).mkdir(QString::fromLatin1(name));
        // The run folder stands in for XDG_RUNTIME_DIR, which Qt expects to be private to its
        // owner (mode 0700), so it gets owner-only rights before any child uses it.
        QFile::setPermissions(folder.file(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path(const QString& name) const { return folder.file(name); }
    // Every file and folder under the sandbox.
    QStringList contents() const
    {
        QStringList found;
        // Hidden entries are included so a dot-named lock or database file still shows up. Each
        // path is made relative to the sandbox and the list is sorted, so two listings compare
        // equal whatever order the iterator walks in.
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(folder.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }
    struct Result
    {
        bool finished = false;
        // Stays -1 only if the process never started. After a kill it holds whatever QProcess
        // reports.
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList& arguments) const
    {
        // The child inherits the test's environment, with four overrides. Offscreen means no
        // display is needed. The runtime folder holds the single-instance lock. HOME keeps the run
        // out of the real home. The data folder variable names a folder that does not exist yet.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("SCHOOLRECEIPT_DATA_DIR"), path(QStringLiteral("data")));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(path(QStringLiteral("work")));
        // SR_PROGRAM is a macro that gives the program's path.
        p.start(QStringLiteral(SR_PROGRAM), arguments);
        Result r;
        // A program that took the line would wait at its login dialog.
        r.finished = p.waitForStarted(10000) && p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit;
        if (!r.finished) {
            // The child is killed and then awaited, so QProcess is not destroyed while the child
            // still runs, and its output can still be read below.
            p.kill();
            p.waitForFinished(5000);
        }
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    testing_support::TempFolder folder;
};

} // namespace

// Each case must exit with code 2, print both its own problem and the usage text on stderr, print
// nothing on stdout and leave the sandbox exactly as before. The last case names two different
// folders: one after --prepare-data-dir and another after --data-dir.
TEST(CommandLineProcess, AnUnknownOptionOrAStrayValueIsRefusedWithUsageAndTouchesNothing)
{
    ProgramSandbox sandbox;
    const QStringList before = sandbox.contents();
    const QString other = sandbox.path(QStringLiteral("other"));
    struct Case
    {
        QStringList arguments;
        const char* problem;
    };
    for (const Case& c : {Case{{QStringLiteral("--bogus")}, "未知的选项：--bogus"},
                          Case{{QStringLiteral("-bogus")}, "未知的选项：-bogus"},
                          Case{{QStringLiteral("stray")}, "多余的参数：stray"},
                          Case{{QStringLiteral("--data-dir"), other, QStringLiteral("stray")}, "多余的参数：stray"},
                          Case{{QStringLiteral("--data-dir")}, "--data-dir 后面缺少数据文件夹"},
                          Case{{QStringLiteral("--prepare-data-dir"), other, QStringLiteral("stray")}, "多余的参数：stray"},
                          Case{{QStringLiteral("--prepare-data-dir"), other, QStringLiteral("--data-dir"),
                                sandbox.path(QStringLiteral("data"))},
                               "指定了不同的文件夹"}}) {
        // Tags any failure with the argument list, joined by spaces.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramSandbox::Result r = sandbox.run(c.arguments);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.problem))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("用法：schoolreceipt"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // No data folder, no database, no lock.
        EXPECT_EQ(sandbox.contents(), before);
    }
}

// After the run, the given folder must hold the database file and its path must appear on stdout.
// The run folder must stay empty, which means no lock is left behind.
TEST(CommandLineProcess, PrepareDataDirTakesTheFolderGivenAfterIt)
{
    ProgramSandbox sandbox;
    const QString given = sandbox.path(QStringLiteral("given"));
    const ProgramSandbox::Result r = sandbox.run({QStringLiteral("--prepare-data-dir"), given});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(given + QStringLiteral("/velmodata18.0.mdb")));
    EXPECT_TRUE(r.out.contains(given)) << r.out.toStdString();
    // The folder of the environment is left alone.
    EXPECT_FALSE(QFile::exists(sandbox.path(QStringLiteral("data"))));
    EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("run"))).isEmpty());

    // The form the scripts use still works.
    const QString other = sandbox.path(QStringLiteral("other"));
    // Here --data-dir follows --prepare-data-dir with no folder in between, and the folder after
    // --data-dir is the one prepared.
    const ProgramSandbox::Result scripted =
        sandbox.run({QStringLiteral("--prepare-data-dir"), QStringLiteral("--data-dir"), other});
    ASSERT_TRUE(scripted.finished);
    EXPECT_EQ(scripted.exitCode, 0) << scripted.err.toStdString();
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/velmodata18.0.mdb")));
}
