#pragma once

#include "DesignerRef.h"
#include "PreparedReport.h"
#include "ReportDataset.h"
#include "ReportLayout.h"

#include <QObject>
#include <QRect>
#include <QUndoStack>

namespace report {

// How several objects are lined up: along the outermost edge of the group, or to the size of
// the first one.
enum class DesignerAlignment { Left, Right, Top, Bottom, SameWidth, SameHeight };
// The command's name, as the tool bar and the undo step show it.
QString alignmentName(DesignerAlignment how);

// The layout being designed and every edit of it. Each edit is one small undo command on
// the document's stack; a refused value changes nothing and pushes nothing.
class DesignerDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignerDocument(const ReportLayout& layout, QObject* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }
    QUndoStack* undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Snap grid in 0.1 mm; snapping off lets positions take any value.
    int gridStep() const { return m_gridStep; }
    void setGridStep(int step) { m_gridStep = qMax(1, step); }
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    int snapped(int value) const;

    int pageCount() const { return int(m_layout.pages.size()); }
    const ReportPage* page(int page) const;
    const ReportObject* object(const DesignerRef& ref) const;
    // Every object of a page, bands followed by their children.
    DesignerRefs objectsOnPage(int page) const;
    // The object's rectangle on the page's printable area (a band child: in its band's first row).
    QRect pageRect(const DesignerRef& ref) const;

    bool setProperty(const DesignerRef& ref, const QString& name, const QVariant& value);
    bool setPageProperty(int page, const QString& name, const QVariant& value);
    // Moves or resizes several objects as one edit; mergeable edits of the same objects
    // (arrow-key nudges) join into one undo step.
    bool setGeometries(const DesignerRefs& refs, const QList<QRect>& rects, bool mergeable = false,
                       const QString& undoText = {});
    // Moves by (dx, dy), or with resize grows the size; sizes never go below 0.
    bool nudge(const DesignerRefs& refs, int dx, int dy, bool resize);
    // Lines up at least two objects as one edit, comparing them on the page (band children
    // included); false when fewer are given.
    bool align(const DesignerRefs& refs, DesignerAlignment how);
    // A new object of that kind at the point (snapped), inside a lines band when band is a
    // band's index on the page. New texts use the designer's default font.
    DesignerRef addObject(int page, ReportObject::Kind kind, const QPoint& at, int band = -1);
    bool removeObjects(const DesignerRefs& refs);
    // A new A4 portrait page with 10 mm margins; its index.
    int addPage();
    bool removePage(int page);
    // Inserts at the position (-1: the end) of a text object's text.
    bool insertText(const DesignerRef& ref, const QString& insertion, int position = -1);

    QString uniqueName(ReportObject::Kind kind) const;

    bool save(const QString& fileName, QString* error);
    // The layout prepared over the datasets (no rows: a blank form).
    PreparedReport preparePreview(const QList<ReportDataset>& datasets) const;

    // For the undo commands only.
    ReportObject* mutableObject(const DesignerRef& ref);
    ReportLayout& mutableLayout() { return m_layout; }
    void notifyObjects() { emit objectsChanged(); }
    void notifyStructure() { emit structureChanged(); }

    static constexpr double kDefaultFontSize = 9.75; // 13 px at 96 dpi
    static QString defaultFontFamily() { return QStringLiteral("Arial"); }

signals:
    // Properties or geometry of existing objects changed.
    void objectsChanged();
    // Objects or pages were added or removed; references may point elsewhere now.
    void structureChanged();

private:
    ReportLayout m_layout;
    QUndoStack m_undo;
    int m_gridStep = 10;
    bool m_snap = true;
};

} // namespace report
