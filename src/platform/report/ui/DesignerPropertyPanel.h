#pragma once

#include "platform/report/DesignerRef.h"

#include <QTableWidget>

namespace report {

class DesignerDocument;

// The properties of one object, or of the page when no object is chosen, by name; a value
// typed into the value column goes to the document as one edit, a refused one is put back.
class DesignerPropertyPanel : public QTableWidget
{
    Q_OBJECT
public:
    explicit DesignerPropertyPanel(DesignerDocument* document, QWidget* parent = nullptr);

    // An object reference, or a reference with index -1 for its page.
    void setTarget(const DesignerRef& target);
    const DesignerRef& target() const { return m_target; }
    void refresh();
    // The row of a property name, -1 when not shown.
    int rowOf(const QString& name) const;
    // As if the value had been typed into the property's cell.
    bool editValue(const QString& name, const QString& value);

signals:
    void refused(const QString& message);

private:
    void cellEdited(QTableWidgetItem* item);

    DesignerDocument* m_document;
    DesignerRef m_target{0, -1};
};

} // namespace report
