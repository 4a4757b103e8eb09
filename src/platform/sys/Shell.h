#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace sys {

// Hands addresses, folders, files and programs to the desktop (browser, file manager).
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QString& address) = 0;
    // False when the desktop refused the file. A desktop opener may also fail after it
    // accepted, so a caller that must know asks hasProgramFor first.
    virtual bool openPath(const QString& path) = 0;
    // False when the program could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments = {}) = 0;
    // Whether the desktop has a program for the file's type.
    virtual bool hasProgramFor(const QString& path) = 0;
};

// Remembers every request instead of acting on it; for tests.
class RecordingShell : public Shell
{
public:
    void openUrl(const QString& address) override { requests << QStringLiteral("url:") + address; }
    bool openPath(const QString& path) override
    {
        requests << QStringLiteral("path:") + path;
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        requests << QStringLiteral("run:") + (QStringList{program} + arguments).join(QLatin1Char(' '));
        return programsStart;
    }
    bool hasProgramFor(const QString& path) override
    {
        return !typesWithoutProgram.contains(path.section(QLatin1Char('.'), -1).toLower());
    }
    QStringList requests;
    // File name suffixes ("xls") the desktop has no program for.
    QStringList typesWithoutProgram;
    // False: every program fails to start.
    bool programsStart = true;
};

// The process-wide shell; a recording one until the program sets the desktop's.
Shell& shell();
void setShell(std::shared_ptr<Shell> shell);

} // namespace sys
