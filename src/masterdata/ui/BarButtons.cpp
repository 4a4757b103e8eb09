#include "BarButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace masterdata {

QWidget* makeTopBar(QWidget* parent, QHBoxLayout** layout)
{
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(50);
    *layout = new QHBoxLayout(bar);
    (*layout)->setContentsMargins(6, 4, 6, 4);
    return bar;
}

QPushButton* addBarButton(QWidget* bar, QHBoxLayout* layout, const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, bar);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
}

} // namespace masterdata
