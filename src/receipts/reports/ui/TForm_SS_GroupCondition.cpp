#include "TForm_SS_GroupCondition.h"

#include "ReceiptCriteriaPanel.h"
#include "platform/sys/Clock.h"
#include "receipts/reports/ReceiptCriteria.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm_SS_GroupCondition::TForm_SS_GroupCondition(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SS_GroupCondition"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    using P = ReceiptCriteriaPanel;
    Panel1 = new ReceiptCriteriaPanel(
        {{P::Dates, "CheckBox1", QStringLiteral("开单日期"), ""},
         {P::BillCode, "CheckBox4", QStringLiteral("单据编号"), "Edit2"},
         {P::Operator, "CheckBox5", QStringLiteral("开单人"), "BoxKDR"},
         {P::Student, "CheckBox3", QStringLiteral("学员姓名"), "Edit1"},
         {P::ClassName, "CheckBox9", QStringLiteral("学员班级"), "BoxXYBJ"},
         {P::Linkman, "CheckBox8", QStringLiteral("联系人"), "Edit5"},
         {P::Supervisor, "CheckBox6", QStringLiteral("主管"), "BoxZG"},
         {P::Accountant, "CheckBox11", QStringLiteral("会计"), "BoxKJ"},
         {P::Payee, "CheckBox12", QStringLiteral("收款人"), "BoxSKR"},
         {P::PaymentMethod, "CheckBox18", QStringLiteral("收款方式"), "BoxSKFS"},
         {P::ItemCode, "CheckBox2", QStringLiteral("项目编号"), "Edit3"},
         {P::ItemName, "CheckBox7", QStringLiteral("项目名称"), "Edit4"},
         {P::LineRemark, "CheckBox17", QStringLiteral("明细备注"), "BoxRemark"}},
        2, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The date range is the first row on its own; the other criteria follow two by two.
    BitBtn2 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);
    resize(556, 331);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_SS_GroupCondition::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SS_GroupCondition::showEvent(QShowEvent* event)
{
    const QDate today = sys::today();
    Panel1->setDates(QDate(today.year(), today.month(), 1), today);
    QDialog::showEvent(event);
}

void TForm_SS_GroupCondition::BitBtn2Click()
{
    ConditionText = AdvancedReceiptCondition(Panel1->criteria());
    accept();
}
