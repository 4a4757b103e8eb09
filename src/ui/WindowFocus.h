#pragma once

// When a dialog or message box of the program closes while it had the focus, the window that was
// active when it opened takes the focus back, in the field it had: window systems hand it
// elsewhere, or to no window at all, and every key typed next would be lost. A window the program
// shows as the dialog closes keeps the focus; a dialog shown then hands it back in its turn.
// The one rule for every dialog, and for the prompter's boxes.
void InstallWindowFocusRules();
