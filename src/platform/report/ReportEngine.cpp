/*
 * Turns a layout and its datasets into prepared pages. countPages runs first to supply TotalPages.
 * prepare then walks each layout page, repeated pageCount times and split into as many sheets as
 * its lines band needs. On each sheet it evaluates every visible object's text against an
 * EvalContext whose page number, band dataset and row change as it goes. Objects are copied with
 * their geometry shifted by the page margins, and band children are copied once per row at that
 * row's offset.
 */
#include "ReportEngine.h"

#include "Expression.h"
#include "platform/sys/Clock.h"

#include <algorithm>

namespace report {

namespace {

// Only the first visible lines band of a page flows its rows; prepare skips every other band.
const ReportObject* bandOf(const ReportPage& page)
{
    for (const auto& o : page.objects)
        if (o.kind() == ReportObject::Kind::LinesBand && o.visible)
            return &o;
    return nullptr;
}

// Children are dropped from the copy because band children are emitted as separate items.
ReportObject evaluated(const ReportObject& source, const QPoint& offset, const EvalContext& context)
{
    ReportObject item = source;
    item.children.clear();
    item.geometry.translate(offset);
    if (item.kind() == ReportObject::Kind::Text)
        item.text = expandText(source.text, context);
    return item;
}

} // namespace

ReportDataset* ReportEngine::dataset(const QString& name)
{
    for (auto& ds : m_datasets)
        if (ds.name().compare(name, Qt::CaseInsensitive) == 0)
            return &ds;
    return nullptr;
}

// The sheets needed for the band's rows, rounded up and never fewer than one: 25 rows at 10 per
// page give 3, and 0 rows still give one blank sheet. If several datasets match the band's name
// without case, the last one's row count is used.
int ReportEngine::sheetsOf(const ReportPage& page) const
{
    const ReportObject* band = bandOf(page);
    if (!band)
        return 1;
    int rows = 0;
    for (const auto& ds : m_datasets)
        if (ds.name().compare(band->dataset, Qt::CaseInsensitive) == 0)
            rows = ds.rowCount();
    const int perPage = band->rowsOnPage();
    return std::max(1, (rows + perPage - 1) / perPage);
}

// Each layout page counts its copies (at least one) times its sheets; pageCount 2 with 3 sheets
// gives 6.
int ReportEngine::countPages() const
{
    int total = 0;
    for (const auto& page : m_layout.pages)
        total += std::max(1, page.pageCount) * sheetsOf(page);
    return total;
}

void ReportEngine::prepare(PreparedReport& into, bool append) const
{
    if (!append)
        into.clear();
    EvalContext context;
    context.datasets = &m_datasets;
    context.totalPages = countPages();
    // The [Date] value is the set date, or today from the program clock when none is set.
    context.date = m_date.isValid() ? m_date : sys::today();
    int pageNo = 0;
    for (const auto& page : m_layout.pages) {
        const ReportObject* band = bandOf(page);
        int rows = 0;
        if (band)
            for (const auto& ds : m_datasets)
                if (ds.name().compare(band->dataset, Qt::CaseInsensitive) == 0)
                    rows = ds.rowCount();
        const int sheets = sheetsOf(page);
        const QPoint origin(page.marginLeft, page.marginTop);
        // Copies form the outer loop and sheets the inner one, so two copies of a 3-sheet page
        // come out as sheets 1, 2, 3, 1, 2, 3, with Page numbered 1 to 6.
        for (int copy = 0; copy < std::max(1, page.pageCount); ++copy) {
            for (int sheet = 0; sheet < sheets; ++sheet) {
                PreparedPage out;
                out.size = page.pageSize();
                context.page = ++pageNo;
                for (const auto& object : page.objects) {
                    if (!object.visible)
                        continue;
                    if (object.kind() != ReportObject::Kind::LinesBand) {
                        // The band context is cleared for ordinary objects, so their fields read
                        // row 0 of their dataset.
                        context.bandDataset.clear();
                        context.bandRow = -1;
                        out.items.append(evaluated(object, origin, context));
                        continue;
                    }
                    // Lines bands other than the first visible one produce nothing.
                    if (&object != band)
                        continue;
                    const int perPage = object.rowsOnPage();
                    context.bandDataset = object.dataset;
                    for (int r = 0; r < perPage; ++r) {
                        // Rows continue across sheets: with 10 rows per page, the second sheet
                        // shows rows 10 to 19.
                        const int row = sheet * perPage + r;
                        // Past the end of the data, output stops unless fillEmptyRows is set. With
                        // it set, the children are still emitted up to perPage with bandRow -1, so
                        // their fields and Line show empty.
                        if (row >= rows && !object.fillEmptyRows)
                            break;
                        context.bandRow = row < rows ? row : -1;
                        // Each row sits rowHeight below the one before it, starting at the band's
                        // top-left corner inside the page margins.
                        const QPoint rowOrigin = origin + object.geometry.topLeft() + QPoint(0, r * object.rowHeight);
                        for (const auto& child : object.children)
                            if (child.visible)
                                out.items.append(evaluated(child, rowOrigin, context));
                    }
                    context.bandDataset.clear();
                    context.bandRow = -1;
                }
                into.pages.append(std::move(out));
            }
        }
    }
}

} // namespace report
