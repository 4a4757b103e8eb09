#include "FeeReminder.h"

#include "ReceiptLineModel.h"
#include "core/ProgramState.h"
#include "platform/db/Query.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace receipts {

std::vector<FeeReminderRow> LoadFeeReminderRows(db::Connection& connection, int daysAhead)
{
    db::Query q(connection);
    q.open(QStringLiteral("select * from aa_company a where 1=1 and useflag=false and nextdate is not null and "
                          "(datediff('d',Now(),nextdate) between 0 and ? or datediff('d',Now(),nextdate)<0) "
                          "order by nextdate asc"),
           {daysAhead});
    auto text = [&](const char* field) {
        const QString name = QString::fromLatin1(field);
        return q.hasField(name) ? q.asString(name) : QString();
    };
    std::vector<FeeReminderRow> rows;
    for (; !q.eof(); q.next()) {
        FeeReminderRow r;
        const int kind = q.hasField(QStringLiteral("chargetype")) ? q.asInt(QStringLiteral("chargetype")) : 0;
        const QString period = kind >= 0 && kind < int(ChargeCycleNames.size()) ? ChargeCycleNames[size_t(kind)] : QString();
        r.cells = {text("nextdate"), text("newdate"), text("jf_smsdate"), text("tablecode"), text("name"),
                   text("namecode"), text("sex"), text("stuclass_name"), text("linkman"), text("phone"),
                   text("adr"), text("indate"), period, text("cycledays"), text("outdate"), text("remark")};
        r.companyId = q.asInt64(QStringLiteral("companyid"));
        r.code = text("tablecode");
        r.left = q.hasField(QStringLiteral("useflag")) && q.asBool(QStringLiteral("useflag"));
        rows.push_back(std::move(r));
    }
    return rows;
}

int CompareReminderNumbers(const QString& a, const QString& b)
{
    const double d = text::parseNumber(NumberOrZero(a)).value_or(0) - text::parseNumber(NumberOrZero(b)).value_or(0);
    if (std::fabs(d) < 0.0001)
        return 0;
    return d < 0 ? -1 : 1;
}

} // namespace receipts
