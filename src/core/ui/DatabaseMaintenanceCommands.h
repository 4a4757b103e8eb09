#pragma once

#include <QString>

class TForm_Main;

// The window side of the five maintenance commands of the 系统 menu: rights, questions,
// file dialogs, the wait window and the result messages. The work is DatabaseMaintenance's.
void ClearDatabaseCommand(TForm_Main& main);   // 清空数据库
void BackupDatabaseCommand(TForm_Main& main);  // 备份数据库
void RestoreDatabaseCommand(TForm_Main& main); // 恢复数据库
void CompactDatabaseCommand(TForm_Main& main); // 压缩数据库
void RepairDatabaseCommand(TForm_Main& main);  // 修复数据库

// Compacts the database with the SMS sender paused; returns "压缩成功！" or "压缩失败！".
QString CompactDatabaseFile(TForm_Main& main);
