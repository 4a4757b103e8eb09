#pragma once

#include "PreparedReport.h"
#include "ReportDataset.h"
#include "ReportLayout.h"

#include <QDate>
#include <QList>

namespace report {

// Prepares a layout over datasets. Two passes: the first counts the pages (lines flowing
// onto further pages, page counts), the second produces them with Page and TotalPages
// known. Page and TotalPages count within one preparation, so every appended receipt is
// numbered on its own.
class ReportEngine
{
public:
    ReportEngine() = default;

    ReportLayout& layout() { return m_layout; }
    const ReportLayout& layout() const { return m_layout; }
    void setLayout(const ReportLayout& layout) { m_layout = layout; }

    QList<ReportDataset>& datasets() { return m_datasets; }
    void setDatasets(const QList<ReportDataset>& datasets) { m_datasets = datasets; }
    ReportDataset* dataset(const QString& name);

    // The date that [Date] shows; the program's today when not set.
    void setDate(const QDate& date) { m_date = date; }

    // Number of pages the layout produces over the current datasets.
    int countPages() const;
    // Prepares into the report; append keeps the pages it already holds (several receipts
    // in one report), otherwise they are cleared first.
    void prepare(PreparedReport& into, bool append = false) const;

    const PreparedReport& prepared() const { return m_prepared; }
    PreparedReport& prepared() { return m_prepared; }
    void prepare(bool append = false) { prepare(m_prepared, append); }

private:
    int sheetsOf(const ReportPage& page) const;

    ReportLayout m_layout;
    QList<ReportDataset> m_datasets;
    QDate m_date;
    PreparedReport m_prepared;
};

} // namespace report
