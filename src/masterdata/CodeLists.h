#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace masterdata {

// The four short lists of a name and its mnemonic code under an integer key.
enum class CodeListKind { PaymentMethods, ReceiptRemarks, Classes, Units };

struct CodeListInfo
{
    QString table;
    QString keyField;
    QString noun;             // 方式, 备注, 班级, 单位
    QString listObjectName;   // TForm_AA_Chargetype ...
    QString listCaption;
    QString dialogObjectName; // TForm_AA_Chargetype_Edit1 ...
    QString dialogCaption;
};

const CodeListInfo& codeListInfo(CodeListKind kind);

struct CodeListRow
{
    int id = 0;
    QString name;
    QString namecode;
};

// Every row, by name. Errors rise (db::DbError).
std::vector<CodeListRow> loadCodeList(CodeListKind kind);
// The names only, by name (class and unit drop-downs).
QStringList codeListNames(CodeListKind kind);
// The database's own comparison: letter case does not count.
bool codeListNameExists(CodeListKind kind, const QString& name);
// The new key, or 0 when the insert failed.
int insertCodeListRow(CodeListKind kind, const QString& name, const QString& namecode);
// Writes only the values given.
bool updateCodeListRow(CodeListKind kind, int id, const std::optional<QString>& name,
                       const std::optional<QString>& namecode);
bool deleteCodeListRow(CodeListKind kind, int id);
bool deleteAllCodeListRows(CodeListKind kind);

} // namespace masterdata
