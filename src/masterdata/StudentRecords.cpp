#include "StudentRecords.h"

#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/ResultRow.h"
#include "platform/text/NumberText.h"
#include "platform/text/ShownDates.h"

#include <cmath>

namespace masterdata {

namespace {

QVariant dateValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

SqlCondition withClass(SqlCondition c, const QString& className)
{
    if (!className.isEmpty()) {
        c.text += QStringLiteral(" and stuclass_name=?");
        c.params << className;
    }
    return c;
}

// The columns readStudent() reads, by index.
const QString StudentColumns = QStringLiteral(
    "companyid,tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr,indate,newdate,nextdate,outdate,chargetype,"
    "cycledays,useflag,remark");

QString dateCell(const db::ResultRow& r, int column)
{
    const QString raw = r.text(column);
    return text::isDateText(raw) ? raw : dateCellText(raw);
}

// The number a list cell shows; a whole number stored as a number is taken as it is, which
// reads the same as its text without parsing that text.
double shownNumber(const db::ResultRow& q, int column, const QString& shown)
{
    if (q.isNumber(column)) {
        const double d = q.number(column);
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return d;
    }
    return text::parseNumber(shown).value_or(0);
}

StudentRecord readStudent(const db::ResultRow& q)
{
    StudentRecord r;
    r.id = q.toInt64(0);
    StudentFields& f = r.fields;
    f.code = q.text(1);
    f.name = q.text(2);
    f.namecode = q.text(3);
    f.sex = q.text(4);
    f.className = q.text(5);
    f.linkman = q.text(6);
    f.phone = q.text(7);
    f.adr = q.text(8);
    r.indateText = dateCell(q, 9);
    r.newdateText = dateCell(q, 10);
    r.nextdateText = dateCell(q, 11);
    r.outdateText = dateCell(q, 12);
    f.indate = r.indateText;
    f.nextdate = r.nextdateText;
    f.outdate = r.outdateText;
    f.chargetype = int(q.toInt64(13));
    r.cycledaysText = q.text(14);
    f.cycledays = shownNumber(q, 14, r.cycledaysText);
    f.useflag = q.isNumber(15) ? q.number(15) != 0 : db::Query::toBool(q.isNull(15) ? QVariant() : QVariant(q.text(15)));
    f.remark = q.text(16);
    return r;
}

} // namespace

SqlCondition studentClassCondition(const QString& className, bool root)
{
    if (root)
        return {QStringLiteral("companyid>0"), {}};
    return {QStringLiteral("stuclass_name=?"), {className}};
}

std::optional<SqlCondition> studentSearchCondition(StudentSearch item, const QString& typed, const QString& className)
{
    SqlCondition c;
    if (typed.isEmpty()) {
        c.text = QStringLiteral(" 1=1");
    } else {
        QStringList columns;
        switch (item) {
        case StudentSearch::Code:
            columns = {QStringLiteral("a.tablecode")};
            break;
        case StudentSearch::Name:
            columns = {QStringLiteral("a.name"), QStringLiteral("a.namecode")};
            break;
        case StudentSearch::Linkman:
            columns = {QStringLiteral("a.linkman")};
            break;
        case StudentSearch::Phone:
            columns = {QStringLiteral("a.phone")};
            break;
        case StudentSearch::Address:
            columns = {QStringLiteral("a.adr")};
            break;
        case StudentSearch::Fuzzy:
            columns = {QStringLiteral("a.tablecode"), QStringLiteral("a.name"), QStringLiteral("a.namecode"),
                       QStringLiteral("a.sex"), QStringLiteral("a.stuclass_name"), QStringLiteral("a.linkman"),
                       QStringLiteral("a.phone"), QStringLiteral("a.adr")};
            break;
        case StudentSearch::ShowAll:
            return std::nullopt;
        }
        c = containedInAny(columns, typed);
    }
    return withClass(c, className);
}

SqlCondition studentPickerCondition(const QString& typed, const QString& className)
{
    SqlCondition c = containedInAny({QStringLiteral("tablecode"), QStringLiteral("name"), QStringLiteral("namecode"),
                                     QStringLiteral("linkman"), QStringLiteral("phone"), QStringLiteral("stuclass_name"),
                                     QStringLiteral("remark"), QStringLiteral("adr")},
                                    typed);
    c.text.prepend(QStringLiteral("1=1 and"));
    return withClass(c, className);
}

void scanStudents(const SqlCondition& filter, const QString& order, const std::function<void(const StudentRecord&)>& take)
{
    ShareDM1->ShareQuery1.scan(QStringLiteral("select ") + StudentColumns + QStringLiteral(" from aa_company a where 1=1  and ")
                                   + filter.text + QStringLiteral(" order by ") + order,
                               filter.params, [&](const db::ResultRow& r) { take(readStudent(r)); });
}

std::vector<StudentRecord> loadStudents(const SqlCondition& filter, const QString& order)
{
    std::vector<StudentRecord> rows;
    scanStudents(filter, order, [&](const StudentRecord& r) { rows.push_back(r); });
    return rows;
}

std::optional<StudentRecord> loadStudent(qint64 id)
{
    auto rows = loadStudents({QStringLiteral("companyid=?"), {id}});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

bool studentCodeExists(const QString& code)
{
    return countRows(QStringLiteral("select count(companyid) as iCnt from aa_company where tablecode=?"), {code}) > 0;
}

bool cycleDaysAcceptable(int chargetype, double cycledays)
{
    if (chargetype == 0)
        return std::isfinite(cycledays);
    return cycledays >= 0 && cycledays <= 31 && std::floor(cycledays) == cycledays;
}

qint64 insertStudent(StudentFields& f)
{
    return insertCodedRow(
        QStringLiteral("aa_company"), 2,
        QStringLiteral("insert into aa_company(tablecode,name,namecode,linkman,sex,stuclass_name,phone,adr,indate,"
                       "chargetype,cycledays,nextdate,outdate,useflag,remark,companyid)"
                       "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        f.code, {f.name, f.namecode, f.linkman, f.sex, f.className, f.phone, f.adr, dateValue(f.indate), f.chargetype,
                 f.cycledays, dateValue(f.nextdate), dateValue(f.outdate), f.useflag, f.remark});
}

bool updateStudent(qint64 id, const StudentFields& now, const StudentFields& loaded)
{
    std::vector<ColumnValue> columns;
    auto text = [&](const QString& column, const QString& a, const QString& b) {
        if (a != b)
            columns.push_back({column, a});
    };
    text(QStringLiteral("tablecode"), now.code, loaded.code);
    text(QStringLiteral("name"), now.name, loaded.name);
    text(QStringLiteral("namecode"), now.namecode, loaded.namecode);
    text(QStringLiteral("sex"), now.sex, loaded.sex);
    text(QStringLiteral("stuclass_name"), now.className, loaded.className);
    text(QStringLiteral("linkman"), now.linkman, loaded.linkman);
    text(QStringLiteral("phone"), now.phone, loaded.phone);
    text(QStringLiteral("adr"), now.adr, loaded.adr);
    if (now.indate != loaded.indate)
        columns.push_back({QStringLiteral("indate"), dateValue(now.indate)});
    if (now.chargetype != loaded.chargetype)
        columns.push_back({QStringLiteral("chargetype"), now.chargetype});
    if (now.cycledays != loaded.cycledays)
        columns.push_back({QStringLiteral("cycledays"), now.cycledays});
    if (now.nextdate != loaded.nextdate)
        columns.push_back({QStringLiteral("nextdate"), dateValue(now.nextdate)});
    if (now.outdate != loaded.outdate)
        columns.push_back({QStringLiteral("outdate"), dateValue(now.outdate)});
    if (now.useflag != loaded.useflag)
        columns.push_back({QStringLiteral("useflag"), now.useflag});
    text(QStringLiteral("remark"), now.remark, loaded.remark);
    return updateColumns(QStringLiteral("aa_company"), QStringLiteral("companyid"), id, columns);
}

bool deleteStudent(qint64 id)
{
    return DeleteRows(QStringLiteral("aa_company"), QStringLiteral("companyid=?"), {id});
}

bool updateStudentColumn(qint64 id, StudentColumn column, const QString& value)
{
    switch (column) {
    case StudentColumn::ClassName:
        return updateColumns(QStringLiteral("aa_company"), QStringLiteral("companyid"), id,
                             {{QStringLiteral("stuclass_name"), value.isNull() ? QString(QLatin1String("")) : value}});
    case StudentColumn::Sex:
        return updateColumns(QStringLiteral("aa_company"), QStringLiteral("companyid"), id,
                             {{QStringLiteral("sex"), value.isNull() ? QString(QLatin1String("")) : value}});
    case StudentColumn::NextDate:
        return updateColumns(QStringLiteral("aa_company"), QStringLiteral("companyid"), id,
                             {{QStringLiteral("nextdate"), dateValue(value)}});
    }
    return false;
}

} // namespace masterdata
