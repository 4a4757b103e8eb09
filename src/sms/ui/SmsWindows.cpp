/*
 * Opens the SMS dialogs. The batch dialog does not block and frees itself, while the
 * single-receipt and settings dialogs run modally on the stack; RegisterSmsWindows binds the menu
 * commands and the batch handler to them.
 */
#include "SmsWindows.h"

#include "TForm_SM_Config.h"
#include "TForm_SM_Query1.h"
#include "TForm_SM_Send1.h"
#include "TForm_SM_Send2.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"

#include "ui/ListView.h"

void OpenBatchSmsDialog(QWidget* owner, ListView* source, int checkedCount, int referBillType)
{
    auto* dialog = new TForm_SM_Send2(owner);
    dialog->setWindowFlag(Qt::Window);
    // Freed on close, so closing it when the source list is destroyed also frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->SourceList = source;
    dialog->CheckedCount = checkedCount;
    dialog->ReferBillType = referBillType;
    // The source list belongs to the opener; the dialog must not outlive it.
    if (source)
        QObject::connect(source, &QObject::destroyed, dialog, &QWidget::close);
    dialog->showMaximized();
}

void OpenSingleSmsDialog(QWidget* owner, qint64 saleId, const QString& billCode)
{
    // exec blocks until the dialog closes, and the dialog dies with the function.
    TForm_SM_Send1 dialog(owner);
    dialog.Mode = 1;
    dialog.SaleId = saleId;
    dialog.BillCode = billCode;
    dialog.exec();
}

void RegisterSmsWindows()
{
    MainCommands::registerHandler(QStringLiteral("短信参数设置"), [](TForm_Main& main) {
        TForm_SM_Config dialog(&main);
        dialog.exec();
        // The main settings are reloaded only when the dialog saved.
        if (dialog.Saved)
            main.LoadSettings();
    });
    MainCommands::registerHandler(QStringLiteral("发送短信"), [](TForm_Main& main) {
        TForm_SM_Send1 dialog(&main);
        // Mode 0 with no receipt, unlike the mode 1 of OpenSingleSmsDialog.
        dialog.Mode = 0;
        dialog.SaleId = 0;
        dialog.BillCode.clear();
        dialog.exec();
    });
    MainCommands::registerHandler(QStringLiteral("短信查询"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("短信查询"), [] { return new TForm_SM_Query1; });
    });
    TForm_AA_Company_Edit2::setBatchSmsHandler([](ListView* source, int checkedCount, int referBillType) {
        // The owner is the source list's top-level window, or none when no list is given.
        OpenBatchSmsDialog(source ? source->window() : nullptr, source, checkedCount, referBillType);
    });
}
