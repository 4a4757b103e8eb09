#pragma once

#include <QString>

namespace db { class Connection; }

// The 11-character mobile number at the head of the text ("13", "15", "17" or "18"
// followed by nine digits), or the empty text. Nothing is trimmed first.
QString NormalizeMobile(const QString& text);

// SmsTemplates[index] for 0 to 5; the empty text for any other index.
QString GetSmsTemplate(int index);

// Kind 0: the recipient of receipt id ("mobile" or "mobile,contact"). Kinds 1 to 4: the
// template filled from receipt id and its lines. Kinds above 4: the template filled from
// student id. An id without a row gives empty values. Errors rise (db::DbError).
QString FillSmsTemplate(int kind, qint64 id, const QString& templateText);
QString FillSmsTemplate(db::Connection& connection, int kind, qint64 id, const QString& templateText);
