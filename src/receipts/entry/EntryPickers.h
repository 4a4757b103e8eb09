#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db { class Connection; }

namespace receipts {

struct StudentPick
{
    qint64 companyId = 0;
    QString code, name, mnemonic, sex, className, linkman, phone, address;
    // tablecode, name, namecode, sex, stuclass_name: the student drop-down's columns.
    QStringList listCells() const { return {code, name, mnemonic, sex, className}; }
};

struct GoodsPick
{
    QString code, name, goodsModal, unit, price;
    // tablecode, name, goodsmodal, unit_name, price: the item drop-down's columns.
    QStringList listCells() const { return {code, name, goodsModal, unit, price}; }
};

// Students still attending whose code, name or mnemonic code contains the typed text
// (every one for an empty text), by code. The text is bound, never spliced into SQL.
std::vector<StudentPick> FindStudents(db::Connection& connection, const QString& typed);
// The one student of that id, whether or not he has left (转入开单).
std::vector<StudentPick> StudentById(db::Connection& connection, qint64 companyId);

// Items whose code, name or mnemonic code contains the text, by code.
std::vector<GoodsPick> FindGoods(db::Connection& connection, const QString& typed);
// The fixed items by code, at most `limit`.
std::vector<GoodsPick> FixedGoods(db::Connection& connection, int limit);
// The first item with exactly that barcode.
std::optional<GoodsPick> GoodsByBarcode(db::Connection& connection, const QString& barcode);

} // namespace receipts
