#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace receipts {

// One receipt line as the entry shows it: every cell a text, numbers as typed.
struct ReceiptLine
{
    QString code;    // 编号; a line without a code is blank
    QString name;    // 名称
    QString goodsModal; // 规格
    QString unit;    // 单位
    QString qty;     // 数量
    QString price;   // 单价
    QString amount;  // 金额
    QString remark;  // 备注

    bool isBlank() const { return code.isEmpty(); }
    bool operator==(const ReceiptLine&) const = default;
};

// The header fields of the entry, texts as they stand (nothing is trimmed).
struct ReceiptHeader
{
    QDate billDate;        // 开单日期
    QString billCode;      // 单据编号; empty in a new receipt draws NextBillCode(4)
    QString companyName;   // 学员姓名 / 交款单位
    QString sex;           // 性别
    QString className;     // 学员班级
    QString linkman;       // 联系人
    QString phone;         // 联系电话
    QString address;       // 地址
    QString supervisor;    // 主管
    QString accountant;    // 会计
    QString payee;         // 收款人
    QString paymentMethod; // 收款方式
    QString remark;        // 备注
    QString total;         // 总金额 as shown; must read as a finite number

    bool operator==(const ReceiptHeader&) const = default;
};

// What a save needs, filled by the entry frames and by the spreadsheet import alike.
struct ReceiptDraft
{
    enum class Kind { Itemised = 0, Simple = 1 }; // the stored billtype

    Kind kind = Kind::Itemised;
    qint64 saleId = 0;       // 0: a new receipt; otherwise the receipt to modify
    ReceiptHeader header;
    QString simpleItemName;  // 收费项目 of a simple receipt
    std::vector<ReceiptLine> lines; // itemised lines in entry order; blank ones are skipped

    bool isModification() const { return saleId > 0; }
    bool isSimple() const { return kind == Kind::Simple; }
    bool operator==(const ReceiptDraft&) const = default;
};

} // namespace receipts
