#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace masterdata {

struct UpdateDialogButtons
{
    QPushButton* ok;     // "BitBtn2", left for the dialog to connect
    QPushButton* cancel; // "BitBtn3", rejects
};

// The frame of the batch-update dialogs, named and titled: the label over the asked field
// (210 pixels wide) at the left, 确定 and 取消 stacked at the right.
UpdateDialogButtons layOutUpdateDialog(QDialog* dialog, const char* objectName, const QString& title, QLabel* label,
                                       QWidget* field);

} // namespace masterdata
