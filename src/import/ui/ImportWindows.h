#pragma once

class QWidget;
class TForm_SS_Sale;

// Registers the main window's 数据导入 command (the main window checks the rights first).
void RegisterImportWindows();

// Lets the receipt entry window's 批量导入收据1 (SpeedButton3) and 批量导入收据2
// (SpeedButton2) open the receipt import wizard with ImportMode 0 and 1.
void ConnectReceiptImportButtons(TForm_SS_Sale& sale);

// Opens the receipt import wizard modally over the owner.
void OpenReceiptImport(QWidget* owner, int importMode);
