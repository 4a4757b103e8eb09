#include "TForm_AA_UpdateFlag2.h"

#include "UpdateDialogFrame.h"
#include "masterdata/CodeLists.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace masterdata;

TForm_AA_UpdateFlag2::TForm_AA_UpdateFlag2(QWidget* parent) : QDialog(parent)
{
    Label1 = new QLabel(QStringLiteral("更新学员班级为："), this);
    BoxGoodsFlag = new QComboBox(this);
    BoxGoodsFlag->setObjectName(QStringLiteral("BoxGoodsFlag"));
    BoxGoodsFlag->setMaxVisibleItems(20);
    const UpdateDialogButtons buttons =
        layOutUpdateDialog(this, "TForm_AA_UpdateFlag2", QStringLiteral("更新班级"), Label1, BoxGoodsFlag);
    BitBtn2 = buttons.ok;
    BitBtn3 = buttons.cancel;
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        Confirmed = 1;
        accept();
    });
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
