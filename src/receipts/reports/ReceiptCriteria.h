#pragma once

#include "BoundCondition.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The ticked criteria of the advanced conditions, the line detail and the summary windows.
// A criterion is set only when its box is ticked and its text is not empty.
struct ReceiptCriteria
{
    std::optional<QDate> from; // with `to`: the 开单日期 range, both ends inclusive
    std::optional<QDate> to;
    std::optional<QString> billCode;
    std::optional<QString> operatorName;
    std::optional<QString> student;
    std::optional<QString> className;
    std::optional<QString> linkman;
    std::optional<QString> supervisor;
    std::optional<QString> accountant;
    std::optional<QString> payee;
    std::optional<QString> paymentMethod;
    std::optional<QString> itemCode;
    std::optional<QString> itemName;
    std::optional<QString> lineRemark;
};

// The receipt query's advanced condition on ss_sale a: " 1=1 " and the header criteria;
// the line criteria sit in one exists() so one and the same line must meet them all.
BoundCondition AdvancedReceiptCondition(const ReceiptCriteria& criteria);

// The condition of the line detail and summary windows on "ss_saledetail a left join
// ss_sale b": a run of " and ..." pieces (empty when nothing is set). The line remark is
// not one of their criteria.
BoundCondition LineListCondition(const ReceiptCriteria& criteria);

// The 开单日期 range alone: the opening condition of those windows.
ReceiptCriteria MonthToDateCriteria(const QDate& today);

// The names the criteria drop-downs offer, from the master tables.
enum class MasterNameList { Students, Operators, Classes, Supervisors, Accountants, Payees, PaymentMethods, Remarks };
QStringList MasterNames(MasterNameList list);
