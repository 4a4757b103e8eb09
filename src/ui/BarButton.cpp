#include "BarButton.h"

#include <QToolButton>

QToolButton* MakeBarButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setAutoRaise(true);
    b->setMinimumHeight(40);
    return b;
}
