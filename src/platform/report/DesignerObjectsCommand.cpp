/*
 * Undo command that inserts objects into the layout, or removes them, at the places their refs
 * name: top-level on a page or among a band's children. Undo runs the opposite action. Both
 * directions signal a structure change, because refs held elsewhere may now point to other
 * objects.
 */
#include "DesignerObjectsCommand.h"

#include "DesignerDocument.h"

namespace report {

namespace {

// Gives the list a ref's slot lives in: the page's own objects, or the children of the band at
// ref.index when the ref is a child.
QList<ReportObject>& siblingsOf(ReportLayout& layout, const DesignerRef& ref)
{
    QList<ReportObject>& objects = layout.pages[ref.page].objects;
    return ref.isChild() ? objects[ref.index].children : objects;
}

// Gives the position inside that list: the child index for a band child, otherwise the index on
// the page.
int slotOf(const DesignerRef& ref)
{
    return ref.isChild() ? ref.child : ref.index;
}

} // namespace

DesignerObjectsCommand::DesignerObjectsCommand(DesignerDocument* document, Action action, const DesignerRefs& refs,
                                               const QList<ReportObject>& objects)
    : m_document(document), m_action(action), m_refs(refs), m_objects(objects)
{
    setText(action == Action::Insert ? QStringLiteral("添加对象") : QStringLiteral("删除对象"));
}

void DesignerObjectsCommand::redo()
{
    m_action == Action::Insert ? insert() : remove();
    m_document->notifyStructure();
}

void DesignerObjectsCommand::undo()
{
    m_action == Action::Insert ? remove() : insert();
    m_document->notifyStructure();
}

void DesignerObjectsCommand::insert()
{
    ReportLayout& layout = m_document->mutableLayout();
    // The ascending order matters here. Each object goes in at its final slot, which is only right
    // once every earlier sibling is back in place. For example, slots 2 and 5 are filled at 2
    // first and then at 5.
    for (qsizetype i = 0; i < m_refs.size(); ++i)
        siblingsOf(layout, m_refs[i]).insert(slotOf(m_refs[i]), m_objects[i]);
}

void DesignerObjectsCommand::remove()
{
    // From the last, so that the earlier places stay where they were.
    ReportLayout& layout = m_document->mutableLayout();
    for (qsizetype i = m_refs.size() - 1; i >= 0; --i)
        siblingsOf(layout, m_refs[i]).removeAt(slotOf(m_refs[i]));
}

} // namespace report
