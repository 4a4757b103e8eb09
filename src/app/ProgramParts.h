#pragma once

// Plugs the program's parts into the shell: report functions, the SMS service of the main
// window, the window side of printing and the windows behind the main window's commands.
void InstallProgramParts();
