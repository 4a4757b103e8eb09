#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// 表格列配置: caption, width and place of each column of the itemised entry grid.
class TForm_XT_GridConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_XT_GridConfig(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
};
