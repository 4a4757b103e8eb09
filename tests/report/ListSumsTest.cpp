/*
 * Checks that summing in the program with ColumnSum and summing in SQL with QuantitySumSql both
 * arrive at the same text through QuantitySumText for many repeats of one quantity, including sums
 * where a plain double total drifts.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "receipts/reports/LineTotals.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The sum of `count` equal quantities, added in the list and in SQL; a plain double sum of a
// million 0.1 reads 100000.000001 even at six decimals.
TEST(QuantitySums, ManyLinesAddUpToTheQuantitiesTheyHold)
{
    testing_support::TempFolder folder;
    db::Connection connection;
    connection.open(folder.file(QStringLiteral("sums.db")), db::OpenMode::Create);
    // The expected texts show trailing zeros dropped, rounding to six decimals (0.12345678 gives
    // 0.123457), and exponent form for a tiny sum.
    const struct { int count; double quantity; const char* sum; } cases[] = {
        {30, 0.1, "3"},       {720, 0.1, "72"},         {100, 0.07, "7"},       {1000000, 0.1, "100000"},
        {3, -0.1, "-0.3"},    {7, 0.000001, "7E-6"}, {2, 1.5, "3"},          {1, 0.12345678, "0.123457"},
        {10, 1234567.89, "12345678.9"},
    };
    for (const auto& c : cases) {
        ColumnSum listed;
        for (int i = 0; i < c.count; ++i)
            listed.add(c.quantity);
        EXPECT_EQ(QuantitySumText(listed.value()), QString::fromLatin1(c.sum)) << c.count << " x " << c.quantity;

        db::Query q(connection);
        // The recursive query yields count rows, each carrying the bound quantity as qty, and the
        // expression from QuantitySumSql adds them up. The two placeholders take count and then
        // quantity, in that order.
        q.open(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) select %1 as s "
                              "from (select ? as qty from n)")
                   .arg(QuantitySumSql(QStringLiteral("qty"))),
               {c.count, c.quantity});
        EXPECT_EQ(QuantitySumText(q.asDouble(QStringLiteral("s"))), QString::fromLatin1(c.sum))
            << c.count << " x " << c.quantity;
    }
}

} // namespace
