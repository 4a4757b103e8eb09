#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "编辑样式": a new style (EditMode 0, from SourceFile or the factory sample) or a change of
// the style RecId (EditMode 1). SavedId is the style written, 0 when nothing was saved.
class TForm_PR_PrintConfig_Edit1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_PR_PrintConfig_Edit1(QWidget* parent = nullptr);

    int EditMode = 0;
    int RecId = 0;
    QString SourceFile;
    int SavedId = 0;

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void FormShow();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_filled = false;
};
