#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "打印空白单据": a layout printed without receipt data, in the number of copies typed.
class TForm_SS_PrintNullBill : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SS_PrintNullBill(QWidget* parent = nullptr);

    QComboBox* BoxPrintStyle;
    QLineEdit* Edit2;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void FormShow();
    void Edit2Exit();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
