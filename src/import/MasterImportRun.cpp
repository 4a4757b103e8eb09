#include "MasterImportRun.h"

#include "ImportCells.h"
#include "core/BillCode.h"
#include "core/ProgramState.h"
#include "core/SharedSql.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/SheetTable.h"
#include "platform/text/MnemonicCode.h"

namespace dataimport {

namespace {

QVariant textValue(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

int feePeriodOf(const QString& name)
{
    for (int i = 0; i < int(ChargeCycleNames.size()); ++i)
        if (ChargeCycleNames[std::size_t(i)] == name)
            return i;
    return 0;
}

} // namespace

MasterImportRun::MasterImportRun(db::Connection& connection, const sheet::SheetTable& sheet,
                                 const ImportMapping& mapping, int importMode)
    : m_connection(connection), m_sheet(sheet), m_mapping(mapping), m_mode(importMode)
{
}

// Checks outside the row's transaction: a code or number in use refuses the row; the
// category is looked up by name and never created.
QString MasterImportRun::refusal(int rowNumber)
{
    db::Query q(m_connection);
    QString error;
    if (m_mode == 0) {
        const QString code = value(QStringLiteral("*编号"));
        if (!code.isEmpty()) {
            q.open(QStringLiteral("select count(goodsid) as iCnt from aa_goods where tablecode=?"), {code});
            if (q.asInt(QStringLiteral("iCnt")) >= 1)
                error = QStringLiteral("导入失败！行(%1)项目编号重复！").arg(rowNumber);
        }
        const QString category = value(QStringLiteral("项目类别"));
        if (!category.isEmpty()) {
            q.open(QStringLiteral("select goodstypeid from aa_goodstype where name=?"), {category});
            if (!q.eof())
                m_categoryId = q.asInt(QStringLiteral("goodstypeid"));
        }
    } else {
        const QString number = value(QStringLiteral("*学号"));
        if (!number.isEmpty()) {
            q.open(QStringLiteral("select count(companyid) as iCnt from aa_company where tablecode=?"), {number});
            if (q.asInt(QStringLiteral("iCnt")) >= 1)
                error = QStringLiteral("导入失败！行(%1)学员学号重复！").arg(rowNumber);
        }
    }
    return error;
}

// A number cell; text that is no number counts as 0 and is noted for the result line.
double MasterImportRun::numberCell(const QString& key)
{
    const QString text = value(key);
    if (text.isEmpty())
        return 0;
    if (const auto v = sheetNumber(text))
        return *v;
    m_notes << QStringLiteral("【%1】“%2”不是有效的数字，已按0导入！").arg(columnOf(key), text);
    return 0;
}

// A date cell; text that is no date is stored as NULL and noted for the result line.
QVariant MasterImportRun::dateCell(const QString& key)
{
    const QString text = value(key);
    if (text.isEmpty())
        return QVariant();
    const QString date = dateCellText(text, m_sheet.date1904);
    if (!date.isEmpty())
        return date;
    m_notes << QStringLiteral("【%1】“%2”不是有效的日期，已留空！").arg(columnOf(key), text);
    return QVariant();
}

QString MasterImportRun::columnOf(const QString& key) const
{
    for (const MappedField& f : m_mapping)
        if (f.key == key)
            return f.column;
    return key;
}

void MasterImportRun::ensureNamed(const QString& table, const QString& keyColumn, const QString& name)
{
    // Table and key names are the fixed ones of the callers, never sheet text.
    db::Query q(m_connection);
    q.open(QStringLiteral("select count(%1) as iCnt from %2 where name=?").arg(keyColumn, table), {name});
    if (q.asInt(QStringLiteral("iCnt")) != 0)
        return;
    const qint64 key = NextTableKey(m_connection, table);
    q.execute(QStringLiteral("insert into %1(name,namecode,%2)values(?,?,?)").arg(table, keyColumn),
              {name, textValue(GetMnemonicCode(name)), key});
}

void MasterImportRun::insertItem()
{
    QString code = value(QStringLiteral("*编号"));
    if (code.isEmpty())
        code = NextBillCode(m_connection, 1);
    const qint64 key = NextTableKey(m_connection, QStringLiteral("aa_goods"));
    const QString name = value(QStringLiteral("*名称"));
    const QString unit = value(QStringLiteral("单位"));
    db::Query q(m_connection);
    q.execute(QStringLiteral("insert into aa_goods(tablecode,name,namecode,goodstypeid,goodsmodal,unit_name,price,"
                             "barcode,goodsid)values(?,?,?,?,?,?,?,?,?)"),
              {textValue(code), textValue(name), textValue(GetMnemonicCode(name)), m_categoryId,
               textValue(value(QStringLiteral("规格"))), textValue(unit), numberCell(QStringLiteral("单价")),
               textValue(value(QStringLiteral("条码"))), key});
    if (!unit.isEmpty())
        ensureNamed(QStringLiteral("aa_unit"), QStringLiteral("unitid"), unit);
}

void MasterImportRun::insertStudent()
{
    QString number = value(QStringLiteral("*学号"));
    if (number.isEmpty())
        number = NextBillCode(m_connection, 2);
    const qint64 key = NextTableKey(m_connection, QStringLiteral("aa_company"));
    const QString name = value(QStringLiteral("*姓名"));
    const QString className = value(QStringLiteral("班级"));
    db::Query q(m_connection);
    q.execute(QStringLiteral("insert into aa_company(tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr,"
                             "indate,chargetype,cycledays,nextdate,outdate,remark,companyid)"
                             "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {textValue(number), textValue(name), textValue(GetMnemonicCode(name)),
               textValue(value(QStringLiteral("性别"))), textValue(className),
               textValue(value(QStringLiteral("联系人"))), textValue(value(QStringLiteral("联系电话"))),
               textValue(value(QStringLiteral("地址"))), dateCell(QStringLiteral("入学日期")),
               feePeriodOf(value(QStringLiteral("交费方式"))), numberCell(QStringLiteral("天数/日期")),
               dateCell(QStringLiteral("下次交费")), dateCell(QStringLiteral("结业日期")),
               textValue(value(QStringLiteral("备注"))), key});
    if (!className.isEmpty())
        ensureNamed(QStringLiteral("aa_stuclass"), QStringLiteral("stuclassid"), className);
}

ImportRunResult MasterImportRun::run(const ImportProgress& progress)
{
    ImportRunResult result;
    const int total = int(m_sheet.rows.size());
    if (progress)
        progress(0, total);
    const QStringList known = mappingKeys(m_mode == 0 ? ImportKind::Items : ImportKind::Students);
    try {
        for (int r = 0; r < total; ++r) {
            const int rowNumber = r + 2; // sheet row 1 holds the headings
            const QStringList& row = m_sheet.rows[std::size_t(r)];
            m_values.clear();
            m_notes.clear();
            m_categoryId = 0;
            bool blank = true;
            for (const MappedField& f : m_mapping) {
                const int column = f.column.isEmpty() ? -1 : m_sheet.columnIndex(f.column);
                if (column >= 0 && column < row.size() && known.contains(f.key)) {
                    const QString text = row.at(column).trimmed();
                    m_values.insert(f.key, text);
                    blank = blank && text.isEmpty();
                }
            }
            // A row with nothing in its mapped cells is no record: no line, no number drawn.
            if (blank) {
                if (progress)
                    progress(r + 1, total);
                continue;
            }
            QString error = refusal(rowNumber);
            if (error.isEmpty()) {
                try {
                    db::Transaction tx(m_connection);
                    if (m_mode == 0)
                        insertItem();
                    else
                        insertStudent();
                    tx.commit();
                    result.successes << QStringLiteral("导入成功！行(%1)").arg(rowNumber) + m_notes.join(QString());
                } catch (const std::exception&) {
                    error = QStringLiteral("导入失败！行【%1】").arg(rowNumber);
                }
            }
            if (!error.isEmpty())
                result.errors << error;
            if (progress)
                progress(r + 1, total);
        }
    } catch (const std::exception&) {
        // A failure outside a row's transaction ends the run; the lines so far stand.
    }
    logImportErrors(result.errors);
    return result;
}

} // namespace dataimport
