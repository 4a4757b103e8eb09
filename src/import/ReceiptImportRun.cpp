#include "ReceiptImportRun.h"

#include "ImportCells.h"
#include "ImportedReceiptSave.h"
#include "core/ProgramState.h"
#include "platform/sheet/SheetTable.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"
#include "receipts/entry/AmountText.h"

namespace dataimport {

namespace {

const QString LineCountKey = QStringLiteral("*明细行数");
const QString ItemNameKey = QStringLiteral("*名称");

// The amount as it is stored: written with AmountDecimals and read back.
double rounded(double amount)
{
    return text::parseNumber(FormatAmount(amount)).value_or(amount);
}

QString todayText()
{
    return text::dateText(sys::today());
}

int itemSlot(const QString& key)
{
    static const QStringList itemKeys{QStringLiteral("*项目1"), QStringLiteral("项目2"), QStringLiteral("项目3"),
                                   QStringLiteral("项目4"), QStringLiteral("项目5"), QStringLiteral("项目6"),
                                   QStringLiteral("项目7"), QStringLiteral("项目8")};
    return int(itemKeys.indexOf(key));
}

} // namespace

ReceiptImportRun::ReceiptImportRun(db::Connection& connection, const sheet::SheetTable& sheet,
                                   const ImportMapping& mapping, int importMode)
    : m_connection(connection), m_sheet(sheet), m_mapping(mapping), m_mode(importMode)
{
}

bool ReceiptImportRun::isBlank(const QStringList& row) const
{
    for (const MappedField& f : m_mapping)
        if (!f.column.isEmpty() && !cell(row, f.column).isEmpty())
            return false;
    return true;
}

QString ReceiptImportRun::cell(const QStringList& row, const QString& column) const
{
    const int index = m_sheet.columnIndex(column);
    if (index < 0 || index >= row.size())
        return QString();
    return row.at(index).trimmed();
}

void ReceiptImportRun::clearReceipt()
{
    m_receipt = ImportedReceipt();
    m_receipt.billDate = todayText();
    m_receipt.opName = State().CurOperatorName;
}

// The receipt's first faulty cell refuses it, by row and column: its text is no `what`.
void ReceiptImportRun::refuseCell(const QString& column, const QString& text, const QString& what)
{
    if (m_receipt.error.isEmpty())
        m_receipt.error = QStringLiteral("导入失败！第【%1】笔收据！第%2行【%3】“%4”不是有效的%5！")
                              .arg(m_counter)
                              .arg(m_rowNumber)
                              .arg(column, text, what);
}

double ReceiptImportRun::number(const QString& value, double whenEmpty, const QString& column)
{
    if (value.isEmpty())
        return whenEmpty;
    if (const auto v = sheetNumber(value))
        return *v;
    refuseCell(column, value, QStringLiteral("数字"));
    return whenEmpty;
}

// Empty: today; a date or date-time: its text (the time only when not midnight); any other
// text refuses the receipt rather than dating it today unseen.
void ReceiptImportRun::readBillDate(const QString& value, const QString& column)
{
    if (value.isEmpty()) {
        m_receipt.billDate = todayText();
        return;
    }
    const QString date = dateCellText(value, m_sheet.date1904);
    if (date.size() >= 10)
        m_receipt.billDate = date;
    else
        refuseCell(column, value, QStringLiteral("日期"));
}

void ReceiptImportRun::readHeaderField(const MappedField& field, const QString& value)
{
    ImportedReceipt& r = m_receipt;
    const QString& key = field.key;
    if (key == QStringLiteral("单据编号"))
        r.billCode = value;
    else if (key == QStringLiteral("开单日期"))
        readBillDate(value, field.column);
    else if (key == QStringLiteral("开单人"))
        r.opName = value.isEmpty() ? State().CurOperatorName : value;
    else if (key == QStringLiteral("*学员姓名"))
        r.companyName = value;
    else if (key == QStringLiteral("性别"))
        r.sex = value;
    else if (key == QStringLiteral("学员班级"))
        r.className = value;
    else if (key == QStringLiteral("联系人"))
        r.linkman = value;
    else if (key == QStringLiteral("联系电话"))
        r.phone = value;
    else if (key == QStringLiteral("地址"))
        r.address = value;
    else if (key == QStringLiteral("主管"))
        r.supervisor = value;
    else if (key == QStringLiteral("会计"))
        r.accountant = value;
    else if (key == QStringLiteral("收款人"))
        r.payee = value.isEmpty() ? State().CurOperatorName : value;
    else if (key == QStringLiteral("收款方式"))
        r.paymentMethod = value;
    else if (key == QStringLiteral("单据备注"))
        r.remark = value;
}

void ReceiptImportRun::beginReceipt(const QStringList& row, bool& headerRow)
{
    headerRow = true;
    // Rows 1 and 2 of the grid are read by place, whatever their key.
    const QString countColumn = m_mapping.size() > 0 ? m_mapping[0].column : QString();
    const QString modeColumn = m_mapping.size() > 1 ? m_mapping[1].column : QString();
    m_rowsLeft = 1;
    if (m_mode == 0) {
        const auto count = wholeNumber(cell(row, countColumn));
        // A count below 1 would swallow every later row: refused like one that is no number.
        if (count && *count >= 1)
            m_rowsLeft = *count;
        else
            m_receipt.error = QStringLiteral("导入失败！明细行数错误！");
    }
    const auto mode = wholeNumber(cell(row, modeColumn));
    m_receipt.mode = mode && *mode != 0 ? 1 : 0;
    ++m_counter;
}

void ReceiptImportRun::readLineRow(const QStringList& row, bool headerRow)
{
    ImportedLine line;
    for (std::size_t i = 0; i < m_mapping.size(); ++i) {
        const MappedField& f = m_mapping[i];
        if (f.column.isEmpty() || i < 2)
            continue;
        const QString value = cell(row, f.column);
        if (f.key == ItemNameKey)
            line.name = value;
        else if (f.key == QStringLiteral("规格"))
            line.goodsModal = value;
        else if (f.key == QStringLiteral("单位"))
            line.unit = value;
        else if (f.key == QStringLiteral("明细备注"))
            line.remark = value;
        else if (f.key == QStringLiteral("数量"))
            line.qty = number(value, 1, f.column);
        else if (f.key == QStringLiteral("单价"))
            line.price = number(value, 0, f.column);
        else if (f.key == QStringLiteral("金额"))
            line.amount = number(value, 0, f.column);
        else if (headerRow)
            readHeaderField(f, value);
    }
    if (line.amount == 0)
        line.amount = line.qty * line.price;
    else if (line.qty == 1 && line.price == 0)
        line.price = line.amount;
    addLine(line);
    if (headerRow && m_receipt.error.isEmpty() && m_receipt.companyName.isEmpty())
        m_receipt.error = QStringLiteral("导入失败！学员姓名为空！");
}

void ReceiptImportRun::readColumnsRow(const QStringList& row)
{
    QString slotNames[8];
    double slotAmounts[8] = {};
    for (std::size_t i = 2; i < m_mapping.size(); ++i) {
        const MappedField& f = m_mapping[i];
        if (f.column.isEmpty())
            continue;
        const QString value = cell(row, f.column);
        const int slot = itemSlot(f.key);
        if (slot >= 0) {
            slotNames[slot] = f.column;
            slotAmounts[slot] = number(value, 0, f.column);
        } else {
            readHeaderField(f, value);
        }
    }
    for (int k = 0; k < 8; ++k) {
        if (slotNames[k].isEmpty() || slotAmounts[k] == 0)
            continue;
        ImportedLine line;
        line.name = slotNames[k];
        line.amount = slotAmounts[k];
        line.price = rounded(line.amount);
        addLine(line);
    }
}

// Both layouts total a receipt the same way: the sum of its lines as they are stored, so
// the total, its capital figures and its digit boxes tell the amount the lines add up to.
void ReceiptImportRun::addLine(ImportedLine line)
{
    line.amount = rounded(line.amount);
    m_receipt.total += line.amount;
    m_receipt.lines.push_back(std::move(line));
}

ImportRunResult ReceiptImportRun::run(const ImportProgress& progress)
{
    ImportRunResult result;
    const int total = int(m_sheet.rows.size());
    if (progress)
        progress(0, total);
    clearReceipt();
    m_counter = 0;
    m_rowsLeft = 0;
    try {
        for (int r = 0; r < total; ++r) {
            const QStringList& row = m_sheet.rows[std::size_t(r)];
            m_rowNumber = r + 2; // sheet row 1 holds the headings
            if (isBlank(row)) {
                if (progress)
                    progress(r + 1, total);
                continue;
            }
            const QString errorBefore = m_receipt.error;
            bool headerRow = false;
            if (m_rowsLeft == 0)
                beginReceipt(row, headerRow);
            if (m_mode == 0)
                readLineRow(row, headerRow);
            else
                readColumnsRow(row);
            --m_rowsLeft;
            const bool complete = m_rowsLeft == 0;
            if (complete && m_receipt.error.isEmpty()) {
                if (saveImportedReceipt(m_connection, m_receipt))
                    result.successes << QStringLiteral("导入成功！第(%1)笔收据！").arg(m_counter);
                else
                    m_receipt.error = QStringLiteral("导入失败！第【%1】笔收据！").arg(m_counter);
            }
            if (!m_receipt.error.isEmpty() && (headerRow || m_receipt.error != errorBefore))
                result.errors << m_receipt.error;
            if (complete)
                clearReceipt();
            if (progress)
                progress(r + 1, total);
        }
        // The sheet ended inside a receipt: say so rather than drop it unseen.
        if (m_rowsLeft > 0 && m_receipt.error.isEmpty())
            result.errors << QStringLiteral("导入失败！第【%1】笔收据明细行数不足！").arg(m_counter);
    } catch (const std::exception&) {
        // A failure outside a save ends the run; the receipt in progress is dropped.
    }
    logImportErrors(result.errors);
    return result;
}

} // namespace dataimport
