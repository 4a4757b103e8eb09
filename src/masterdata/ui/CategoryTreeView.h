#pragma once

#include "masterdata/CategoryTree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata {

// Replaces the tree's content by every category of aa_goodstype, children under their
// parents in code order; with the root "全部" (id -1) above them, expanded one level.
// A category whose parent row is missing stays at the top level. Errors rise.
void FillCategoryTree(bool withAllRoot, QTreeWidget* tree);

// The record a node carries; the root's for a null node.
NODEDATA nodeData(const QTreeWidgetItem* item);
QTreeWidgetItem* selectedNode(const QTreeWidget* tree);

} // namespace masterdata
