#include "ReceiptCriteriaPanel.h"

#include "MasterNameBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

std::optional<MasterNameList> listOf(ReceiptCriteriaPanel::Criterion c)
{
    switch (c) {
    case ReceiptCriteriaPanel::Operator: return MasterNameList::Operators;
    case ReceiptCriteriaPanel::Student: return MasterNameList::Students;
    case ReceiptCriteriaPanel::ClassName: return MasterNameList::Classes;
    case ReceiptCriteriaPanel::Supervisor: return MasterNameList::Supervisors;
    case ReceiptCriteriaPanel::Accountant: return MasterNameList::Accountants;
    case ReceiptCriteriaPanel::Payee: return MasterNameList::Payees;
    case ReceiptCriteriaPanel::PaymentMethod: return MasterNameList::PaymentMethods;
    case ReceiptCriteriaPanel::LineRemark: return MasterNameList::Remarks;
    default: return std::nullopt;
    }
}

} // namespace

ReceiptCriteriaPanel::ReceiptCriteriaPanel(const QList<CriterionField>& fields, int columns, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    int index = 0;
    for (const CriterionField& field : fields) {
        auto* box = new QCheckBox(field.caption, this);
        box->setObjectName(QString::fromLatin1(field.checkBox));
        m_boxes[field.criterion] = box;
        QWidget* input = nullptr;
        if (field.criterion == Dates) {
            auto* dates = new QWidget(this);
            auto* row = new QGridLayout(dates);
            row->setContentsMargins(0, 0, 0, 0);
            DateTimePicker1 = new QDateEdit(dates);
            DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
            DateTimePicker2 = new QDateEdit(dates);
            DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
            for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
                d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                d->setCalendarPopup(true);
            }
            // In a narrow side panel the second date goes under the first, after "至".
            if (columns == 1) {
                row->addWidget(DateTimePicker1, 0, 1);
                row->addWidget(new QLabel(QStringLiteral("至"), dates), 1, 0);
                row->addWidget(DateTimePicker2, 1, 1);
                row->setColumnStretch(1, 1);
            } else {
                row->addWidget(DateTimePicker1, 0, 0);
                row->addWidget(new QLabel(QStringLiteral("至"), dates), 0, 1);
                row->addWidget(DateTimePicker2, 0, 2);
            }
            input = dates;
            box->setChecked(true);
        } else if (const auto list = listOf(field.criterion)) {
            input = new MasterNameBox(*list, QString::fromLatin1(field.input), this);
        } else {
            input = new QLineEdit(this);
            input->setObjectName(QString::fromLatin1(field.input));
        }
        m_inputs[field.criterion] = input;
        if (columns == 1) {
            grid->addWidget(box, index * 2, 0);
            grid->addWidget(input, index * 2 + 1, 0);
        } else if (field.criterion == Dates) {
            // The date range fills a row of its own; the other criteria follow in pairs.
            grid->addWidget(box, 0, 0);
            grid->addWidget(input, 0, 1, 1, columns * 2 - 1, Qt::AlignLeft);
            index += columns - 1; // the rest of its row stays empty
        } else {
            const int r = index / columns, c = (index % columns) * 2;
            grid->addWidget(box, r, c);
            grid->addWidget(input, r, c + 1);
        }
        ++index;
    }
    grid->setRowStretch(grid->rowCount(), 1);
}

void ReceiptCriteriaPanel::setDates(const QDate& from, const QDate& to)
{
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
}

QString ReceiptCriteriaPanel::inputText(Criterion c) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_inputs[c]))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(m_inputs[c]))
        return combo->currentText();
    return {};
}

ReceiptCriteria ReceiptCriteriaPanel::criteria() const
{
    ReceiptCriteria out;
    auto take = [this](Criterion c) -> std::optional<QString> {
        if (!m_boxes[c] || !m_boxes[c]->isChecked())
            return std::nullopt;
        const QString text = inputText(c);
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    if (m_boxes[Dates] && m_boxes[Dates]->isChecked()) {
        out.from = DateTimePicker1->date();
        out.to = DateTimePicker2->date();
    }
    out.billCode = take(BillCode);
    out.operatorName = take(Operator);
    out.student = take(Student);
    out.className = take(ClassName);
    out.linkman = take(Linkman);
    out.supervisor = take(Supervisor);
    out.accountant = take(Accountant);
    out.payee = take(Payee);
    out.paymentMethod = take(PaymentMethod);
    out.itemCode = take(ItemCode);
    out.itemName = take(ItemName);
    out.lineRemark = take(LineRemark);
    return out;
}
