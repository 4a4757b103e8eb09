#include "CategoryBox.h"

#include <QCompleter>
#include <QLineEdit>

CategoryBox::CategoryBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void CategoryBox::showPopup()
{
    if (onDropDown)
        onDropDown();
}
