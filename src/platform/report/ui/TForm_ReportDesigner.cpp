#include "TForm_ReportDesigner.h"

#include "DesignerFieldTree.h"
#include "DesignerPropertyPanel.h"
#include "DesignerScene.h"
#include "DesignerView.h"
#include "ReportPreviewDialog.h"
#include "ScreenFit.h"
#include "platform/report/DesignerDocument.h"
#include "platform/sys/Prompter.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace report {

namespace {

const QString kCaption = QStringLiteral("报表设计");

} // namespace

TForm_ReportDesigner::TForm_ReportDesigner(ReportLayout& layout, const QString& fileName,
                                           const QList<ReportDataset>& datasets, QWidget* parent)
    : QDialog(parent), m_target(layout), m_fileName(fileName), m_datasets(datasets)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(kCaption, QFileInfo(fileName).fileName()));
    setModal(true);
    // Opens maximised; restored, it still fits the screen.
    resizeWithinScreen(this, QSize(1200, 800));
    setWindowState(windowState() | Qt::WindowMaximized);
    m_document = new DesignerDocument(layout, this);
    m_scene = new DesignerScene(m_document, this);

    m_view = new DesignerView(m_scene);

    m_fields = new DesignerFieldTree(m_datasets);
    m_properties = new DesignerPropertyPanel(m_document);
    m_pages = new QTabBar;
    m_status = new QLabel;

    auto* bar = new QToolBar;
    buildToolBar(bar);

    auto* centre = new QWidget;
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(m_pages);
    centreLayout->addWidget(m_view);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_fields);
    splitter->addWidget(centre);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 700, 280});

    auto* main = new QVBoxLayout(this);
    main->addWidget(bar);
    main->addWidget(splitter, 1);
    main->addWidget(m_status);

    connect(m_scene, &DesignerScene::selectionRefsChanged, this, &TForm_ReportDesigner::selectionChanged);
    connect(m_document, &DesignerDocument::structureChanged, this, &TForm_ReportDesigner::structureChanged);
    connect(m_pages, &QTabBar::currentChanged, this, &TForm_ReportDesigner::setCurrentPage);
    connect(m_fields, &DesignerFieldTree::insertRequested, this, [this](const QString& text) {
        if (!insertIntoSelection(text))
            showStatus(QStringLiteral("请先选中一个文本对象。"));
    });
    connect(m_properties, &DesignerPropertyPanel::refused, this, &TForm_ReportDesigner::showStatus);
    structureChanged();
    m_view->setFocus();
}

