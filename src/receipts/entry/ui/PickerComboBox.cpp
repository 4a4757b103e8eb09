#include "PickerComboBox.h"

#include <QLineEdit>

PickerComboBox::PickerComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &PickerComboBox::textTyped);
}

void PickerComboBox::showPopup()
{
    emit dropDownRequested();
}
