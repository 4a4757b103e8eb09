/*
 * Lists, for each import kind, the fields a wizard maps to sheet columns, and builds and checks
 * the mapping grid. emptyMapping turns the key list into unmapped rows. matchColumns fills each
 * row from the sheet's header names, and firstMissingRequired points at the first starred row
 * still unmapped.
 */
#include "ImportMapping.h"

namespace dataimport {

QStringList mappingKeys(ImportKind kind)
{
    // These header fields are shared by both receipt kinds, which put their count field in front
    // and their detail fields after.
    const QStringList receiptHeader{QStringLiteral("*收据模式(0-有明细模式 1-无明细模式)"),
                                    QStringLiteral("单据编号"), QStringLiteral("开单日期"), QStringLiteral("开单人"),
                                    QStringLiteral("*学员姓名"), QStringLiteral("性别"), QStringLiteral("学员班级"),
                                    QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("地址"),
                                    QStringLiteral("主管"), QStringLiteral("会计"), QStringLiteral("收款人"),
                                    QStringLiteral("收款方式"), QStringLiteral("单据备注")};
    switch (kind) {
    case ImportKind::ReceiptLines:
        return QStringList{QStringLiteral("*明细行数")} + receiptHeader
               + QStringList{QStringLiteral("项目编号"), QStringLiteral("*名称"), QStringLiteral("规格"),
                             QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                             QStringLiteral("金额"), QStringLiteral("明细备注")};
    case ImportKind::ReceiptColumns:
        return QStringList{QStringLiteral("*明细列数")} + receiptHeader
               + QStringList{QStringLiteral("*项目1"), QStringLiteral("项目2"), QStringLiteral("项目3"),
                             QStringLiteral("项目4"), QStringLiteral("项目5"), QStringLiteral("项目6"),
                             QStringLiteral("项目7"), QStringLiteral("项目8"), QStringLiteral("明细备注")};
    case ImportKind::Items:
        return {QStringLiteral("*编号"), QStringLiteral("*名称"), QStringLiteral("规格"), QStringLiteral("单位"),
                QStringLiteral("单价"), QStringLiteral("条码"), QStringLiteral("项目类别")};
    case ImportKind::Students:
        return {QStringLiteral("*学号"),    QStringLiteral("*姓名"),    QStringLiteral("性别"),
                QStringLiteral("班级"),     QStringLiteral("联系人"),   QStringLiteral("联系电话"),
                QStringLiteral("地址"),     QStringLiteral("入学日期"), QStringLiteral("交费方式"),
                QStringLiteral("天数/日期"), QStringLiteral("下次交费"), QStringLiteral("结业日期"),
                QStringLiteral("备注")};
    }
    // Reached only for a value outside the enum's four cases.
    return {};
}

ImportMapping emptyMapping(ImportKind kind)
{
    ImportMapping out;
    for (const QString& key : mappingKeys(kind))
        out.push_back({key, QString()});
    return out;
}

void matchColumns(ImportMapping& mapping, const QStringList& columns)
{
    for (MappedField& field : mapping) {
        // Each call starts from scratch, so a column chosen earlier is dropped when no header
        // matches. When two headers match, the first in the sheet's order wins.
        field.column.clear();
        for (const QString& column : columns) {
            // A header may leave out the star: column "学号" matches key "*学号", and a header of
            // "*学号" matches it exactly.
            if (column == field.key || QStringLiteral("*") + column == field.key) {
                field.column = column;
                break;
            }
        }
    }
}

int firstMissingRequired(const ImportMapping& mapping)
{
    for (std::size_t i = 0; i < mapping.size(); ++i)
        if (mapping[i].key.contains(QLatin1Char('*')) && mapping[i].column.isEmpty())
            return int(i);
    return -1;
}

} // namespace dataimport
