#pragma once

#include "platform/report/DesignerRef.h"

#include <QGraphicsScene>

class QGraphicsRectItem;

namespace report {

class DesignerDocument;
class DesignerObjectItem;

// One page of the document as a scene in 0.1 mm: the paper, its printable area with the
// snap grid, and an item per object. Arrow keys nudge the selection by the grid step
// (Ctrl: by 0.1 mm; Shift: resize), Delete removes it.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit DesignerScene(DesignerDocument* document, QObject* parent = nullptr);
    ~DesignerScene() override;

    int currentPage() const { return m_page; }
    void setCurrentPage(int page);

    DesignerRefs selectedRefs() const;
    void selectRefs(const DesignerRefs& refs);
    DesignerObjectItem* itemFor(const DesignerRef& ref) const;
    // The printable area's origin in scene coordinates.
    QPointF areaOrigin() const;

    // Turns dragged item positions into one undoable move.
    void commitMoves();

signals:
    void selectionRefsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void rebuild();
    void syncItems();

    DesignerDocument* m_document;
    int m_page = 0;
    QGraphicsRectItem* m_area = nullptr;
    QList<DesignerObjectItem*> m_items;
};

} // namespace report