void TForm_ReportDesigner::buildToolBar(QToolBar* bar)
{
    bar->addAction(QStringLiteral("保存"), this, &TForm_ReportDesigner::saveLayout);
    bar->addAction(QStringLiteral("预览"), this, &TForm_ReportDesigner::previewLayout);
    bar->addSeparator();
    // Fixed captions: a caption that named the step would move every button right of it.
    QUndoStack* stack = m_document->undoStack();
    QAction* undo = bar->addAction(QStringLiteral("撤销"), stack, &QUndoStack::undo);
    undo->setObjectName(QStringLiteral("ActionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = bar->addAction(QStringLiteral("重做"), stack, &QUndoStack::redo);
    redo->setObjectName(QStringLiteral("ActionRedo"));
    redo->setShortcut(QKeySequence::Redo);
    auto follow = [](QAction* action, const QString& caption, bool can, const QString& step) {
        action->setEnabled(can);
        action->setToolTip(step.isEmpty() ? caption : QStringLiteral("%1 %2").arg(caption, step));
    };
    auto update = [=] {
        follow(undo, QStringLiteral("撤销"), stack->canUndo(), stack->undoText());
        follow(redo, QStringLiteral("重做"), stack->canRedo(), stack->redoText());
    };
    connect(stack, &QUndoStack::indexChanged, this, update);
    connect(stack, &QUndoStack::cleanChanged, this, update);
    update();
    bar->addSeparator();
    bar->addAction(QStringLiteral("文本"), this, [this] { addObject(ReportObject::Kind::Text); });
    bar->addAction(QStringLiteral("线条"), this, [this] { addObject(ReportObject::Kind::Line); });
    bar->addAction(QStringLiteral("矩形"), this, [this] { addObject(ReportObject::Kind::Rect); });
    bar->addAction(QStringLiteral("图片"), this, [this] { addObject(ReportObject::Kind::Picture); });
    bar->addAction(QStringLiteral("明细带"), this, [this] { addObject(ReportObject::Kind::LinesBand); });
    bar->addAction(QStringLiteral("载入图片"), this, &TForm_ReportDesigner::loadPicture);
    bar->addAction(QStringLiteral("删除"), this, &TForm_ReportDesigner::deleteSelected);
    bar->addSeparator();
    bar->addAction(QStringLiteral("新页面"), this, &TForm_ReportDesigner::addPage);
    bar->addAction(QStringLiteral("删除页面"), this, &TForm_ReportDesigner::deletePage);
    bar->addAction(QStringLiteral("页面设置"), this, &TForm_ReportDesigner::showPageSettings);
    QAction* snap = bar->addAction(QStringLiteral("对齐网格"));
    snap->setCheckable(true);
    snap->setChecked(m_document->snapToGrid());
    connect(snap, &QAction::toggled, this, [this](bool on) { m_document->setSnapToGrid(on); });
    bar->addSeparator();
    const struct { const char* name; DesignerAlignment how; } alignments[] = {
        {"AlignLeft", DesignerAlignment::Left},   {"AlignRight", DesignerAlignment::Right},
        {"AlignTop", DesignerAlignment::Top},     {"AlignBottom", DesignerAlignment::Bottom},
        {"SameWidth", DesignerAlignment::SameWidth}, {"SameHeight", DesignerAlignment::SameHeight},
    };
    for (const auto& a : alignments) {
        QAction* action = bar->addAction(alignmentName(a.how), this, [this, how = a.how] { alignSelected(how); });
        action->setObjectName(QString::fromLatin1(a.name));
    }
    bar->addSeparator();
    QAction* zoomOut = bar->addAction(QStringLiteral("缩小"), m_view, &DesignerView::zoomOut);
    zoomOut->setObjectName(QStringLiteral("ZoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoom = new QLabel(QStringLiteral("100%"));
    m_zoom->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoom->setAlignment(Qt::AlignCenter);
    m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral("400%")) + 12);
    bar->addWidget(m_zoom);
    QAction* zoomIn = bar->addAction(QStringLiteral("放大"), m_view, &DesignerView::zoomIn);
    zoomIn->setObjectName(QStringLiteral("ZoomIn"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    connect(m_view, &DesignerView::zoomChanged, m_zoom,
            [this](int percent) { m_zoom->setText(QStringLiteral("%1%").arg(percent)); });
}

void TForm_ReportDesigner::alignSelected(DesignerAlignment how)
{
    if (!m_document->align(m_scene->selectedRefs(), how))
        showStatus(QStringLiteral("请先选中至少两个对象。"));
}

QString TForm_ReportDesigner::statusText() const
{
    return m_status->text();
}

void TForm_ReportDesigner::showStatus(const QString& text)
{
    m_status->setText(text);
}

bool TForm_ReportDesigner::saveLayout()
{
    QString error;
    if (!m_document->save(m_fileName, &error)) {
        sys::prompter().error(kCaption, error);
        return false;
    }
    m_target = m_document->layout();
    showStatus(QStringLiteral("已保存到 %1").arg(QFileInfo(m_fileName).fileName()));
    return true;
}

void TForm_ReportDesigner::previewLayout()
{
    const PreparedReport prepared = m_document->preparePreview(m_datasets);
    ReportPreviewDialog dialog(prepared, this);
    dialog.exec();
}

void TForm_ReportDesigner::addObject(ReportObject::Kind kind)
{
    // Into the selected band when one is chosen, else at the area's top left.
    const DesignerRefs selected = m_scene->selectedRefs();
    int band = -1;
    QPoint at(0, 0);
    if (selected.size() == 1 && !selected[0].isChild()) {
        const ReportObject* o = m_document->object(selected[0]);
        if (o && o->kind() == ReportObject::Kind::LinesBand) {
            band = selected[0].index;
            at = o->geometry.topLeft();
        }
    }
    const DesignerRef ref = m_document->addObject(m_scene->currentPage(), kind, at, band);
    if (ref.isValid())
        m_scene->selectRefs({ref});
}

void TForm_ReportDesigner::deleteSelected()
{
    m_document->removeObjects(m_scene->selectedRefs());
}

void TForm_ReportDesigner::addPage()
{
    const int page = m_document->addPage();
    setCurrentPage(page);
}

void TForm_ReportDesigner::deletePage()
{
    if (!m_document->removePage(m_scene->currentPage()))
        showStatus(QStringLiteral("报表至少要有一个页面。"));
}

void TForm_ReportDesigner::showPageSettings()
{
    m_scene->clearSelection();
    m_properties->setTarget(DesignerRef{m_scene->currentPage(), -1});
}

void TForm_ReportDesigner::setCurrentPage(int page)
{
    if (page < 0 || page >= m_document->pageCount())
        return;
    m_scene->setCurrentPage(page);
    const QSignalBlocker block(m_pages);
    m_pages->setCurrentIndex(page);
    m_properties->setTarget(DesignerRef{page, -1});
}

bool TForm_ReportDesigner::insertIntoSelection(const QString& text)
{
    const DesignerRefs selected = m_scene->selectedRefs();
    if (selected.size() != 1)
        return false;
    return m_document->insertText(selected[0], text);
}

void TForm_ReportDesigner::loadPicture()
{
    const DesignerRefs selected = m_scene->selectedRefs();
    const ReportObject* o = selected.size() == 1 ? m_document->object(selected[0]) : nullptr;
    if (!o || o->kind() != ReportObject::Kind::Picture) {
        showStatus(QStringLiteral("请先选中一个图片对象。"));
        return;
    }
    const QString file = sys::prompter().openFileName(QStringLiteral("载入图片"), QString(),
                                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return;
    const QImage image(file);
    if (image.isNull() || !m_document->setProperty(selected[0], QStringLiteral("image"), image))
        sys::prompter().error(kCaption, QStringLiteral("无法读取图片文件：%1").arg(file));
}

void TForm_ReportDesigner::selectionChanged()
{
    const DesignerRefs selected = m_scene->selectedRefs();
    m_properties->setTarget(selected.size() == 1 ? selected[0] : DesignerRef{m_scene->currentPage(), -1});
}

void TForm_ReportDesigner::structureChanged()
{
    const QSignalBlocker block(m_pages);
    while (m_pages->count() > 0)
        m_pages->removeTab(0);
    for (const ReportPage& page : m_document->layout().pages)
        m_pages->addTab(page.name);
    m_pages->setCurrentIndex(m_scene->currentPage());
    selectionChanged();
}

bool TForm_ReportDesigner::confirmClose()
{
    if (!m_document->isModified())
        return true;
    sys::MessagePrompt prompt;
    prompt.icon = sys::PromptIcon::Question;
    prompt.caption = kCaption;
    prompt.text = QStringLiteral("报表已修改，是否保存？");
    prompt.buttons = sys::Yes | sys::No | sys::Cancel;
    prompt.defaultButton = sys::Yes;
    switch (sys::prompter().message(prompt)) {
    case sys::Yes: return saveLayout();
    case sys::No: return true;
    default: return false;
    }
}

void TForm_ReportDesigner::closeEvent(QCloseEvent* event)
{
    if (m_closing || confirmClose()) {
        m_closing = true;
        event->accept();
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TForm_ReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The page starts at its top left corner, not centred.
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
}

void TForm_ReportDesigner::reject()
{
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

void OpenReportDesigner(QWidget* parent, ReportLayout& layout, const QString& fileName,
                        const QList<ReportDataset>& datasets)
{
    TForm_ReportDesigner dialog(layout, fileName, datasets, parent);
    dialog.exec();
}

} // namespace report
