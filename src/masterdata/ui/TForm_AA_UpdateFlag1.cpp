#include "TForm_AA_UpdateFlag1.h"

#include "BlankDateEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_AA_UpdateFlag1::TForm_AA_UpdateFlag1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_UpdateFlag1"));
    setWindowTitle(QStringLiteral("更新下次交费"));
    resize(347, 165);
    auto* layout = new QHBoxLayout(this);
    auto* panel = new QVBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("更新下次交费为："), this));
    D_Date1 = new BlankDateEdit(this);
    D_Date1->setObjectName(QStringLiteral("D_Date1"));
    D_Date1->setFixedWidth(210);
    panel->addWidget(D_Date1);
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
        NextDateText = D_Date1->dateText();
        Confirmed = 1;
        accept();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}
