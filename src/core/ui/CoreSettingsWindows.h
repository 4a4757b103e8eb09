#pragma once

// Registers the main window's commands 系统设置, 我的设置, 系统日志 and the five database
// maintenance commands. Called once at start-up.
void RegisterCoreSettingsWindows();
