#pragma once

#include <functional>

// Registers the main window's commands of receipt entry: 单据录入, 表格列配置 and 交费提醒.
// Run once at start-up, before the main window is shown.
void RegisterReceiptEntryWindows();

class TForm_SS_Sale;
// Runs for the entry window once it is made, so other parts can plug into it (the import
// buttons) without this part knowing them.
void SetReceiptEntryCreatedHook(std::function<void(TForm_SS_Sale&)> hook);
