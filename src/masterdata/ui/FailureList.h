#pragma once

#include <QString>

class QWidget;

namespace masterdata {

// Shows the failure lines of a batch command in TForm_AA_ShowBillInfo (through the dialog
// runner, so tests can close it); nothing when there are none.
void showFailureLines(QWidget* owner, const QString& lines);

} // namespace masterdata
