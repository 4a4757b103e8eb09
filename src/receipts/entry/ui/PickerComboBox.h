#pragma once

#include <QComboBox>

// An editable combo box whose own list never opens: its arrow asks for the picker's
// drop-down grid instead, and only the user's edits count as typing.
class PickerComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PickerComboBox(QWidget* parent = nullptr);
    void showPopup() override;

signals:
    void dropDownRequested();
    void textTyped(const QString& text);
};
