/*
 * Undo command that inserts a stored copy of a page at an index, or removes the page at that
 * index; undo flips the direction, and every step signals a structure change.
 */
#include "DesignerPageCommand.h"

#include "DesignerDocument.h"

namespace report {

DesignerPageCommand::DesignerPageCommand(DesignerDocument* document, bool insert, int index, const ReportPage& page)
    : m_document(document), m_insert(insert), m_index(index), m_page(page)
{
    setText(insert ? QStringLiteral("添加页面") : QStringLiteral("删除页面"));
}

void DesignerPageCommand::apply(bool insert)
{
    // The page list is indexed directly, so the index must still be valid in the layout when the
    // command runs.
    QList<ReportPage>& pages = m_document->mutableLayout().pages;
    if (insert)
        pages.insert(m_index, m_page);
    else
        pages.removeAt(m_index);
    m_document->notifyStructure();
}

} // namespace report
