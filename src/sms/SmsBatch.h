#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db { class Connection; }

// One prepared message of the batch dialog: a receipt (origin 4) or a student's fee
// reminder (origin 6).
struct SmsBatchRow
{
    QString sentCount; // ss_sale.smsqty or aa_company.jf_smsqty
    QString name;
    QString sex;
    QString className;
    QString linkman;
    QString mobile;
    QString content; // signature included
    QString code;    // receipt number or student number, queued as billcode
    qint64 id = 0;   // saleid or companyid, queued as the reference
};

// The template a batch of that origin fills: the default receipt template for 4, the
// fee-reminder template (templet5) for 6.
QString SmsBatchTemplate(int referBillType);

// The message about receipt or student id; nothing when the row is missing, its phone is
// not a valid mobile number (then `noMobile` receives its number and name) or the filled
// content is empty. Errors rise.
std::optional<SmsBatchRow> PrepareSmsBatchRow(db::Connection& connection, int referBillType, qint64 id,
                                              const QString& templateText, QString* noMobile = nullptr);

// Queues every row in one transaction with the same operator and queue time; database
// errors rise with nothing queued. step runs after each row.
void QueueSmsBatch(db::Connection& connection, const std::vector<SmsBatchRow>& rows, int referBillType,
                   const std::function<void()>& step = {});
