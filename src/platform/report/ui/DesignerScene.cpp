#include "DesignerScene.h"

#include "DesignerObjectItem.h"
#include "platform/report/DesignerDocument.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace report {

DesignerScene::DesignerScene(DesignerDocument* document, QObject* parent)
    : QGraphicsScene(parent), m_document(document)
{
    connect(m_document, &DesignerDocument::objectsChanged, this, &DesignerScene::syncItems);
    connect(m_document, &DesignerDocument::structureChanged, this, &DesignerScene::rebuild);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::selectionRefsChanged);
    rebuild();
}

DesignerScene::~DesignerScene()
{
    // The base class clears its items after this part is gone; no signal may reach it then.
    blockSignals(true);
}

void DesignerScene::setCurrentPage(int page)
{
    if (page == m_page || !m_document->page(page))
        return;
    m_page = page;
    clearSelection();
    rebuild();
}

DesignerRefs DesignerScene::selectedRefs() const
{
    DesignerRefs refs;
    for (DesignerObjectItem* item : m_items)
        if (item->isSelected())
            refs << item->ref();
    return refs;
}

void DesignerScene::selectRefs(const DesignerRefs& refs)
{
    {
        const QSignalBlocker block(this);
        clearSelection();
        for (DesignerObjectItem* item : m_items)
            item->setSelected(refs.contains(item->ref()));
    }
    emit selectionRefsChanged();
}

DesignerObjectItem* DesignerScene::itemFor(const DesignerRef& ref) const
{
    for (DesignerObjectItem* item : m_items)
        if (item->ref() == ref)
            return item;
    return nullptr;
}

QPointF DesignerScene::areaOrigin() const
{
    return m_area ? m_area->pos() : QPointF();
}

void DesignerScene::rebuild()
{
    // References may point at other objects now, so nothing stays selected.
    {
        const QSignalBlocker block(this);
        m_items.clear();
        clear();
        m_area = nullptr;
    }
    if (!m_document->page(m_page))
        m_page = qMax(0, m_document->pageCount() - 1);
    const ReportPage* page = m_document->page(m_page);
    if (!page) {
        emit selectionRefsChanged();
        return;
    }
    const QSize paper = page->pageSize();
    setSceneRect(QRectF(-100, -100, paper.width() + 200, paper.height() + 200));
    m_area = addRect(QRectF(0, 0, qMax(0, paper.width() - page->marginLeft - page->marginRight),
                            qMax(0, paper.height() - page->marginTop - page->marginBottom)),
                     QPen(Qt::gray, 0, Qt::DashLine));
    m_area->setPos(page->marginLeft, page->marginTop);
    for (int i = 0; i < page->objects.size(); ++i) {
        auto* item = new DesignerObjectItem(m_document, DesignerRef{m_page, i}, m_area);
        m_items << item;
        for (int c = 0; c < page->objects[i].children.size(); ++c)
            m_items << new DesignerObjectItem(m_document, DesignerRef{m_page, i, c}, item);
    }
    emit selectionRefsChanged();
    update();
}

void DesignerScene::syncItems()
{
    const ReportPage* page = m_document->page(m_page);
    if (page && m_area) {
        m_area->setPos(page->marginLeft, page->marginTop);
        const QSize paper = page->pageSize();
        m_area->setRect(QRectF(0, 0, qMax(0, paper.width() - page->marginLeft - page->marginRight),
                               qMax(0, paper.height() - page->marginTop - page->marginBottom)));
        setSceneRect(QRectF(-100, -100, paper.width() + 200, paper.height() + 200));
    }
    for (DesignerObjectItem* item : m_items)
        item->sync();
    update();
}

void DesignerScene::commitMoves()
{
    DesignerRefs refs;
    QList<QRect> rects;
    for (DesignerObjectItem* item : m_items) {
        const ReportObject* o = m_document->object(item->ref());
        if (o && item->shownRect() != o->geometry) {
            refs << item->ref();
            rects << item->shownRect();
        }
    }
    if (!refs.isEmpty() && !m_document->setGeometries(refs, rects))
        syncItems();
}

void DesignerScene::keyPressEvent(QKeyEvent* event)
{
    const DesignerRefs refs = selectedRefs();
    if (refs.isEmpty()) {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        m_document->removeObjects(refs);
        return;
    }
    const int step = event->modifiers() & Qt::ControlModifier ? 1 : m_document->gridStep();
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: QGraphicsScene::keyPressEvent(event); return;
    }
    m_document->nudge(refs, dx, dy, event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    commitMoves();
}

void DesignerScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(200, 200, 200));
    const ReportPage* page = m_document->page(m_page);
    if (!page)
        return;
    const QSize paper = page->pageSize();
    painter->fillRect(QRectF(0, 0, paper.width(), paper.height()), Qt::white);
    // Grid dots every 5 mm, or every step when the step is coarser.
    const int spacing = qMax(50, m_document->gridStep());
    painter->setPen(QPen(QColor(170, 170, 170), 0));
    const int left = page->marginLeft;
    const int top = page->marginTop;
    QList<QPointF> dots;
    for (int y = top; y <= paper.height() - page->marginBottom; y += spacing)
        for (int x = left; x <= paper.width() - page->marginRight; x += spacing)
            dots << QPointF(x, y);
    painter->drawPoints(dots.constData(), int(dots.size()));
}

} // namespace report
