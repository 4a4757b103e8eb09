#include "MasterNameBox.h"

#include <QLineEdit>

MasterNameBox::MasterNameBox(MasterNameList list, const QString& objectName, QWidget* parent)
    : QComboBox(parent), m_list(list)
{
    setObjectName(objectName);
    setEditable(true);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    setInsertPolicy(QComboBox::NoInsert);
}

void MasterNameBox::fillOnce()
{
    if (count() > 0)
        return;
    const QString typed = currentText();
    const QStringList names = MasterNames(m_list); // a database error rises to the handler
    addItems(names);
    setEditText(typed);
}

void MasterNameBox::showPopup()
{
    fillOnce();
    QComboBox::showPopup();
}
