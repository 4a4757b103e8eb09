/*
 * Undo command that keeps each object's old and new rectangle and writes one list or the other
 * into the document's objects. Each write then signals an objects change. When mergeable commands
 * for the same refs follow one another, they fold into the first one, which keeps its old
 * rectangles and takes the newest command's new ones, so a run of arrow-key nudges undoes in one
 * step.
 */
#include "DesignerGeometryCommand.h"

#include "DesignerDocument.h"

namespace report {

DesignerGeometryCommand::DesignerGeometryCommand(DesignerDocument* document, const DesignerRefs& refs,
                                                 const QList<QRect>& oldRects, const QList<QRect>& newRects,
                                                 bool mergeable)
    : m_document(document), m_refs(refs), m_old(oldRects), m_new(newRects), m_mergeable(mergeable)
{
    setText(QStringLiteral("移动对象"));
}

bool DesignerGeometryCommand::mergeWith(const QUndoCommand* other)
{
    // The static cast relies on QUndoStack calling mergeWith only for a command with the same id,
    // and id 1 is returned only by mergeable geometry commands.
    const auto* next = static_cast<const DesignerGeometryCommand*>(other);
    if (!next->m_mergeable || next->m_refs != m_refs)
        return false;
    // Only the target rectangles are taken over; m_old still holds the positions from before the
    // first merged nudge.
    m_new = next->m_new;
    return true;
}

void DesignerGeometryCommand::apply(const QList<QRect>& rects)
{
    // The rects list must have an entry for each ref at the same index; a ref whose object no
    // longer resolves is skipped.
    for (qsizetype i = 0; i < m_refs.size(); ++i)
        if (ReportObject* o = m_document->mutableObject(m_refs[i]))
            o->geometry = rects[i];
    m_document->notifyObjects();
}

} // namespace report
