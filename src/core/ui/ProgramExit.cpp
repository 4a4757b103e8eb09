#include "ProgramExit.h"

#include "TForm_Main.h"

#include <QCoreApplication>

namespace {
std::function<void(int)>& terminator()
{
    static std::function<void(int)> t;
    return t;
}
} // namespace

void TerminateProgram(int exitCode)
{
    if (TForm_Main* main = TForm_Main::instance()) {
        main->StopUpdateCheck();
        main->StopSmsSender();
    }
    if (terminator())
        terminator()(exitCode);
    else
        QCoreApplication::exit(exitCode); // ends every running event loop, the modal ones too
}

void SetProgramTerminator(std::function<void(int)> t)
{
    terminator() = std::move(t);
}
