#include "LunarDate.h"

#include <array>
#include <cstdint>

namespace {

const std::array<const char16_t*, 7> WeekdayNames = {u"星期天", u"星期一", u"星期二", u"星期三",
                                                     u"星期四", u"星期五", u"星期六"};
const std::array<const char16_t*, 10> LunarStemNames = {u"甲", u"乙", u"丙", u"丁", u"戊",
                                                        u"己", u"庚", u"辛", u"壬", u"癸"};
const std::array<const char16_t*, 12> LunarBranchNames = {u"子", u"丑", u"寅", u"卯", u"辰", u"巳",
                                                          u"午", u"未", u"申", u"酉", u"戌", u"亥"};
const std::array<const char16_t*, 12> LunarAnimalNames = {u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇",
                                                          u"马", u"羊", u"猴", u"鸡", u"狗", u"猪"};
const std::array<const char16_t*, 12> LunarMonthNames = {u"正", u"二", u"三", u"四", u"五", u"六",
                                                         u"七", u"八", u"九", u"十", u"冬", u"腊"};
const std::array<const char16_t*, 30> LunarDayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

// One entry per lunar year from the one that begins on 2000-02-05: bits 16..19 the leap
// month, the low 12 (13) bits the month lengths, first month highest, set bit = 30 days.
const std::array<std::uint32_t, 20> LunarYearTable = {
    0x00C96, 0x41A95, 0x00D4A, 0x00DA5, 0x20B55, 0x0056A, 0x7155B, 0x0025D, 0x0092D, 0x5192B,
    0x00A95, 0x00B4A, 0x416AA, 0x00AD5, 0x90AB5, 0x004BA, 0x00A5B, 0x60A57, 0x0052B, 0x00A93};

QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

QString WeekdayText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return str(WeekdayNames[date.dayOfWeek() % 7]);
}

qint64 LunarDayCount(const QDate& date)
{
    // The base is 2000-02-04 16:27:35; whole days after it, truncated toward zero.
    const qint64 days = QDate(2000, 2, 4).daysTo(date);
    if (days >= 1)
        return days - 1;
    if (days == 0)
        return 0;
    return days;
}

QString LunarDateText(qint64 n)
{
    if (n < 0)
        return {};
    qint64 before = 0;
    for (int i = 0; i < int(LunarYearTable.size()); ++i) {
        const std::uint32_t e = LunarYearTable[i];
        const int leap = int((e >> 16) & 15);
        const int months = leap ? 13 : 12;
        for (int m = 0; m < months; ++m) {
            const int length = (e >> (months - 1 - m)) & 1 ? 30 : 29;
            if (before + length > n) {
                const QString year = str(LunarStemNames[(i + 6) % 10]) + str(LunarBranchNames[(i + 4) % 12])
                    + QLatin1Char('(') + str(LunarAnimalNames[(i + 4) % 12]) + QStringLiteral(")年");
                const int nameIndex = (leap && m >= leap) ? m - 1 : m;
                const QString prefix = (leap && m == leap) ? QStringLiteral("闰") : QString();
                const QString month = prefix + str(LunarMonthNames[nameIndex]) + QStringLiteral("月");
                return year + month + str(LunarDayNames[n - before]);
            }
            before += length;
        }
    }
    return {};
}

QString DateLineText(const QDate& date)
{
    return QStringLiteral("今天是：") + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + WeekdayText(date) + QLatin1Char(' ') + LunarDateText(LunarDayCount(date));
}
