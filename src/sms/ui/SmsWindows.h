#pragma once

#include <QString>

class ListView;
class QWidget;

// Registers the SMS windows with the main window's commands (短信参数设置, 发送短信,
// 短信查询) and the fee-reminder list's batch SMS. Call once at start-up.
void RegisterSmsWindows();

// The batch SMS dialog over an opener's list (referBillType 4 receipts, 6 fee reminders),
// application-modal and maximised; it frees itself when closed.
void OpenBatchSmsDialog(QWidget* owner, ListView* source, int checkedCount, int referBillType);

// The message about one receipt (发送短信 in mode 1), modal over the owner.
void OpenSingleSmsDialog(QWidget* owner, qint64 saleId, const QString& billCode);
