#pragma once

#include "ReportPage.h"

#include <QUndoCommand>

namespace report {

class DesignerDocument;

// Adds a page at an index, or removes the page there.
class DesignerPageCommand : public QUndoCommand
{
public:
    DesignerPageCommand(DesignerDocument* document, bool insert, int index, const ReportPage& page);

    void undo() override { apply(!m_insert); }
    void redo() override { apply(m_insert); }

private:
    void apply(bool insert);

    DesignerDocument* m_document;
    bool m_insert;
    int m_index;
    ReportPage m_page;
};

} // namespace report
