#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// What the program's command line asks for. Anything it does not know is refused before
// the program touches a file, so a mistyped option never runs on the wrong data folder.
struct CommandLine
{
    enum class Action { Run, PrepareDataDir, Help, Refused };
    Action action = Action::Run;
    QString dataDir; // as given; empty when none was given
    QString problem; // why the line was refused
};

// `arguments` without the program's name. Knows --data-dir DIR (or =DIR),
// --prepare-data-dir [DIR] (or =DIR), -h/--help and the options Qt itself takes (-platform,
// -style ...), which are left to Qt.
CommandLine parseCommandLine(const QStringList& arguments);

// The short usage text in Chinese.
QString commandLineUsage();

} // namespace sys
