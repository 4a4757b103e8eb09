/*
 * Undo command that writes one named property to a page or an object, the old value on undo and
 * the new one on redo, and then signals an objects change.
 */
#include "DesignerPropertyCommand.h"

#include "DesignerDocument.h"

namespace report {

DesignerPropertyCommand::DesignerPropertyCommand(DesignerDocument* document, const DesignerRef& ref,
                                                 const QString& name, const QVariant& oldValue,
                                                 const QVariant& newValue)
    : m_document(document), m_ref(ref), m_name(name), m_old(oldValue), m_new(newValue)
{
    setText(QStringLiteral("修改属性 %1").arg(name));
}

void DesignerPropertyCommand::apply(const QVariant& value)
{
    // A negative object index addresses the page itself, and the page is indexed without a check;
    // an object ref that no longer resolves is skipped instead.
    if (m_ref.index < 0) {
        m_document->mutableLayout().pages[m_ref.page].setProperty(m_name, value);
    } else if (ReportObject* o = m_document->mutableObject(m_ref)) {
        o->setProperty(m_name, value);
    }
    m_document->notifyObjects();
}

} // namespace report
