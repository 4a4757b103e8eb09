#include "FuzzData.h"
#include "platform/report/Expression.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerFuzzFunctions();
    return 0;
}

// The input is a layout text: literal text with [expression] segments. It is expanded
// outside and inside a lines band, and evaluated whole as one expression.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QList<report::ReportDataset> datasets = fuzzDatasets();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    report::EvalContext context;
    context.datasets = &datasets;
    context.page = 2;
    context.totalPages = 3;
    context.date = QDate(2024, 5, 1);
    report::expandText(text, context);
    report::evaluateExpression(text, context);
    context.bandDataset = QStringLiteral("frxDBDataset2");
    for (const int row : {0, 2, -1, 7})  {
        context.bandRow = row;
        report::expandText(text, context);
    }
    return 0;
}
