#include "UpdateDialogFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

UpdateDialogButtons layOutUpdateDialog(QDialog* dialog, const char* objectName, const QString& title, QLabel* label,
                                       QWidget* field)
{
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setWindowTitle(title);
    dialog->resize(347, 165);
    auto* layout = new QHBoxLayout(dialog);
    auto* panel = new QVBoxLayout;
    panel->addWidget(label);
    field->setFixedWidth(210);
    panel->addWidget(field);
    panel->addStretch(1);
    layout->addLayout(panel, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), dialog);
    ok->setObjectName(QStringLiteral("BitBtn2"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), dialog);
    cancel->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

} // namespace masterdata
