#include "GridLayout.h"

#include "ReceiptLineModel.h"
#include "core/ProgramState.h"
#include "platform/db/Query.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace receipts {

GridLayout BuiltInGridLayout()
{
    return {{caption::Number, caption::Number, 30},   {caption::Code, caption::Code, 90},
            {caption::Name, caption::Name, 150},      {caption::GoodsModal, caption::GoodsModal, 80},
            {caption::Unit, caption::Unit, 60},       {caption::Qty, caption::Qty, 60},
            {caption::Price, caption::Price, 80},     {caption::Amount, caption::Amount, 90},
            {caption::Remark, caption::Remark, 120}};
}

bool IsUsableGridLayout(const GridLayout& layout)
{
    if (layout.size() != 9 || layout.front().defaultCaption != caption::Number)
        return false;
    QSet<QString> seen;
    for (const GridColumn& c : layout)
        seen.insert(c.defaultCaption);
    QSet<QString> wanted{caption::Number};
    for (const QString& c : ReceiptLineModel::lineCaptions())
        wanted.insert(c);
    return seen == wanted;
}

GridLayout ReadGridLayout(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select colwidth,colcaption,defaultcaption from g_config where gridname=? "
                          "order by colno asc,recid asc"),
           {EntryGridName});
    GridLayout layout;
    for (; !q.eof(); q.next()) {
        const double w = q.asDouble(QStringLiteral("colwidth"));
        layout.push_back({q.asString(QStringLiteral("defaultcaption")), q.asString(QStringLiteral("colcaption")),
                          std::isfinite(w) ? int(std::clamp(std::trunc(w), -1.0, 2000.0)) : 0});
    }
    return IsUsableGridLayout(layout) ? layout : BuiltInGridLayout();
}

int EntryGridRowCount()
{
    return std::max(2, State().GridRowCount);
}

int EntryLineCount()
{
    return EntryGridRowCount() - 1;
}

} // namespace receipts
