#pragma once

#include <QString>

// The logged-in operator's own preferences kept in aa_staff (我的设置).
struct MyPreferences
{
    int idleMinutes = 0;
    bool printPreview = false; // printpreview: preview before printing
    bool defaultPrint = false; // defaultprint: print preview straight after a save
};

// The preferences as the program state holds them now.
MyPreferences CurrentPreferences();

// Idle minutes typed by the user: a non-negative integer, anything else 0 (lock off).
int IdleMinutesFromText(const QString& text);

// Writes the current operator's row and, when that worked, the program state. An operator
// row that no longer exists counts as success. False when the update failed; the state is
// then unchanged.
bool SaveMyPreferences(const MyPreferences& preferences);
