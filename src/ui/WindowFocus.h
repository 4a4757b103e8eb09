#pragma once

// When a dialog or message box of the program closes while it had the focus, the window it
// belongs to takes the focus back, in the field it had. Window systems hand it elsewhere, or
// to no window at all, and every key typed next would be lost.
void InstallWindowFocusRules();
