#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace sys {

// Hands addresses, folders, files and programs to the desktop (browser, file manager).
// The program never looks at the outcome: a missing browser or file shows nothing.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QString& address) = 0;
    virtual void openPath(const QString& path) = 0;
    virtual void startProgram(const QString& program, const QStringList& arguments = {}) = 0;
};

// Remembers every request instead of acting on it; for tests.
class RecordingShell : public Shell
{
public:
    void openUrl(const QString& address) override { requests << QStringLiteral("url:") + address; }
    void openPath(const QString& path) override { requests << QStringLiteral("path:") + path; }
    void startProgram(const QString& program, const QStringList& arguments) override
    {
        requests << QStringLiteral("run:") + (QStringList{program} + arguments).join(QLatin1Char(' '));
    }
    QStringList requests;
};

// The process-wide shell; a recording one until the program sets the desktop's.
Shell& shell();
void setShell(std::shared_ptr<Shell> shell);

} // namespace sys
