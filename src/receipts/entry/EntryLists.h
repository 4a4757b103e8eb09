#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }

namespace receipts {

struct PrintStyleItem
{
    int recId = 0;
    QString name;
};

// What the entry frames' combo boxes offer, read at creation and by 刷新.
struct EntryLists
{
    QStringList classes;
    QStringList supervisors;  // staff whose type contains 主管
    QStringList accountants;  // 会计
    QStringList payees;       // 收款人
    QStringList paymentMethods;
    QStringList remarks;
    QStringList units;
    std::vector<PrintStyleItem> printStyles; // the default style first, then by RecID
    bool operatorIsPayee = false;
};

EntryLists LoadEntryLists(db::Connection& connection, const QString& operatorName);

} // namespace receipts
