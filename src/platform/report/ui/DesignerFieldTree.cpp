#include "DesignerFieldTree.h"

#include "platform/report/DesignerCatalog.h"

#include <QMimeData>

namespace report {

namespace {

constexpr int kInsertRole = Qt::UserRole + 1;

} // namespace

DesignerFieldTree::DesignerFieldTree(const QList<ReportDataset>& datasets, QWidget* parent) : QTreeWidget(parent)
{
    setHeaderLabel(QStringLiteral("数据字段与函数"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    for (const ReportDataset& ds : datasets) {
        auto* group = new QTreeWidgetItem(this, {ds.name()});
        for (const QString& field : ds.fields()) {
            auto* entry = new QTreeWidgetItem(group, {field});
            entry->setData(0, kInsertRole, DesignerCatalog::fieldReference(ds.name(), field));
        }
    }
    auto* functions = new QTreeWidgetItem(this, {QStringLiteral("函数")});
    for (const DesignerCatalog::Function& f : DesignerCatalog::functions()) {
        auto* entry = new QTreeWidgetItem(functions, {f.name});
        entry->setData(0, kInsertRole, DesignerCatalog::functionCall(f.name));
        entry->setToolTip(0, f.description);
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setFlags(Qt::ItemIsEnabled);
    expandAll();
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString text = insertionOf(item);
        if (!text.isEmpty())
            emit insertRequested(text);
    });
}

QString DesignerFieldTree::insertionOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kInsertRole).toString() : QString();
}

QTreeWidgetItem* DesignerFieldTree::findEntry(const QString& dataset, const QString& name) const
{
    const QString group = dataset.isEmpty() ? QStringLiteral("函数") : dataset;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        if (top->text(0) != group)
            continue;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->text(0) == name)
                return top->child(c);
    }
    return nullptr;
}

QStringList DesignerFieldTree::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* DesignerFieldTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QStringList texts;
    for (const QTreeWidgetItem* item : items)
        if (!insertionOf(item).isEmpty())
            texts << insertionOf(item);
    if (texts.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(texts.join(QString()));
    return data;
}

} // namespace report
