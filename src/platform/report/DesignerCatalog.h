#pragma once

#include "ReportDataset.h"

#include <QList>
#include <QString>

namespace report {

// What the designer offers to insert into a text: dataset fields and report functions,
// and the Chinese labels of the properties it shows and of their values.
class DesignerCatalog
{
public:
    struct Function
    {
        QString name;
        QString category;
        QString description;
    };

    static QString fieldReference(const QString& dataset, const QString& field);
    static QString functionCall(const QString& name);
    // The registered report functions in registration order.
    static QList<Function> functions();
    // The label a property shows with; the name itself when it has none.
    static QString propertyLabel(const QString& name);
    // The Chinese word the property panel shows for a yes/no, alignment or orientation
    // value; any other value as it is. The layout file keeps its own words.
    static QString valueLabel(const QString& name, const QString& value);
    // A typed text back to the file's word; a text that is no shown word passes unchanged.
    static QString valueFromLabel(const QString& name, const QString& text);
    // The shown words a property takes, empty when it is free text.
    static QStringList valueLabels(const QString& name);
};

} // namespace report
