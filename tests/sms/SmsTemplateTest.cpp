/*
 * Tests the SMS text helpers. NormalizeMobile filters mobile numbers, GetSmsTemplate returns a
 * slot only in its valid index range, and FillSmsTemplate substitutes placeholders for receipts
 * and students. QueueReceiptSms fills a template and writes a row to sm_sms only when SMS is
 * enabled, an account and password are set and the receipt holds a mobile number. ProgramState
 * fields set in one loop case carry over into the next.
 */
#include "SmsDatabaseFixture.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "sms/SmsQueue.h"
#include "sms/SmsTemplate.h"

#include <gtest/gtest.h>

using namespace sms_test;

TEST(NormalizeMobile, KeepsOnlyMobileNumbers)
{
    // A number is kept only when its first eleven characters are all digits starting 13, 15, 17 or
    // 18. Anything after those eleven is dropped, for example "138123456789" keeps "13812345678".
    // A second digit of 6, a space, plus sign, dash or letter inside the eleven gives an empty
    // result.
    const struct { const char* in; const char* out; } cases[] = {
        {"13812345678", "13812345678"},
        {"15812345678", "15812345678"},
        {"17812345678", "17812345678"},
        {"18812345678", "18812345678"},
        {"13812345678 张三", "13812345678"},
        {"138123456789", "13812345678"},
        {"1381234567", ""},   // ten digits
        {"16812345678", ""},
        {" 13812345678", ""}, // nothing is trimmed
        {"138 2345678", ""},
        {"138+2345678", ""},
        {"13-12345678", ""},
        {"1381234567a", ""},  // eleventh character a letter
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeMobile(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class SmsTemplateTest : public SmsDatabaseFixture {};

TEST_F(SmsTemplateTest, GetSmsTemplateOutsideTheSixIsEmpty)
{
    // Slots 0 to 5 are valid; -1 and 6 fall outside them and give an empty string.
    State().SmsTemplates[5] = QStringLiteral("六");
    EXPECT_EQ(GetSmsTemplate(5), QStringLiteral("六"));
    EXPECT_EQ(GetSmsTemplate(-1), QString());
    EXPECT_EQ(GetSmsTemplate(6), QString());
}

TEST_F(SmsTemplateTest, QueuesReceiptNoticeWithLinesAndSignature)
{
    State().SmsTemplates[3] = QStringLiteral("<名称><金额>");
    State().SmsSignature = QStringLiteral("——岚帆学校");
    // Two fee lines, 100 and 20, so the notice lists them joined by 、 inside brackets with a total
    // of 120.
    addReceipt(7, QStringLiteral("13812345678"), QStringLiteral("王妈妈"),
               {{QStringLiteral("学费"), 100}, {QStringLiteral("书本费"), 20}});

    QueueReceiptSms(7, QStringLiteral("SK7"));

    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("select * from sm_sms"));
    ASSERT_EQ(q.recordCount(), 1);
    // The signature is appended directly after the filled template text, with no separator.
    EXPECT_EQ(q.asString(QStringLiteral("content")),
              QStringLiteral("王妈妈您好，一班小明本次应收：[学费100、书本费20]，合计费用120，请及时缴费。【岚帆软件】——岚帆学校"));
    EXPECT_EQ(q.asString(QStringLiteral("mobile")), QStringLiteral("13812345678"));
    EXPECT_EQ(q.asString(QStringLiteral("linkman")), QStringLiteral("王妈妈"));
    EXPECT_EQ(q.asString(QStringLiteral("billcode")), QStringLiteral("SK7"));
    EXPECT_EQ(q.asString(QStringLiteral("opname")), QStringLiteral("张老师"));
    EXPECT_EQ(q.asString(QStringLiteral("createdate")), QStringLiteral("2024-03-05 10:00:00"));
    EXPECT_EQ(q.asInt(QStringLiteral("referbilltype")), 1);
    EXPECT_EQ(q.asInt(QStringLiteral("referbillid")), 7);
    EXPECT_EQ(q.asInt(QStringLiteral("billstate")), 0);
    EXPECT_EQ(q.asInt(QStringLiteral("sendtimes")), 0);
    // The first message inserted into the empty table gets smsid 1.
    EXPECT_EQ(q.asInt(QStringLiteral("smsid")), 1);
}

TEST_F(SmsTemplateTest, QueuesNothingWithoutSmsAccountOrMobile)
{
    addReceipt(1, QStringLiteral("13812345678"), {}, {{QStringLiteral("学费"), 100}});
    // Receipt 2 holds a landline number, which NormalizeMobile rejects.
    addReceipt(2, QStringLiteral("0571-8888888"), {}, {{QStringLiteral("学费"), 100}});
    const struct { bool enabled; const char* account; const char* password; int saleid; } cases[] = {
        {false, "acct", "pw", 1},
        {true, "", "pw", 1},
        {true, "acct", "", 1},
        {true, "acct", "pw", 2},  // not a mobile number
        {true, "acct", "pw", 99}, // no such receipt
    };
    // The count is checked after every case, so any case that wrongly queues a row also fails
    // every later case.
    for (const auto& c : cases) {
        State().SmsEnabled = c.enabled;
        State().SmsAccount = QString::fromUtf8(c.account);
        State().SmsPassword = QString::fromUtf8(c.password);
        QueueReceiptSms(c.saleid, QStringLiteral("SK"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from sm_sms")).toInt(), 0) << c.saleid << c.account;
    }
}

TEST_F(SmsTemplateTest, ContactKeepsItsCommaAndQuotes)
{
    addReceipt(3, QStringLiteral("13912345678"), QStringLiteral("O'Neil,王"), {{QStringLiteral("学费"), 100}});
    // Template type 0 joins the mobile number and the contact with a comma; the contact's own
    // comma and apostrophe stay as they are.
    EXPECT_EQ(FillSmsTemplate(0, 3, {}), QStringLiteral("13912345678,O'Neil,王"));
    QueueReceiptSms(3, QStringLiteral("SK3"));
    EXPECT_EQ(scalar(QStringLiteral("select linkman from sm_sms")).toString(), QStringLiteral("O'Neil,王"));
    EXPECT_TRUE(scalar(QStringLiteral("select content from sm_sms")).toString().startsWith(QStringLiteral("O'Neil,王您好")));
}

TEST_F(SmsTemplateTest, ReceiptTemplateReplacesEveryOccurrenceAndLeavesOthers)
{
    addReceipt(4, QStringLiteral("13912345678"), QStringLiteral("李"), {{QStringLiteral("学费"), 99.5}});
    exec(QStringLiteral("update ss_sale set billdate='2024-03-05 14:30:00' where saleid=4"));
    // Every occurrence of a placeholder is replaced, the unknown <地址> is left as written, and 99.5
    // is printed as stored.
    EXPECT_EQ(FillSmsTemplate(1, 4, QStringLiteral("<学员姓名>/<学员姓名> <地址> <总金额> <开单日期> <单据编号>")),
              QStringLiteral("小明/小明 <地址> 99.5 2024-03-05 14:30:00 SK4"));
    // Without the details placeholder the lines are not read, so a missing line table is fine.
    EXPECT_EQ(FillSmsTemplate(2, 999, QStringLiteral("<学员姓名>|<总金额>")), QStringLiteral("|"));
}

TEST_F(SmsTemplateTest, StudentTemplateUsesStudentColumns)
{
    exec(QStringLiteral("update aa_company set name=name")); // table exists in the upgraded layout
    exec(QStringLiteral("insert into aa_company(companyid,tablecode,name,stuclass_name,linkman,nextdate,cycledays)"
                        "values(5,'XS005','小红','二班','赵','2024-04-01',30)"));
    State().SmsTemplates[4] = QStringLiteral("<联系人>您好，<班级><姓名>的费用请在<下次交费>前缴费。【公司简称】<交费周期>");
    // Type 6 reads student columns. <联系人> becomes linkman, <班级> stuclass_name, <姓名> name, <下次交费>
    // nextdate and <交费周期> cycledays. The bracketed company placeholder becomes the configured
    // company name.
    EXPECT_EQ(FillSmsTemplate(6, 5, GetSmsTemplate(4)),
              QStringLiteral("赵您好，二班小红的费用请在2024-04-01前缴费。【岚帆软件】30"));
}
