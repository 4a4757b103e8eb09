#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// 发送短信: one text queued for one or many numbers. Mode 0 a free message, mode 1 the
// message about one receipt.
class TForm_SM_Send1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SM_Send1(QWidget* parent = nullptr);

    int Mode = 0;
    qint64 SaleId = 0;
    QString BillCode;
    QString CurrentTemplate;

    QPlainTextEdit* RichEdit1; // recipients, one a line
    QToolButton* SpeedButton1; // 导入学员
    QToolButton* SpeedButton4; // 导入文本
    QToolButton* SpeedButton2; // 清空号码
    QComboBox* BoxDefaulttemplet;
    QComboBox* BoxPhrase;
    QLabel* LB_CharCnt;
    QPlainTextEdit* RichEdit2; // content
    QToolButton* SpeedButton3; // 清空内容
    QPushButton* BitBtn4;      // 发送
    QPushButton* BitBtn1;      // 退出

    void FormShow();
    void BoxDefaulttempletChange();
    void BoxPhraseChange();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void BitBtn4Click();

    // The student picker behind 导入学员: runs modally over the owner and gives the checked
    // students' (phone, contact) in list order, or nothing when it was not confirmed.
    using StudentPicker = std::function<QList<QPair<QString, QString>>(QWidget* owner)>;
    static void setStudentPicker(StudentPicker picker);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};
