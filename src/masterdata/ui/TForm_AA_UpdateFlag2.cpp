#include "TForm_AA_UpdateFlag2.h"

#include "masterdata/CodeLists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_AA_UpdateFlag2::TForm_AA_UpdateFlag2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_UpdateFlag2"));
    setWindowTitle(QStringLiteral("更新班级"));
    resize(347, 165);
    auto* layout = new QHBoxLayout(this);
    auto* panel = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("更新学员班级为："), this);
    panel->addWidget(Label1);
    BoxGoodsFlag = new QComboBox(this);
    BoxGoodsFlag->setObjectName(QStringLiteral("BoxGoodsFlag"));
    BoxGoodsFlag->setFixedWidth(210);
    BoxGoodsFlag->setMaxVisibleItems(20);
    panel->addWidget(BoxGoodsFlag);
    panel->addStretch(1);
    layout->addLayout(panel, 1);
    auto* buttons = new QVBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        Confirmed = 1;
        accept();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

QString TForm_AA_UpdateFlag2::chosenText() const
{
    // The empty first entry writes an empty text, not NULL.
    const QString t = BoxGoodsFlag->currentText();
    return t.isNull() ? QString(QLatin1String("")) : t;
}

void TForm_AA_UpdateFlag2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    BoxGoodsFlag->clear();
    BoxGoodsFlag->addItem(QString());
    if (UpdateKind == 0) {
        BoxGoodsFlag->addItems(masterdata::codeListNames(masterdata::CodeListKind::Classes));
        Label1->setText(QStringLiteral("更新学员班级为："));
        setWindowTitle(QStringLiteral("更新学员班级"));
    } else {
        BoxGoodsFlag->addItems({QStringLiteral("男"), QStringLiteral("女")});
        Label1->setText(QStringLiteral("更新学员性别为："));
        setWindowTitle(QStringLiteral("更新学员性别"));
    }
    BoxGoodsFlag->setCurrentIndex(0);
    BoxGoodsFlag->setFocus();
}
