#pragma once

// Connects the SMS service to the main window: its settings load, balance command, status
// panels 1 to 3 and the sender's start and stop. Call once before the main window is made.
void InstallSmsMainWindowHook();
