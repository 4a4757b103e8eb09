#pragma once

#include <QString>
#include <vector>

namespace dataimport {

// One line of a receipt read from a sheet; its item is found or made when it is saved.
struct ImportedLine
{
    QString name;
    QString goodsModal;
    QString unit;
    double qty = 1;
    double price = 0;
    double amount = 0;
    QString remark;
};

// The receipt the run is reading: header texts as read, the mode (0 itemised, 1 simple,
// stored as billtype), its lines and total, and the message that stops its save.
struct ImportedReceipt
{
    QString billCode;
    QString billDate;   // "yyyy-mm-dd", or with a time of day when the cell had one
    QString opName;
    QString companyName;
    QString sex;
    QString className;
    QString linkman;
    QString phone;
    QString address;
    QString supervisor;
    QString accountant;
    QString payee;
    QString paymentMethod;
    QString remark;
    int mode = 0;
    std::vector<ImportedLine> lines;
    double total = 0;
    QString error;
};

} // namespace dataimport
