#pragma once

#include "platform/sys/Shell.h"

// The desktop's shell: the default browser, file manager and programs.
class DesktopShell : public sys::Shell
{
public:
    void openUrl(const QString& address) override;
    bool openPath(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool hasProgramFor(const QString& path) override;
};
