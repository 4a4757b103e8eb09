#include "TForm_AA_UpdateFlag1.h"

#include "BlankDateEdit.h"
#include "UpdateDialogFrame.h"

#include <QLabel>
#include <QPushButton>

using namespace masterdata;

TForm_AA_UpdateFlag1::TForm_AA_UpdateFlag1(QWidget* parent) : QDialog(parent)
{
    auto* label = new QLabel(QStringLiteral("更新下次交费为："), this);
    D_Date1 = new BlankDateEdit(this);
    D_Date1->setObjectName(QStringLiteral("D_Date1"));
    const UpdateDialogButtons buttons =
        layOutUpdateDialog(this, "TForm_AA_UpdateFlag1", QStringLiteral("更新下次交费"), label, D_Date1);
    BitBtn2 = buttons.ok;
    BitBtn3 = buttons.cancel;
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        NextDateText = D_Date1->dateText();
        Confirmed = 1;
        accept();
    });
}
