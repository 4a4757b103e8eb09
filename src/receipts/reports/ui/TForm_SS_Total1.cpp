#include "TForm_SS_Total1.h"

#include "receipts/reports/ReceiptSummaries.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using P = ReceiptCriteriaPanel;

QList<P::CriterionField> totalFields()
{
    return {{P::Dates, "CheckBox1", QStringLiteral("开单日期："), ""},
            {P::BillCode, "CheckBox4", QStringLiteral("单据编号："), "Edit2"},
            {P::Operator, "CheckBox5", QStringLiteral("开单人："), "BoxKDR"},
            {P::Student, "CheckBox3", QStringLiteral("学员姓名："), "Edit1"},
            {P::ClassName, "CheckBox8", QStringLiteral("学员班级："), "BoxXYBJ"},
            {P::Supervisor, "CheckBox6", QStringLiteral("主管："), "BoxZG"},
            {P::Accountant, "CheckBox9", QStringLiteral("会计："), "BoxKJ"},
            {P::Payee, "CheckBox10", QStringLiteral("收款人："), "BoxSKR"},
            {P::PaymentMethod, "CheckBox11", QStringLiteral("收款方式："), "BoxSKFS"},
            {P::ItemCode, "CheckBox2", QStringLiteral("项目编号："), "Edit3"},
            {P::ItemName, "CheckBox7", QStringLiteral("项目名称："), "Edit4"}};
}

} // namespace

TForm_SS_Total1::TForm_SS_Total1(QWidget* parent) : LineListWindow(QStringLiteral("单据汇总"), totalFields(), parent)
{
    setObjectName(QStringLiteral("Form_SS_Total1"));
    RadioGroup1 = new QGroupBox(QStringLiteral("汇总类型"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(RadioGroup1);
    RadioButtons = new QButtonGroup(RadioGroup1);
    const QStringList names = SummaryKindNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* radio = new QRadioButton(names[i], RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioKind%1").arg(i));
        RadioButtons->addButton(radio, i);
        grid->addWidget(radio, i / 2, i % 2);
    }
    RadioButtons->button(0)->setChecked(true);
    m_criteriaColumn->insertWidget(1, RadioGroup1);
    applyColumns(SummaryColumns(0));
}

int TForm_SS_Total1::summaryKind() const
{
    return std::max(0, RadioButtons->checkedId());
}

std::vector<ListRow> TForm_SS_Total1::loadRows()
{
    const int kind = summaryKind();
    applyColumns(SummaryColumns(kind));
    return guarded([this, kind] { return LoadSummaryRows(kind, CurrentCondition); });
}
