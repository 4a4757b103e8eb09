#include "DesignerPropertyPanel.h"

#include "platform/report/DesignerCatalog.h"
#include "platform/report/DesignerDocument.h"

#include <QHeaderView>

namespace report {

namespace {

constexpr int kNameRole = Qt::UserRole + 1;

QString shownValue(const QString& name, const QVariant& value)
{
    return DesignerCatalog::valueLabel(name, value.toString());
}

} // namespace

DesignerPropertyPanel::DesignerPropertyPanel(DesignerDocument* document, QWidget* parent)
    : QTableWidget(0, 2, parent), m_document(document)
{
    setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    connect(this, &QTableWidget::itemChanged, this, &DesignerPropertyPanel::cellEdited);
    connect(m_document, &DesignerDocument::objectsChanged, this, &DesignerPropertyPanel::refresh);
    refresh();
}

void DesignerPropertyPanel::setTarget(const DesignerRef& target)
{
    m_target = target;
    refresh();
}

void DesignerPropertyPanel::refresh()
{
    const QSignalBlocker block(this);
    QStringList names;
    const ReportObject* o = m_target.index >= 0 ? m_document->object(m_target) : nullptr;
    const ReportPage* page = m_document->page(m_target.page);
    if (o)
        names = o->propertyNames();
    else if (page)
        names = page->propertyNames();
    QStringList shown;
    for (int row = 0; row < rowCount(); ++row)
        shown << item(row, 0)->data(kNameRole).toString();
    if (!names.isEmpty() && shown == names) {
        // In place: this may run inside the edited cell's own signal.
        for (int row = 0; row < names.size(); ++row) {
            if (names[row] == QLatin1String("image"))
                continue;
            item(row, 1)->setText(shownValue(names[row], o ? o->property(names[row]) : page->property(names[row])));
        }
        return;
    }
    setRowCount(0);
    setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        const QString& name = names[row];
        auto* label = new QTableWidgetItem(DesignerCatalog::propertyLabel(name));
        label->setFlags(Qt::ItemIsEnabled);
        label->setData(kNameRole, name);
        label->setToolTip(name);
        setItem(row, 0, label);
        const QVariant v = o ? o->property(name) : page->property(name);
        QTableWidgetItem* value = nullptr;
        if (name == QLatin1String("image")) {
            // An image is set from a file, not typed.
            value = new QTableWidgetItem(v.toString().isEmpty() ? QStringLiteral("(无)") : QStringLiteral("(图片)"));
            value->setFlags(Qt::ItemIsEnabled);
        } else {
            value = new QTableWidgetItem(shownValue(name, v));
            const QStringList choices = DesignerCatalog::valueLabels(name);
            if (!choices.isEmpty())
                value->setToolTip(QStringLiteral("可选：%1").arg(choices.join(QStringLiteral("、"))));
        }
        value->setData(kNameRole, name);
        setItem(row, 1, value);
    }
}

int DesignerPropertyPanel::rowOf(const QString& name) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, 0)->data(kNameRole).toString() == name)
            return row;
    return -1;
}

bool DesignerPropertyPanel::editValue(const QString& name, const QString& value)
{
    const int row = rowOf(name);
    if (row < 0 || !(item(row, 1)->flags() & Qt::ItemIsEditable))
        return false;
    item(row, 1)->setText(value);
    return item(row, 1)->text() == DesignerCatalog::valueLabel(name, DesignerCatalog::valueFromLabel(name, value));
}

void DesignerPropertyPanel::cellEdited(QTableWidgetItem* cell)
{
    if (cell->column() != 1)
        return;
    const QString name = cell->data(kNameRole).toString();
    const QString value = DesignerCatalog::valueFromLabel(name, cell->text());
    const bool ok = m_target.index >= 0 ? m_document->setProperty(m_target, name, value)
                                        : m_document->setPageProperty(m_target.page, name, value);
    if (!ok) {
        refresh();
        emit refused(QStringLiteral("属性“%1”的值“%2”无效。").arg(DesignerCatalog::propertyLabel(name), cell->text()));
    }
}

} // namespace report
