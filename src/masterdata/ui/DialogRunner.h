#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace masterdata {

// Runs a modal dialog (exec()). Tests replace the runner to drive the dialog while it is
// shown and close it themselves.
int runDialog(QDialog& dialog);
void setDialogRunner(std::function<int(QDialog&)> runner);

// Shows a top-level window modally until it closes; the window deletes itself on close.
void runModalWindow(QWidget* window);
void setModalWindowRunner(std::function<void(QWidget*)> runner);

} // namespace masterdata
