#include "ClassTree.h"

#include "masterdata/CodeLists.h"

#include <QTreeWidget>

namespace masterdata {

void fillClassTree(QTreeWidget* tree)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("全部")});
    for (const QString& name : codeListNames(CodeListKind::Classes))
        new QTreeWidgetItem(root, {name});
    tree->expandAll();
}

QString selectedClass(const QTreeWidget* tree)
{
    const auto items = tree->selectedItems();
    if (items.isEmpty() || !items.first()->parent())
        return QString();
    return items.first()->text(0);
}

bool rootSelected(const QTreeWidget* tree)
{
    const auto items = tree->selectedItems();
    return !items.isEmpty() && !items.first()->parent();
}

} // namespace masterdata
