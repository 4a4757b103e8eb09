#pragma once

#include "ui/ListWindow.h"

class QDialog;
class QToolButton;

// "操作日志": the operation-log rows of one receipt in the order written. Esc and 退出 close
// the dialog that holds the list.
class TForm_AA_OperatorLog : public ListWindow
{
    Q_OBJECT

public:
    explicit TForm_AA_OperatorLog(QWidget* parent = nullptr);

    qint64 BillId = 0;
    int LogFlag = 1;
    QToolButton* SpBtAdd;
    QToolButton* SpBtClose;

protected:
    std::vector<ListRow> loadRows() override;
};

// Runs the window modally for one receipt (the handler behind ShowBillOpLog).
void RunBillOpLog(qint64 billId, int logFlag);
