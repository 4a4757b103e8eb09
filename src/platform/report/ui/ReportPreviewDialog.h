#pragma once

#include "platform/report/PreparedReport.h"

#include <QDialog>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace report {

// The modal preview of a prepared report: print, export (PDF, JPEG, BMP, GIF, TIFF), zoom
// and page navigation. Files are asked for through the prompter.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const PreparedReport& report, QWidget* parent = nullptr);

    int currentPage() const;
    int pageCount() const;
    QString pageText() const; // "第 n 页 / 共 m 页"
    bool printed() const { return m_printed; }

    void goFirst();
    void goPrevious();
    void goNext();
    void goLast();
    void zoomIn();
    void zoomOut();
    void printReport();
    // Asks for a file and exports; format is "PDF", "JPEG", "BMP", "GIF" or "TIFF".
    void exportAs(const QByteArray& format);
    // Exports without asking; false with a message on failure.
    bool exportTo(const QByteArray& format, const QString& fileName, QString* error);

private:
    void paintRequested(QPrinter* printer);
    void updatePageText();
    void showError(const QString& text);

    PreparedReport m_report;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    bool m_printed = false;
};

} // namespace report
