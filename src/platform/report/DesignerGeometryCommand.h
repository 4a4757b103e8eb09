/*
 * Declares the undo command that moves or resizes a group of objects through three parallel lists:
 * refs, old rectangles and new rectangles, matched by index.
 */
#pragma once

#include "DesignerRef.h"

#include <QList>
#include <QRect>
#include <QUndoCommand>

namespace report {

class DesignerDocument;

// Moves or resizes several objects at once.
class DesignerGeometryCommand : public QUndoCommand
{
public:
    DesignerGeometryCommand(DesignerDocument* document, const DesignerRefs& refs, const QList<QRect>& oldRects,
                            const QList<QRect>& newRects, bool mergeable);

    void undo() override { apply(m_old); }
    void redo() override { apply(m_new); }
    // With id -1 QUndoStack never tries to merge; all mergeable geometry commands share id 1, and
    // mergeWith then compares their refs.
    int id() const override { return m_mergeable ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const QList<QRect>& rects);

    DesignerDocument* m_document;
    DesignerRefs m_refs;
    QList<QRect> m_old;
    QList<QRect> m_new;
    bool m_mergeable;
};

} // namespace report
