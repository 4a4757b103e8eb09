/*
 * Stores rows of typed values under field names and looks a value up by row and by field name,
 * ignoring case; valueText turns any value into the text it shows.
 */
#include "ReportDataset.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <QDate>

namespace report {

void ReportDataset::addRow(const QVariantList& values)
{
    // A short row is padded with null values up to the field count; a longer row is kept as given,
    // and its extra values belong to no field.
    QVariantList row = values;
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.append(row);
}

int ReportDataset::fieldIndex(const QString& field) const
{
    // The first field whose name matches without case wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportDataset::value(int row, const QString& field) const
{
    const int column = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    // QVariantList::value returns a default QVariant when the column lies past the end of the row.
    return m_rows.at(row).value(column);
}

QString valueText(const QVariant& value)
{
    // Invalid and null values both show as empty text. Only floating-point values use the general
    // number form; integers fall through to toString.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return text::generalNumber(value.toDouble());
    case QMetaType::QDate:
        return text::dateText(value.toDate());
    case QMetaType::QDateTime:
        return text::dateTimeText(value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace report
