#pragma once

#include "DesignerRef.h"
#include "ReportObject.h"

#include <QList>
#include <QUndoCommand>

namespace report {

class DesignerDocument;

// Adds objects at their places, or removes them (and puts them back on undo).
class DesignerObjectsCommand : public QUndoCommand
{
public:
    enum class Action { Insert, Remove };

    // Refs in ascending order; objects are the ones to insert or the ones removed.
    DesignerObjectsCommand(DesignerDocument* document, Action action, const DesignerRefs& refs,
                           const QList<ReportObject>& objects);

    void undo() override;
    void redo() override;

private:
    void insert();
    void remove();

    DesignerDocument* m_document;
    Action m_action;
    DesignerRefs m_refs;
    QList<ReportObject> m_objects;
};

} // namespace report
