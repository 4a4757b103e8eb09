/*
 * Tests SmsStateText's mapping from state and attempt count to a status text. It also tests
 * LoadSmsLog, which keeps one operator's rows within a date range, optionally filtered by a
 * keyword. In every expected list the rows come out by descending smsid, also when their
 * createdate values are equal.
 */
#include "SmsUiFixture.h"
#include "sms/SmsLogQueries.h"

#include <tuple>

TEST(SmsStateText, FollowsStateAndAttempts)
{
    // State 0, or state 2 with one to three attempts, is still queued. State 1 is sent, state 2
    // with four attempts failed, and state 3 received. State 2 with five attempts and the unknown
    // state 7 give an empty text.
    const std::vector<std::tuple<int, int, QString>> cases = {
        {0, 0, QStringLiteral("发送队列中")}, {2, 1, QStringLiteral("发送队列中")}, {2, 3, QStringLiteral("发送队列中")},
        {1, 1, QStringLiteral("发送成功")},   {2, 4, QStringLiteral("发送失败")},   {3, 0, QStringLiteral("接收短信")},
        {2, 5, QString()},                    {7, 0, QString()}};
    for (const auto& [state, times, text] : cases)
        EXPECT_EQ(SmsStateText(state, times), text) << state << "/" << times;
}

class SmsLogQueries : public SmsUiTest
{
protected:
    std::vector<int> ids(SmsLogRange range, const QString& keyword = {})
    {
        std::vector<int> out;
        // The filter holds the operator, the range and the keyword, in that order.
        for (const SmsLogRow& r : LoadSmsLog(ShareDM1->ShareConn, {QStringLiteral("张老师"), range, keyword}))
            out.push_back(r.smsid);
        return out;
    }
};

TEST_F(SmsLogQueries, RangesKeepToTheOperatorNewestFirst)
{
    // Row 3 belongs to another operator and never appears. Row 5, dated the previous month,
    // appears only under All.
    addMessage(1, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 0, 0, QStringLiteral("今天一"));
    addMessage(2, QStringLiteral("张老师"), QStringLiteral("2024-05-06 09:00:00"), 1, 1, QStringLiteral("今天二"));
    addMessage(3, QStringLiteral("李老师"), QStringLiteral("2024-05-06 09:30:00"), 0, 0, QStringLiteral("别人的"));
    addMessage(4, QStringLiteral("张老师"), QStringLiteral("2024-05-02 09:00:00"), 0, 0, QStringLiteral("本月"));
    addMessage(5, QStringLiteral("张老师"), QStringLiteral("2024-04-30 09:00:00"), 0, 0, QStringLiteral("上月"));

    EXPECT_EQ(ids(SmsLogRange::Today), (std::vector<int>{2, 1}));
    EXPECT_EQ(ids(SmsLogRange::ThisMonth), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(ids(SmsLogRange::All), (std::vector<int>{5, 4, 2, 1}));
    // A keyword found only in another operator's row still returns nothing.
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("别人")), std::vector<int>{});
}

TEST_F(SmsLogQueries, KeywordIsMatchedLiterallyInAnyOfTheFourColumns)
{
    addMessage(1, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 0, 0, QStringLiteral("it's paid"));
    addMessage(2, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 0, 0, QStringLiteral("满100%优惠"));
    addMessage(3, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 0, 0, QStringLiteral("x"),
               QStringLiteral("SJ_0007"));
    addMessage(4, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 0, 0, QStringLiteral("y"),
               QStringLiteral("SJA0007"), QStringLiteral("15900001111"));

    // The apostrophe, % and _ are matched literally: "SJ_" does not match SJA0007, and "100%"
    // matches one row only.
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("it's")), std::vector<int>{1});
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("100%")), std::vector<int>{2});
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("SJ_")), std::vector<int>{3});
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("0000111")), std::vector<int>{4});
    // A keyword present in all four rows returns them all; their createdate values are equal, yet
    // the order is still 4, 3, 2, 1.
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("王母")), (std::vector<int>{4, 3, 2, 1}));
    // SQL text as a keyword matches nothing and leaves all four rows in the table.
    EXPECT_EQ(ids(SmsLogRange::All, QStringLiteral("'; delete from sm_sms; --")), std::vector<int>{});
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 4);
}
