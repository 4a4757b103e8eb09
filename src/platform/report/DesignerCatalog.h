#pragma once

#include "ReportDataset.h"

#include <QList>
#include <QString>

namespace report {

// What the designer offers to insert into a text: dataset fields and report functions,
// and the Chinese labels of the properties it shows.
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
};

} // namespace report
