#pragma once

#include <QStringList>

// One list row as the query routines hand it to a window: the visible cells, then the
// hidden values that ride after them.
struct TextRow
{
    QStringList cells;
    QStringList hidden;
};
