#pragma once

#include <QStringList>
#include <functional>

namespace dataimport {

// What a run leaves for the wizard: the lines of its success and error lists.
struct ImportRunResult
{
    QStringList successes;
    QStringList errors;
};

// Told the number of rows once (done 0), then after every row.
using ImportProgress = std::function<void(int done, int total)>;

// Appends a run's error lines to the day's error log as one block: every line followed by
// the same 【yyyy-mm-dd hh:mm:ss】 stamp of now, lines joined by CR LF. Nothing for no lines.
void logImportErrors(const QStringList& errors);

} // namespace dataimport
