/*
 * Finds or creates the catalogue item for an imported receipt line, doing every read and insert
 * through the caller's connection.
 */
#include "ImportItemCatalogue.h"

#include "core/BillCode.h"
#include "core/SharedSql.h"
#include "platform/db/Query.h"
#include "platform/text/MnemonicCode.h"

namespace dataimport {

namespace {

// Null strings become empty ones, so the queries compare and store '' rather than NULL.
QVariant textValue(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace

QString importLineItemCode(db::Connection& connection, const QString& name, const QString& goodsModal,
                           const QString& unit, double price)
{
    db::Query q(connection);
    q.open(QStringLiteral("select tablecode from aa_goods where name=? and ifnull(tablecode,'')<>'' "
                          "order by goodsid limit 1"),
           {textValue(name)});
    if (!q.eof())
        return q.asString(QStringLiteral("tablecode"));
    // A new row gets the next table key, a code from numbering rule 1, and a mnemonic derived from
    // its name.
    const qint64 key = NextTableKey(connection, QStringLiteral("aa_goods"));
    const QString code = NextBillCode(connection, 1);
    q.execute(QStringLiteral("insert into aa_goods(tablecode,name,namecode,goodsmodal,unit_name,price,goodsid)"
                             "values(?,?,?,?,?,?,?)"),
              {textValue(code), textValue(name), textValue(GetMnemonicCode(name)), textValue(goodsModal),
               textValue(unit), price, key});
    return code;
}

} // namespace dataimport
