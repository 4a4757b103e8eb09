#include "FuzzData.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    registerFuzzFunctions();
    return 0;
}

// Loads the input as a layout file. A refused file must leave the layout empty with a
// message; an accepted one must save to data that loads again to the same layout, and
// must prepare over a receipt.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    report::ReportLayout layout;
    QString error;
    if (!layout.loadFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error)) {
        if (!layout.pages.isEmpty() || error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray saved = layout.toData();
    report::ReportLayout reloaded;
    if (!reloaded.loadFromData(saved, &error) || reloaded.toData() != saved)
        std::abort();

    report::ReportEngine engine;
    engine.setLayout(layout);
    engine.setDatasets(fuzzDatasets());
    engine.setDate(QDate(2024, 5, 1));
    report::PreparedReport prepared;
    engine.prepare(prepared);
    if (prepared.pageCount() != engine.countPages())
        std::abort();
    return 0;
}
