#pragma once

// Registers the main window's commands of receipt entry: 单据录入, 表格列配置 and 交费提醒.
// Run once at start-up, before the main window is shown.
void RegisterReceiptEntryWindows();
