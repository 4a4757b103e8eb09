#pragma once

#include "platform/report/ReportDataset.h"

#include <QTreeWidget>

namespace report {

// The datasets' fields and the report functions. A double-click asks to insert the entry's
// reference; dragging carries it as text onto a text object.
class DesignerFieldTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DesignerFieldTree(const QList<ReportDataset>& datasets, QWidget* parent = nullptr);

    // The text an entry inserts; empty for a group.
    static QString insertionOf(const QTreeWidgetItem* item);
    // The entry of a dataset's field or of a function (dataset empty), or nullptr.
    QTreeWidgetItem* findEntry(const QString& dataset, const QString& name) const;

signals:
    void insertRequested(const QString& text);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
};

} // namespace report
