#include "ReportPreviewDialog.h"

#include "ReportPrinter.h"
#include "ScreenFit.h"
#include "platform/report/ReportExport.h"
#include "platform/sys/Prompter.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

const int kImageDpi = 150;

struct ExportKind
{
    QByteArray format;
    QString caption;
    QString suffix;
    QString filter;
};

ExportKind exportKind(const QByteArray& format)
{
    if (format == "JPEG") return {format, QStringLiteral("导出JPEG图片"), QStringLiteral("jpg"), QStringLiteral("JPEG图片 (*.jpg)")};
    if (format == "BMP") return {format, QStringLiteral("导出BMP图片"), QStringLiteral("bmp"), QStringLiteral("BMP图片 (*.bmp)")};
    if (format == "GIF") return {format, QStringLiteral("导出GIF图片"), QStringLiteral("gif"), QStringLiteral("GIF图片 (*.gif)")};
    if (format == "TIFF") return {format, QStringLiteral("导出TIFF图片"), QStringLiteral("tif"), QStringLiteral("TIFF图片 (*.tif)")};
    return {"PDF", QStringLiteral("导出PDF文件"), QStringLiteral("pdf"), QStringLiteral("PDF文件 (*.pdf)")};
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(QStringLiteral("打印预览"));
    setModal(true);
    resizeWithinScreen(this, QSize(1000, 760));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    layout->addWidget(bar);

    auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("ActionPrint"), QStringLiteral("打印"), [this] { printReport(); });
    bar->addSeparator();
    add(QStringLiteral("ActionExportPdf"), QStringLiteral("导出PDF"), [this] { exportAs("PDF"); });
    add(QStringLiteral("ActionExportJpeg"), QStringLiteral("导出JPEG"), [this] { exportAs("JPEG"); });
    add(QStringLiteral("ActionExportBmp"), QStringLiteral("导出BMP"), [this] { exportAs("BMP"); });
    add(QStringLiteral("ActionExportGif"), QStringLiteral("导出GIF"), [this] { exportAs("GIF"); });
    add(QStringLiteral("ActionExportTiff"), QStringLiteral("导出TIFF"), [this] { exportAs("TIFF"); });
    bar->addSeparator();
    add(QStringLiteral("ActionZoomIn"), QStringLiteral("放大"), [this] { zoomIn(); });
    add(QStringLiteral("ActionZoomOut"), QStringLiteral("缩小"), [this] { zoomOut(); });
    bar->addSeparator();
    add(QStringLiteral("ActionFirst"), QStringLiteral("首页"), [this] { goFirst(); });
    add(QStringLiteral("ActionPrevious"), QStringLiteral("上一页"), [this] { goPrevious(); });
    add(QStringLiteral("ActionNext"), QStringLiteral("下一页"), [this] { goNext(); });
    add(QStringLiteral("ActionLast"), QStringLiteral("末页"), [this] { goLast(); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add(QStringLiteral("ActionClose"), QStringLiteral("关闭"), [this] { accept(); });

    // The preview paints through its own printer object; it never prints on it.
    m_preview = new QPrintPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("PreviewWidget"));
    layout->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::paintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::updatePageText);
    m_preview->updatePreview();
    m_preview->setZoomFactor(1.0);
    updatePageText();
}

void ReportPreviewDialog::paintRequested(QPrinter* printer)
{
    QString error;
    paintOnPrinter(m_report, *printer, &error);
}

int ReportPreviewDialog::currentPage() const
{
    return m_preview->currentPage();
}

int ReportPreviewDialog::pageCount() const
{
    return m_preview->pageCount();
}

QString ReportPreviewDialog::pageText() const
{
    return m_pageLabel->text();
}

void ReportPreviewDialog::updatePageText()
{
    m_pageLabel->setText(QStringLiteral(" 第 %1 页 / 共 %2 页 ").arg(currentPage()).arg(pageCount()).trimmed());
}

void ReportPreviewDialog::goFirst()
{
    m_preview->setCurrentPage(1);
    updatePageText();
}

void ReportPreviewDialog::goPrevious()
{
    m_preview->setCurrentPage(qMax(1, currentPage() - 1));
    updatePageText();
}

void ReportPreviewDialog::goNext()
{
    m_preview->setCurrentPage(qMin(pageCount(), currentPage() + 1));
    updatePageText();
}

void ReportPreviewDialog::goLast()
{
    m_preview->setCurrentPage(pageCount());
    updatePageText();
}

void ReportPreviewDialog::zoomIn()
{
    m_preview->zoomIn(1.25);
}

void ReportPreviewDialog::zoomOut()
{
    m_preview->zoomOut(1.25);
}

void ReportPreviewDialog::printReport()
{
    QString error;
    if (!printWithoutDialog(m_report, &error)) {
        showError(error);
        return;
    }
    m_printed = true;
}

void ReportPreviewDialog::exportAs(const QByteArray& format)
{
    const ExportKind kind = exportKind(format);
    const QString name = sys::prompter().saveFileName(kind.caption, QStringLiteral("收据.") + kind.suffix, kind.filter);
    if (name.isEmpty())
        return;
    QString error;
    if (!exportTo(kind.format, name, &error))
        showError(error);
}

bool ReportPreviewDialog::exportTo(const QByteArray& format, const QString& fileName, QString* error)
{
    if (format == "PDF")
        return exportPdf(m_report, fileName, error);
    if (format == "GIF")
        return exportGif(m_report, fileName, kImageDpi, error);
    return exportImages(m_report, fileName, format, kImageDpi, error);
}

void ReportPreviewDialog::showError(const QString& text)
{
    sys::prompter().error(QStringLiteral("提示"), text);
}

} // namespace report
