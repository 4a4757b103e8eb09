#pragma once

#include <QString>

// The settings load of the main window, split into its steps so the window only shows the
// results. All of them read through ShareDM1 and write the program state.

// xt_accountset options into the program state. A boolean option whose value is not an
// integer raises std::runtime_error, leaving the later rows unapplied.
void LoadOptionsIntoState();

// The main window's caption: AppTitle unless it is blank, else the built-in title.
QString MainWindowCaption();

// Students still attending whose next due date is within ReminderDaysAhead days or past.
int CountStudentsDue();

// config.ini SM_WebType and the sm_smsconfig row into the program state.
void LoadSmsSettingsIntoState();

// xt_userinfo.username of the row with the highest userinfoid; "" without a row.
QString ReadOrgName();
