#pragma once

#include <QDate>
#include <QString>

// The date line of the status bar: weekday and Chinese lunar date.

// 星期天 .. 星期六.
QString WeekdayText(const QDate& date);

// Days since the start of the lunar year table (2000-02-05); negative before it.
qint64 LunarDayCount(const QDate& date);

// For example 丁酉(鸡)年三月十六; empty outside the table (lunar years 2000 to 2019).
QString LunarDateText(qint64 dayCount);

// "今天是：2017-04-12 星期三 丁酉(鸡)年三月十六".
QString DateLineText(const QDate& date);
