#include "SqlFunctions.h"

#include "DbError.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <QString>
#include <sqlite3.h>

namespace db {

namespace {

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QDateTime argDateTime(sqlite3_value* v)
{
    return text::parseDateTime(argText(v));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, text::dateTimeText(sys::now()));
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString interval = argText(argv[0]).toLower();
    const QDateTime a = argDateTime(argv[1]);
    const QDateTime b = argDateTime(argv[2]);
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 r = 0;
    if (interval == QLatin1String("d") || interval == QLatin1String("y") || interval == QLatin1String("w"))
        r = a.date().daysTo(b.date());
    else if (interval == QLatin1String("ww"))
        r = a.date().daysTo(b.date()) / 7;
    else if (interval == QLatin1String("m"))
        r = (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    else if (interval == QLatin1String("yyyy"))
        r = b.date().year() - a.date().year();
    else if (interval == QLatin1String("q"))
        r = (b.date().year() - a.date().year()) * 4 + ((b.date().month() - 1) / 3 - (a.date().month() - 1) / 3);
    else if (interval == QLatin1String("h"))
        r = QDateTime(a.date(), QTime(a.time().hour(), 0)).secsTo(QDateTime(b.date(), QTime(b.time().hour(), 0))) / 3600;
    else if (interval == QLatin1String("n"))
        r = QDateTime(a.date(), QTime(a.time().hour(), a.time().minute())).secsTo(
                QDateTime(b.date(), QTime(b.time().hour(), b.time().minute()))) / 60;
    else if (interval == QLatin1String("s"))
        r = a.secsTo(b);
    else {
        sqlite3_result_error(ctx, "datediff: unknown interval", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime t = isNull(argv[0]) ? QDateTime() : argDateTime(argv[0]);
    if (!t.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? t.date().year() : Part == 1 ? t.date().month() : t.date().day());
}

// Numeric patterns such as "0.00" or "#,##0.00": fixed decimals, the grouping commas
// are left out (no list of the program needs them).
bool formatNumber(sqlite3_context* ctx, double value, const QString& pattern)
{
    for (QChar c : pattern)
        if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    resultText(ctx, QString::number(value, 'f', decimals));
    return true;
}

void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = argText(argv[1]);
    const int type = sqlite3_value_type(argv[0]);
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        && formatNumber(ctx, sqlite3_value_double(argv[0]), pattern))
        return;
    const QDateTime t = argDateTime(argv[0]);
    if (!t.isValid()) {
        resultText(ctx, type == SQLITE_FLOAT ? text::generalNumber(sqlite3_value_double(argv[0])) : argText(argv[0]));
        return;
    }
    resultText(ctx, text::formatDatePattern(t, pattern));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_type(argv[0]);
    const QString s = type == SQLITE_FLOAT ? text::generalNumber(sqlite3_value_double(argv[0])) : argText(argv[0]);
    sqlite3_result_int(ctx, int(s.size()));
}

void add(sqlite3* db, const char* name, int args, bool deterministic,
         void (*fn)(sqlite3_context*, int, sqlite3_value**))
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(db, name, args, flags, nullptr, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("无法注册函数 %1").arg(QString::fromLatin1(name)), rc);
}

} // namespace

void registerSqlFunctions(sqlite3* db)
{
    add(db, "now", 0, false, fnNow);
    add(db, "datediff", 3, false, fnDateDiff);
    add(db, "year", 1, true, fnDatePart<0>);
    add(db, "month", 1, true, fnDatePart<1>);
    add(db, "day", 1, true, fnDatePart<2>);
    add(db, "format", 2, true, fnFormat);
    add(db, "len", 1, true, fnLen);
}

} // namespace db
