#pragma once

#include "DesignerRef.h"

#include <QUndoCommand>
#include <QVariant>

namespace report {

class DesignerDocument;

// One property of one object, or of a page when the reference has no object index.
class DesignerPropertyCommand : public QUndoCommand
{
public:
    DesignerPropertyCommand(DesignerDocument* document, const DesignerRef& ref, const QString& name,
                            const QVariant& oldValue, const QVariant& newValue);

    void undo() override { apply(m_old); }
    void redo() override { apply(m_new); }

private:
    void apply(const QVariant& value);

    DesignerDocument* m_document;
    DesignerRef m_ref;
    QString m_name;
    QVariant m_old;
    QVariant m_new;
};

} // namespace report
