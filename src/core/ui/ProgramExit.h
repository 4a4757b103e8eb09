#pragma once

#include <functional>

// Ends the program without the main window's close handling (no question, no backup): the
// quit from the leave lock and the end after a database restore. The update check and the
// SMS sender are stopped first. Tests replace the terminator so the test process goes on.
void TerminateProgram(int exitCode = 0);
void SetProgramTerminator(std::function<void(int)> terminator);
