#include "ReceiptWriter.h"

#include "AmountText.h"
#include "DueDate.h"
#include "ReceiptHeaderColumns.h"
#include "ReceiptMasters.h"
#include "core/BillCode.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/text/NumberText.h"

#include <QStringList>

namespace receipts {

namespace {

const QString NewFailed = QStringLiteral("保存新增失败！");
const QString EditFailed = QStringLiteral("保存失败！");

double numberOf(const QString& text, const QString& what)
{
    const auto v = text::parseNumber(text);
    if (!v)
        throw db::DbError(QStringLiteral("%1不是有效的数字：%2").arg(what, text));
    return *v;
}

QVariant textValue(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

class Writer
{
public:
    Writer(db::Connection& connection, const ReceiptDraft& draft, const ReceiptSaveRules& rules)
        : m_connection(connection), m_draft(draft), m_rules(rules), m_masters(connection), m_statement(connection),
          m_lineInsert(connection)
    {
    }

    SaveOutcome run()
    {
        SaveOutcome out;
        out.saleId = m_draft.saleId;
        const bool modify = m_draft.isModification();
        try {
            if (!m_draft.header.billDate.isValid())
                throw db::DbError(QStringLiteral("开单日期无效"));
            const double total = roundToFen(numberOf(m_draft.header.total, QStringLiteral("总金额")));
            db::Transaction tx(m_connection);
            if (modify)
                modifyReceipt(total, out);
            else
                insertReceipt(total, out);
            writeLines(out.saleId, total);
            const ReceiptHeader& h = m_draft.header;
            if (!m_studentCreated || m_rules.datesForNewStudent)
                MoveStudentDates(m_connection, h.billDate, h.companyName, h.sex, h.className);
            tx.commit();
            out.ok = true;
        } catch (const std::exception& e) {
            out.ok = false;
            out.detail = QString::fromUtf8(e.what());
            out.message = SaveFailureMessage(e, modify ? EditFailed : NewFailed);
            if (!modify) {
                out.saleId = 0;
                out.billCode.clear();
            }
        }
        return out;
    }

private:
    void insertReceipt(double total, SaveOutcome& out)
    {
        const ReceiptHeader& h = m_draft.header;
        out.billCode = h.billCode.isEmpty() ? NextBillCode(m_connection, 4) : h.billCode;
        out.saleId = NextTableKey(m_connection, QStringLiteral("ss_sale"));
        WriteOpLog(m_connection, false, QStringLiteral("【新增】单据"), out.billCode, out.saleId, 1);
        const ColumnValues columns = headerInsertColumns(m_draft, out.saleId, out.billCode, State().CurOperatorName, total);
        ensureHeaderMasters(columns, true);
        QStringList names, marks;
        db::Params values;
        for (const ColumnValue& c : columns) {
            names << c.column;
            marks << QStringLiteral("?");
            values << c.value;
        }
        m_statement.execute(QStringLiteral("insert into ss_sale(%1)values(%2)").arg(names.join(QLatin1Char(',')),
                                                                                    marks.join(QLatin1Char(','))),
                            values);
    }

    void modifyReceipt(double total, SaveOutcome& out)
    {
        db::Query stored(m_connection);
        stored.open(QStringLiteral("select * from ss_sale where saleid=?"), {m_draft.saleId});
        if (stored.eof())
            throw db::DbError(QStringLiteral("单据不存在：%1").arg(m_draft.saleId));
        QHash<QString, QString> storedTexts;
        for (int i = 0; i < stored.fieldCount(); ++i)
            storedTexts.insert(stored.fieldName(i).toLower(), db::Query::toText(stored.value(i)));
        out.billCode = m_draft.header.billCode;
        WriteOpLog(m_connection, false, QStringLiteral("【修改】单据"), out.billCode, out.saleId, 1);
        const ColumnValues columns = headerUpdateColumns(m_draft, storedTexts, total);
        ensureHeaderMasters(columns, false);
        QStringList assignments;
        db::Params values;
        for (const ColumnValue& c : columns) {
            assignments << c.column + QStringLiteral("=?");
            values << c.value;
        }
        values << out.saleId;
        m_statement.execute(QStringLiteral("update ss_sale set %1 where saleid=?").arg(assignments.join(QLatin1Char(','))),
                            values);
        m_statement.execute(QStringLiteral("delete from ss_saledetail where saleid=?"), {out.saleId});
    }

    // New receipt: the student always, the others when not empty. Modification: only
    // the columns that changed (and are not empty).
    void ensureHeaderMasters(const ColumnValues& columns, bool isNew)
    {
        const ReceiptHeader& h = m_draft.header;
        auto wanted = [&](const QString& column, const QString& value) {
            return !value.isEmpty() && (isNew || hasColumn(columns, column));
        };
        if (wanted(QStringLiteral("companyname"), h.companyName))
            m_studentCreated = m_masters.ensureStudent(h);
        if (wanted(QStringLiteral("stuclassname"), h.className))
            m_masters.ensureClass(h.className);
        if (!m_rules.addCodeListEntries)
            return;
        if (wanted(QStringLiteral("skfsname"), h.paymentMethod))
            m_masters.ensurePaymentMethod(h.paymentMethod);
        if (wanted(QStringLiteral("remark"), h.remark))
            m_masters.ensureRemark(h.remark);
    }

    void insertLine(qint64 saleId, const QString& code, const QString& name, const QString& goodsModal, const QString& unit,
                    double qty, double price, double amount, const QString& remark)
    {
        const qint64 key = NextTableKey(m_connection, QStringLiteral("ss_saledetail"));
        db::Params values{saleId, key, textValue(code), textValue(name), textValue(goodsModal), textValue(unit),
                          qty, price, amount, textValue(remark)};
        for (const ColumnValue& d : digitColumns(amount))
            values << d.value;
        m_lineInsert.execute(QStringLiteral("insert into ss_saledetail(saleid,saledetailid,tablecode,name,goodsmodal,"
                                            "unit_name,qty,price,amt,remark,f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1)"
                                            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                             values);
    }

    // Every line the draft holds is written: nothing here limits them to the grid's size.
    void writeLines(qint64 saleId, double total)
    {
        if (m_draft.isSimple()) {
            const QString code = m_masters.ensureSimpleItem(m_draft.simpleItemName, total);
            insertLine(saleId, code, m_draft.simpleItemName, QString(), QString(), 1, total, total, QString());
            return;
        }
        for (const ReceiptLine& l : m_draft.lines) {
            if (l.isBlank())
                continue;
            insertLine(saleId, l.code, l.name, l.goodsModal, l.unit, numberOf(l.qty, QStringLiteral("数量")),
                       numberOf(l.price, QStringLiteral("单价")), roundToFen(numberOf(l.amount, QStringLiteral("金额"))),
                       l.remark);
        }
        for (const ReceiptLine& l : m_draft.lines)
            if (!l.isBlank())
                m_masters.ensureLineMasters(l, m_rules.addCodeListEntries);
    }

    db::Connection& m_connection;
    const ReceiptDraft& m_draft;
    const ReceiptSaveRules& m_rules;
    bool m_studentCreated = false;
    ReceiptMasters m_masters;
    db::Query m_statement;
    db::Query m_lineInsert;
};

} // namespace

SaveOutcome SaveReceipt(db::Connection& connection, const ReceiptDraft& draft, const ReceiptSaveRules& rules)
{
    return Writer(connection, draft, rules).run();
}

SaveOutcome SaveReceipt(const ReceiptDraft& draft)
{
    if (!ShareDM1) {
        SaveOutcome out;
        out.message = draft.isModification() ? EditFailed : NewFailed;
        out.detail = QStringLiteral("数据库未连接");
        return out;
    }
    return SaveReceipt(ShareDM1->ShareConn, draft);
}

} // namespace receipts
