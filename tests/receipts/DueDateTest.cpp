#include "receipts/entry/DueDate.h"

#include <gtest/gtest.h>

TEST(NextDueDate, PeriodsAndDays)
{
    const struct { int kind; int day; const char* base; const char* result; } cases[] = {
        {1, 31, "2024-01-15", "2024-2-29"}, {1, 31, "2023-01-15", "2023-2-28"},
        {12, 10, "2024-03-20", "2025-3-10"}, {13, 1, "2024-08-31", "2026-2-1"},
        {14, 5, "2024-01-01", "2026-1-5"}, {15, 5, "2024-01-01", "2027-1-5"},
        {2, 31, "2024-12-31", "2025-2-28"}, {10, 5, "2025-01-20", "2025-11-5"},
        {1, 0, "2024-01-15", ""}, {20, 1, "2024-01-15", "2025-9-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextDueDate(c.kind, c.day, QDate::fromString(QString::fromLatin1(c.base), Qt::ISODate)),
                  QString::fromLatin1(c.result))
            << c.kind << " " << c.day << " " << c.base;
    EXPECT_EQ(NextDueDate(1, 5, QDate()), QString());
}

TEST(NextDueDate, CycleDaysRoundHalfToEven)
{
    EXPECT_EQ(receipts::periodDays(2.5), 2);
    EXPECT_EQ(receipts::periodDays(3.5), 4);
    EXPECT_EQ(receipts::periodDays(30.4), 30);
    EXPECT_EQ(receipts::periodDays(0.4), 0);
    EXPECT_EQ(receipts::periodDays(1e300), std::numeric_limits<int>::max());
}
