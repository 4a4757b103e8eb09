#include "NumberingRules.h"

#include "platform/db/Query.h"

QList<NumberingRule> LoadNumberingRules(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select * from xt_billconfig order by billconfigid"));
    QList<NumberingRule> rules;
    for (; !q.eof(); q.next()) {
        NumberingRule r;
        r.id = q.asInt(QStringLiteral("billconfigid"));
        r.billType = q.asString(QStringLiteral("billtype"));
        r.billMark = q.asString(QStringLiteral("billmark"));
        r.codeType = q.asString(QStringLiteral("codetype"));
        r.separator = q.asString(QStringLiteral("separator"));
        r.startNo = q.asString(QStringLiteral("startno"));
        r.example = q.asString(QStringLiteral("example"));
        r.dateSeparator = q.asBool(QStringLiteral("dateseparator"));
        r.perDaySequence = q.asBool(QStringLiteral("notype"));
        rules.append(r);
    }
    return rules;
}

void NormalizeNumberingRule(NumberingRule& rule)
{
    if (!NumberingCodeTypes.contains(rule.codeType))
        rule.codeType = QStringLiteral("自定义");
    if (!NumberingStartNumbers.contains(rule.startNo))
        rule.startNo = QStringLiteral("0001");
    rule.billMark = rule.billMark.left(NumberingMarkWidth);
    rule.separator = rule.separator.left(NumberingSeparatorWidth);
}

QString NumberingPreview(const NumberingRule& rule, const QDate& day)
{
    const QString yyyy = day.toString(QStringLiteral("yyyy"));
    const QString mm = day.toString(QStringLiteral("MM"));
    const QString dd = day.toString(QStringLiteral("dd"));
    const QString ds = rule.dateSeparator ? rule.separator : QString();
    QString datePart;
    if (rule.codeType == QStringLiteral("年"))
        datePart = yyyy;
    else if (rule.codeType == QStringLiteral("年月"))
        datePart = yyyy + ds + mm;
    else if (rule.codeType == QStringLiteral("月年"))
        datePart = mm + ds + yyyy;
    else if (rule.codeType == QStringLiteral("年月日"))
        datePart = yyyy + ds + mm + ds + dd;
    else if (rule.codeType == QStringLiteral("月日年"))
        datePart = mm + ds + dd + ds + yyyy;
    if (datePart.isEmpty())
        return rule.billMark + rule.separator + rule.startNo;
    return rule.billMark + rule.separator + datePart + rule.separator + rule.startNo;
}

void PostNumberingRule(db::Connection& connection, NumberingRule& rule, const QDate& day)
{
    NormalizeNumberingRule(rule);
    rule.example = NumberingPreview(rule, day);
    db::Query q(connection);
    q.execute(QStringLiteral("update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,example=?,"
                             "dateseparator=?,notype=? where billconfigid=?"),
              {rule.billMark, rule.codeType, rule.separator, rule.startNo, rule.example, rule.dateSeparator ? 1 : 0,
               rule.perDaySequence ? 1 : 0, rule.id});
}
