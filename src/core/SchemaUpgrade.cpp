#include "SchemaUpgrade.h"

#include "CodeLookup.h"
#include "CodeMarks.h"
#include "ShareDM.h"
#include "TableKeys.h"
#include "TakenCodes.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QStringList>

namespace {

// A column probe: the step is due when the select fails (column or table missing).
bool columnMissing(db::Connection& c, const QString& probe)
{
    try {
        db::Query q(c);
        q.open(probe);
        return false;
    } catch (const db::DbError&) {
        return true;
    }
}

// A row probe: due when the select finds no row; its errors rise.
bool rowMissing(db::Connection& c, const QString& probe)
{
    db::Query q(c);
    q.open(probe);
    return q.eof();
}

void runStep(db::Connection& c, const QStringList& statements)
{
    db::Transaction tx(c);
    db::Query q(c);
    for (const QString& sql : statements)
        q.execute(sql);
    tx.commit();
}

const QString yesNo = QStringLiteral("1---是   0---否");

QString optionRow(int id, const QString& key, const QString& value, const QString& name, const QString& remark)
{
    return QStringLiteral("insert into xt_accountset(accountsetid,cfgkey,cfgvalues,name,remark,typeflag)"
                          "values(%1,'%2','%3','%4','%5',0)")
        .arg(id)
        .arg(key, value, name, remark);
}

} // namespace

