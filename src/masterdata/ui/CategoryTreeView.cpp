#include "CategoryTreeView.h"

#include <QHash>
#include <QTreeWidget>

namespace masterdata {

namespace {

const int NodeRole = Qt::UserRole + 1;

QTreeWidgetItem* makeNode(const NODEDATA& n)
{
    auto* item = new QTreeWidgetItem(QStringList{n.name});
    item->setData(0, NodeRole, QVariantList{n.id, n.parentid, n.name, n.levelcode, n.tablecode});
    return item;
}

bool isWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* p = node; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

} // namespace

void FillCategoryTree(bool withAllRoot, QTreeWidget* tree)
{
    const std::vector<NODEDATA> rows = loadCategories(); // a failure leaves the tree as it was
    tree->setUpdatesEnabled(false);
    tree->clear();
    QHash<int, QTreeWidgetItem*> index;
    QTreeWidgetItem* root = nullptr;
    if (withAllRoot) {
        root = makeNode({-1, -1, QStringLiteral("全部"), QStringLiteral("-1"), QStringLiteral("-1")});
        tree->addTopLevelItem(root);
        index.insert(-1, root);
    }
    QList<QTreeWidgetItem*> nodes;
    for (const NODEDATA& n : rows) {
        QTreeWidgetItem* item = makeNode(n);
        tree->addTopLevelItem(item);
        index.insert(n.id, item);
        nodes << item;
    }
    for (QTreeWidgetItem* item : nodes) {
        const NODEDATA n = nodeData(item);
        QTreeWidgetItem* parent = index.value(n.parentid);
        // A parent inside the node's own subtree would make a cycle: the node stays put.
        if (!parent || isWithin(parent, item))
            continue;
        if (QTreeWidgetItem* old = item->parent())
            old->removeChild(item);
        else
            tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
        parent->addChild(item);
    }
    tree->collapseAll();
    if (root)
        root->setExpanded(true);
    tree->setUpdatesEnabled(true);
}

NODEDATA nodeData(const QTreeWidgetItem* item)
{
    NODEDATA n;
    if (!item)
        return n;
    const QVariantList v = item->data(0, NodeRole).toList();
    if (v.size() < 5)
        return n;
    n.id = v.at(0).toInt();
    n.parentid = v.at(1).toInt();
    n.name = v.at(2).toString();
    n.levelcode = v.at(3).toString();
    n.tablecode = v.at(4).toString();
    return n;
}

QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    const auto items = tree->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace masterdata
