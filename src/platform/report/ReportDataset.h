#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// A named table that layouts address as <name>."field". Values keep their type (numbers
// as numbers) and show as text in the general number form.
class ReportDataset
{
public:
    ReportDataset() = default;
    ReportDataset(const QString& name, const QStringList& fields) : m_name(name), m_fields(fields) {}

    const QString& name() const { return m_name; }
    const QStringList& fields() const { return m_fields; }
    int rowCount() const { return int(m_rows.size()); }
    void addRow(const QVariantList& values);
    void clearRows() { m_rows.clear(); }

    int fieldIndex(const QString& field) const; // without case; -1 when absent
    // Invalid QVariant for a row or field that does not exist.
    QVariant value(int row, const QString& field) const;

private:
    QString m_name;
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// The text a value shows: numbers in the general number form, NULL as "".
QString valueText(const QVariant& value);

} // namespace report
