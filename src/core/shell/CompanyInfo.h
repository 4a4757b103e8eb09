#pragma once

#include <QString>

// The organisation record: the xt_userinfo row with the highest userinfoid.
struct CompanyRecord
{
    QString username, linkman, phone, fax, zip, adr, remark;
};

CompanyRecord ReadCompanyInfo();
// Empty when the name may be saved, else the message to show.
QString CompanyNameError(const QString& name);
// Updates the record, or appends the first one to an empty table. Errors rise (db::DbError).
void SaveCompanyInfo(const CompanyRecord& record);
