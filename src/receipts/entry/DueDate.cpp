#include "DueDate.h"

#include "platform/db/Query.h"
#include "platform/text/DateText.h"

#include <cmath>
#include <limits>

namespace receipts {

QDate nextDueDate(int kind, int dayOfMonth, const QDate& base)
{
    const int months = kind == 13 ? 18 : kind == 14 ? 24 : kind == 15 ? 36 : kind;
    const QDate moved = base.addMonths(months);
    if (!moved.isValid())
        return QDate();
    const int day = std::min(dayOfMonth, moved.daysInMonth());
    if (day < 1)
        return QDate();
    return QDate(moved.year(), moved.month(), day);
}

int periodDays(double cycledays)
{
    if (!std::isfinite(cycledays))
        return 0;
    const double r = std::nearbyint(cycledays); // default rounding: half to even
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace receipts

QString NextDueDate(int kind, int dayOfMonth, const QDate& base)
{
    const QDate d = receipts::nextDueDate(kind, dayOfMonth, base);
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

void MoveStudentDates(db::Connection& connection, const QDate& receiptDate, const QString& name,
                      const QString& sex, const QString& className)
{
    if (name.isEmpty() || !receiptDate.isValid())
        return;
    // A student or receipt without sex or class holds NULL or ''; both mean "none".
    db::Query q(connection);
    q.open(QStringLiteral("select companyid,cycledays,chargetype,nextdate,newdate from aa_company "
                          "where name=? and ifnull(sex,'')=? collate nocase "
                          "and ifnull(stuclass_name,'')=? collate nocase and useflag=0 "
                          "order by companyid limit 1"),
           {name, QString(sex.isNull() ? QStringLiteral("") : sex),
            QString(className.isNull() ? QStringLiteral("") : className)});
    if (q.eof())
        return;
    const qint64 id = q.asInt64(QStringLiteral("companyid"));
    const int kind = q.asInt(QStringLiteral("chargetype"));
    const int days = receipts::periodDays(q.asDouble(QStringLiteral("cycledays")));
    QDate next = text::parseDate(q.asString(QStringLiteral("nextdate")));
    QDate last = text::parseDate(q.asString(QStringLiteral("newdate")));
    if (!next.isValid())
        next = receiptDate;
    if (!last.isValid())
        last = receiptDate;
    const QDate base = receiptDate > last ? next : receiptDate;

    const QString dateText = text::dateText(receiptDate);
    q.open(QStringLiteral("select count(1) as iCnt from ss_sale where companyname=? "
                          "and ifnull(sex,'')=? collate nocase and ifnull(stuclassname,'')=? collate nocase "
                          "and substr(billdate,1,10)>?"),
           {name, QString(sex.isNull() ? QStringLiteral("") : sex),
            QString(className.isNull() ? QStringLiteral("") : className), dateText});
    if (q.asInt(QStringLiteral("iCnt")) != 0)
        return;

    QDate due;
    if (days >= 1)
        due = kind == 0 ? base.addDays(days) : receipts::nextDueDate(kind, days, base);
    if (due.isValid())
        q.execute(QStringLiteral("update aa_company set newdate=?,nextdate=? where companyid=?"),
                  {dateText, text::dateText(due), id});
    else
        q.execute(QStringLiteral("update aa_company set newdate=? where companyid=?"), {dateText, id});
}
