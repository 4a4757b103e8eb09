/*
 * Reads and edits the goods category table aa_goodstype, whose tree is carried by level codes: a
 * child's code is its parent's code plus two characters from 0-9a-z. nextLevelCode derives the
 * next sibling code. InsertCategoryNode computes that code, checks for a duplicate tablecode and a
 * vanished parent, and inserts, all on one connection inside one transaction. The other functions
 * are single statements through the shared SQL helpers.
 */
#include "CategoryTree.h"

#include "MasterSql.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/Transaction.h"
#include "platform/text/MnemonicCode.h"

namespace masterdata {

namespace {

const QString Alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");

// Steps one character forward through Alphabet. Both 'z' and any character outside Alphabet give
// '0'.
QChar successor(QChar c)
{
    const int at = Alphabet.indexOf(c);
    return at < 0 || at + 1 >= Alphabet.size() ? QLatin1Char('0') : Alphabet.at(at + 1);
}

// Closes q before and after, so one query object can serve several lookups in turn. Returns an
// empty string when no row comes back.
QString firstField(db::Query& q, const QString& sql, const db::Params& params)
{
    q.close();
    q.open(sql, params);
    const QString value = q.eof() ? QString() : db::Query::toText(q.value(0));
    q.close();
    return value;
}

} // namespace

QString nextLevelCode(const QString& prefix, const QString& greatest)
{
    // With fewer than two characters, as when there are no siblings yet, numbering starts at
    // prefix + "01".
    if (greatest.size() < 2)
        return prefix + QStringLiteral("01");
    QChar h = greatest.at(greatest.size() - 2);
    QChar l = greatest.at(greatest.size() - 1);
    if (h == QLatin1Char('z') && l == QLatin1Char('z'))
        return QString();
    // Only the last two characters of greatest count, with a carry. For prefix "01": greatest
    // "0109" gives "010a", "01az" gives "01b0", and "01zz" gives an empty string.
    if (l == QLatin1Char('z')) {
        l = QLatin1Char('0');
        h = successor(h);
    } else {
        l = successor(l);
    }
    return prefix + h + l;
}

std::vector<NODEDATA> loadCategories()
{
    SelectRows(QStringLiteral("aa_goodstype"), QStringLiteral("*"), QStringLiteral("tablecode asc"), QString());
    db::Query& q = ShareDM1->ShareQuery1;
    std::vector<NODEDATA> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("goodstypeid")), q.asInt(QStringLiteral("parentid")),
                        q.asString(QStringLiteral("name")), q.asString(QStringLiteral("levelcode")),
                        q.asString(QStringLiteral("tablecode"))});
    q.close();
    return rows;
}

QString InsertCategoryNode(const CategoryValues& values, int parentId)
{
    db::Connection& c = ShareDM1->ShareConn;
    db::Transaction tx(c);
    db::Query q(c);
    {
        QString prefix;
        QString greatest;
        if (parentId == -1) {
            greatest = firstField(q, QStringLiteral("select max(levelcode) as mLV from aa_goodstype where parentid=-1"), {});
        } else {
            prefix = firstField(q, QStringLiteral("select levelcode from aa_goodstype where goodstypeid=?"), {parentId});
            // Each '_' matches exactly one character, so prefix + "__" picks only direct children:
            // under parent code "01", "0103" matches but "010301" does not.
            greatest = firstField(q, QStringLiteral("select max(levelcode) as mLV from aa_goodstype where levelcode like ?"),
                                  {prefix + QStringLiteral("__")});
        }
        const QString code = nextLevelCode(prefix, greatest);
        // An empty code means "zz" is already taken at this level. Like every other early return,
        // it leaves without calling tx.commit().
        if (code.isEmpty())
            return QStringLiteral("节点溢出！");
        if (firstField(q, QStringLiteral("select count(goodstypeid) as iCnt from aa_goodstype where tablecode=?"),
                       {values.tablecode}).toInt() > 0)
            return QStringLiteral("编号重复，请重新输入！");
        // Only positive ids are rechecked, so the top level (-1) skips this test.
        if (parentId > 0
            && firstField(q, QStringLiteral("select count(goodstypeid) as iCnt from aa_goodstype where goodstypeid=?"),
                          {parentId}).toInt() == 0)
            return QStringLiteral("您所选择的隶属于(父项)已被其他用户删除，请重新选择！");
        const int key = InsertWithNewKey(QStringLiteral("aa_goodstype"),
                                         QStringLiteral("name,namecode,tablecode,parentid,levelcode,goodstypeid"),
                                         QStringLiteral("?,?,?,?,?"),
                                         {values.name, values.namecode, values.tablecode, parentId, code});
        // A key of 0 counts as failure. The commit is reached only after every check and the
        // insert succeed.
        if (key == 0)
            return QStringLiteral("保存失败！");
        tx.commit();
        return QString();
    }
}

bool categoryCodeExists(const QString& code)
{
    return countRows(QStringLiteral("select count(goodstypeid) as iCnt from aa_goodstype where tablecode=?"), {code}) > 0;
}

bool updateCategory(int id, const QString* name, const QString* code)
{
    std::vector<ColumnValue> columns;
    if (name) {
        columns.push_back({QStringLiteral("name"), *name});
        // A new name always rewrites namecode too, derived by GetMnemonicCode. A null pointer
        // leaves its column as it is.
        columns.push_back({QStringLiteral("namecode"), GetMnemonicCode(*name)});
    }
    if (code)
        columns.push_back({QStringLiteral("tablecode"), *code});
    return updateColumns(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), id, columns);
}

bool deleteCategory(int id)
{
    return DeleteRows(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid=?"), {id});
}

bool deleteAllCategories()
{
    return DeleteRows(QStringLiteral("aa_goodstype"), QString());
}

} // namespace masterdata
