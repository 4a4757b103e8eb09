/*
 * Checks that both encoders percent-encode space, %, &, = and + in uppercase hex and leave
 * letters, digits and -_.~ alone. UTF-8 yields three bytes per Chinese character here and the ANSI
 * encoder two.
 */
#include "sms/UrlEncode.h"

#include <gtest/gtest.h>

TEST(UrlEncode, EncodesEverythingThatCouldBreakTheForm)
{
    const QString text = QStringLiteral("你好 100% &=+");
    EXPECT_EQ(UrlEncodeUtf8(text), QStringLiteral("%E4%BD%A0%E5%A5%BD%20100%25%20%26%3D%2B"));
    EXPECT_EQ(UrlEncodeAnsi(text), QStringLiteral("%C4%E3%BA%C3%20100%25%20%26%3D%2B"));
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("Ab9-_.~")), QStringLiteral("Ab9-_.~"));
    EXPECT_EQ(UrlEncodeAnsi(QString()), QString());
}
