#pragma once

#include "ReportObject.h"

#include <QList>
#include <QSize>

namespace report {

// One produced page: its paper and the objects with their texts already evaluated and
// their positions absolute on the paper (0.1 mm).
struct PreparedPage
{
    QSize size; // 0.1 mm
    QList<ReportObject> items;
};

// The pages of one or more prepared receipts, ready to paint.
class PreparedReport
{
public:
    QList<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    void clear() { pages.clear(); }
    // All texts of a page in paint order, one per line (checks and tools).
    QString pageText(int page) const;
};

} // namespace report
