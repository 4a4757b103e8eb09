#pragma once

// Registers the main window's commands 单据查询, 单据汇总, 单据明细 and 打印配置 and the
// operation-log window behind ShowBillOpLog.
void RegisterReceiptReportWindows();
