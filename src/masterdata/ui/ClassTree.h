#pragma once

#include <QString>

class QTreeWidget;

namespace masterdata {

// The class tree of the student windows: the root "全部" and every class below it, expanded.
void fillClassTree(QTreeWidget* tree);
// The selected class; empty for none or the root.
QString selectedClass(const QTreeWidget* tree);
bool rootSelected(const QTreeWidget* tree);

} // namespace masterdata
