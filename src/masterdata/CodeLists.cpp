/*
 * Serves four flat name lists (payment methods, receipt remarks, classes and units) through one
 * description table. Each CodeListKind picks a row of codeListInfo, and that row's table and key
 * column drive every query. Lists load ordered by name, while inserts, updates and deletes go
 * through the shared SQL helpers.
 */
#include "CodeLists.h"

#include "MasterSql.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"

namespace masterdata {

const CodeListInfo& codeListInfo(CodeListKind kind)
{
    // Rows must follow CodeListKind's order, because kind is used as a plain index with no range
    // check. The first two strings of each row are the table and its key column.
    static const CodeListInfo infos[] = {
        {QStringLiteral("aa_chargetype"), QStringLiteral("chargetypeid"), QStringLiteral("方式"),
         QStringLiteral("TForm_AA_Chargetype"), QStringLiteral("收款方式"), QStringLiteral("TForm_AA_Chargetype_Edit1"),
         QStringLiteral("收款方式")},
        {QStringLiteral("aa_remark"), QStringLiteral("remarkid"), QStringLiteral("备注"), QStringLiteral("TForm_AA_Remark"),
         QStringLiteral("收据备注"), QStringLiteral("TForm_AA_Remark_Edit1"), QStringLiteral("备注资料")},
        {QStringLiteral("aa_stuclass"), QStringLiteral("stuclassid"), QStringLiteral("班级"),
         QStringLiteral("TForm_AA_StuClass"), QStringLiteral("班级目录"), QStringLiteral("TForm_AA_StuClass_Edit1"),
         QStringLiteral("班级资料")},
        {QStringLiteral("aa_unit"), QStringLiteral("unitid"), QStringLiteral("单位"), QStringLiteral("TForm_AA_Unit"),
         QStringLiteral("项目单位"), QStringLiteral("TForm_AA_Unit_Edit1"), QStringLiteral("单位资料")},
    };
    return infos[int(kind)];
}

std::vector<CodeListRow> loadCodeList(CodeListKind kind)
{
    const CodeListInfo& info = codeListInfo(kind);
    SelectRows(info.table, QStringLiteral("*"), QStringLiteral("name asc"), QString());
    db::Query& q = ShareDM1->ShareQuery1;
    std::vector<CodeListRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.asInt(info.keyField), q.asString(QStringLiteral("name")), q.asString(QStringLiteral("namecode"))});
    q.close();
    return rows;
}

QStringList codeListNames(CodeListKind kind)
{
    QStringList names;
    // Loads whole rows and keeps only the names, still in name order.
    for (const CodeListRow& row : loadCodeList(kind))
        names << row.name;
    return names;
}

bool codeListNameExists(CodeListKind kind, const QString& name)
{
    const CodeListInfo& info = codeListInfo(kind);
    // The table and key column are spliced in from codeListInfo, and only the name is bound as a
    // parameter.
    return countRows(QStringLiteral("select count(%1) as iCnt from %2 where name=?").arg(info.keyField, info.table),
                     {name}) > 0;
}

int insertCodeListRow(CodeListKind kind, const QString& name, const QString& namecode)
{
    const CodeListInfo& info = codeListInfo(kind);
    // Binds name and namecode to the two placeholders. The key column is named last in the column
    // list and is not among the bound values.
    return InsertWithNewKey(info.table, QStringLiteral("name,namecode,") + info.keyField, QStringLiteral("?,?"),
                            {name, namecode});
}

bool updateCodeListRow(CodeListKind kind, int id, const std::optional<QString>& name,
                       const std::optional<QString>& namecode)
{
    const CodeListInfo& info = codeListInfo(kind);
    std::vector<ColumnValue> columns;
    // An empty optional leaves its column untouched. Unlike updateCategory, this function does not
    // derive namecode from name, so the caller must supply it.
    if (name)
        columns.push_back({QStringLiteral("name"), *name});
    if (namecode)
        columns.push_back({QStringLiteral("namecode"), *namecode});
    return updateColumns(info.table, info.keyField, id, columns);
}

bool deleteCodeListRow(CodeListKind kind, int id)
{
    const CodeListInfo& info = codeListInfo(kind);
    return DeleteRows(info.table, info.keyField + QStringLiteral("=?"), {id});
}

bool deleteAllCodeListRows(CodeListKind kind)
{
    return DeleteRows(codeListInfo(kind).table, QString());
}

} // namespace masterdata