void RunSchemaUpgrade(db::Connection& c)
{
    // Step 1: student due dates, fixed items.
    if (columnMissing(c, QStringLiteral("select cycledays from aa_company limit 1")))
        runStep(c, {
            QStringLiteral("alter table aa_company add cycledays double default 0"),
            QStringLiteral("alter table aa_company add nextdate datetime"),
            QStringLiteral("alter table aa_company add indate datetime"),
            QStringLiteral("alter table aa_company add outdate datetime"),
            QStringLiteral("alter table aa_company add useflag integer not null default 0"),
            QStringLiteral("alter table aa_goods add fixflag integer not null default 0"),
            QStringLiteral("update aa_company set cycledays=0,useflag=false"),
            QStringLiteral("update aa_goods set fixflag=false"),
            optionRow(6, QStringLiteral("jfahead"), QStringLiteral("0"), QStringLiteral("交费提醒"),
                      QStringLiteral("提前提醒天数")),
        });

    // Step 2: receipt kind; simple receipts of earlier versions carried the line remark 模式2.
    if (columnMissing(c, QStringLiteral("select billtype from ss_sale limit 1")))
        runStep(c, {
            QStringLiteral("alter table ss_sale add billtype integer default 0"),
            QStringLiteral("update ss_sale set billtype=0"),
            QStringLiteral("update ss_sale set billtype=1 where saleid in "
                           "(select saleid from ss_saledetail where remark='模式2')"),
        });

    // Step 3: editable receipt number.
    if (rowMissing(c, QStringLiteral("select accountsetid from xt_accountset where accountsetid=7")))
        runStep(c, {optionRow(7, QStringLiteral("editbillcode"), QStringLiteral("1"),
                              QStringLiteral("允许手工输入单据编号"), yesNo)});

    // Step 4: SMS.
    if (columnMissing(c, QStringLiteral("select smsconfigid from sm_smsconfig limit 1")))
        runStep(c, {
            QStringLiteral("create table sm_smsconfig (smsconfigid integer default 0,sendtype integer default 0,"
                           "defaulttemplet integer default 0,webname varchar(50),webpwd varchar(50),"
                           "templet1 text,templet2 text,templet3 text,templet4 text,templet5 text,templet6 text,"
                           "companyname varchar(50),signature varchar(50),"
                           "constraint sm_smsconfig primary key(smsconfigid))"),
            QStringLiteral("insert into sm_smsconfig(smsconfigid,sendtype,defaulttemplet,webname,webpwd,templet1,"
                           "templet2,templet3,templet4,templet5,templet6,companyname,signature)values(1,0,0,'','',"
                           "'<联系人>您好，<学员班级><学员姓名>本次应收：[<收费明细>]，合计费用<总金额>，请及时缴费。【公司简称】',"
                           "'','','','<联系人>您好，<班级><姓名>的费用请在<下次交费>前缴费。【公司简称】','','岚帆软件','')"),
            QStringLiteral("create table aa_phrase (phraseid integer default 0,name varchar(50) collate nocase,"
                           "namecode varchar(50) collate nocase,constraint aa_phrase primary key(phraseid))"),
            QStringLiteral("alter table ss_sale add smsqty integer default 0"),
            QStringLiteral("update ss_sale set smsqty=0"),
            QStringLiteral("create table sm_sms (smsid integer default 0,opname varchar(50) collate nocase,"
                           "createdate datetime,senddate datetime,billstate integer default 0,"
                           "sendtimes integer default 0,content text,recdate datetime,mobile varchar(50),"
                           "billtype integer default 0,linkman varchar(50),remark varchar(50),"
                           "billcode varchar(50) collate nocase,referbilltype integer default 0,"
                           "referbillid integer default 0,constraint sm_sms primary key(smsid))"),
            QStringLiteral("alter table aa_company add jf_smsdate datetime"),
            QStringLiteral("alter table aa_company add jf_smsqty integer default 0"),
            QStringLiteral("update aa_company set jf_smsqty=0"),
            optionRow(8, QStringLiteral("smstate"), QStringLiteral("0"), QStringLiteral("开启短信功能"), yesNo),
            QStringLiteral("create index ix_sm_sms_state on sm_sms(billstate, sendtimes)"),
        });

    // Step 5: sex.
    if (columnMissing(c, QStringLiteral("select sex from aa_company limit 1")))
        runStep(c, {
            QStringLiteral("alter table aa_company add sex varchar(10) collate nocase"),
            QStringLiteral("alter table ss_sale add sex varchar(10) collate nocase"),
        });

    // Step 6: latest receipt date and fee period.
    if (columnMissing(c, QStringLiteral("select newdate from aa_company limit 1")))
        runStep(c, {
            QStringLiteral("alter table aa_company add newdate datetime"),
            QStringLiteral("alter table aa_company add chargetype integer default 0"),
            QStringLiteral("update aa_company set chargetype=0"),
        });

    // Step 7: continuous printing.
    if (rowMissing(c, QStringLiteral("select accountsetid from xt_accountset where accountsetid=9")))
        runStep(c, {optionRow(9, QStringLiteral("printfixed"), QStringLiteral("0"),
                              QStringLiteral("A4纸张连续打印"), yesNo)});

    // Step 8: codes once stored are not handed out again.
    if (columnMissing(c, QStringLiteral("select head from xt_codemark limit 1")))
        runStep(c, CodeMarkSchema());

    // Step 12 (before the log is read into the marks): a head keeps the highest number
    // beside the highest text, in a file whose marks kept one code per head.
    if (columnMissing(c, QStringLiteral("select kind from xt_codemark limit 1")))
        runStep(c, CodeMarkReshape());

    // Step 9: the indexes behind the lists' date ranges (today, this month), also for files
    // made before the lists needed them.
    if (rowMissing(c, QStringLiteral("select 1 where (select count(*) from sqlite_master where type='index' and "
                                     "name in ('ix_ss_sale_billdate','ix_xt_log_opdate',"
                                     "'ix_sm_sms_opname_createdate'))=3")))
        runStep(c, {
            QStringLiteral("create index if not exists ix_ss_sale_billdate on ss_sale(billdate)"),
            QStringLiteral("create index if not exists ix_xt_log_opdate on xt_log(opdate)"),
            QStringLiteral("create index if not exists ix_sm_sms_opname_createdate on sm_sms(opname, createdate)"),
        });

    // Step 10: numbers of receipts deleted before the marks existed stay taken; the stamp
    // tells a file of this layout from one of a newer program.
    if (rowMissing(c, QStringLiteral("select 1 from pragma_user_version where user_version>=%1").arg(SchemaVersion)))
        runStep(c, {DeletedReceiptMarksStatement(), QStringLiteral("pragma user_version=%1").arg(SchemaVersion)});

    // Step 11: the next code is found through indexes and kept counts, not by reading every code.
    if (columnMissing(c, QStringLiteral("select marksep from xt_codeshape limit 1")))
        runStep(c, CodeLookupSchema());

    // Step 13: the marks of a code's head are found without case, as codes compare.
    if (rowMissing(c, QStringLiteral("select 1 from sqlite_master where type='index' and name='ix_xt_codemark_head'")))
        runStep(c, TakenCodesSchema());

    // Older or hand-edited files may hold key counters behind their tables.
    RaiseKeyCounters(c);
}

bool IsNewerSchema(db::Connection& c)
{
    return !rowMissing(c, QStringLiteral("select 1 from pragma_user_version where user_version>%1").arg(SchemaVersion));
}

void RunSchemaUpgrade()
{
    if (!ShareDM1)
        throw db::DbError(QStringLiteral("数据库未连接"));
    RunSchemaUpgrade(ShareDM1->ShareConn);
}
