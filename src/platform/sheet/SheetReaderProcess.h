#pragma once

#include "Workbook.h"

#include <QString>
#include <QStringList>

namespace sheet {

// The option with which the program runs as a sheet reader instead of starting:
// <program> --read-sheet <file> [<sheet name>]. Without a sheet name it replies with the
// file's sheet names, with one it replies with that sheet's table (SheetReply.h).
inline constexpr char ReadSheetOption[] = "--read-sheet";

// The body of a sheet reader process: limits its own memory, reads the .xls file with
// FreeXL and writes the reply to standard output. Returns the process's exit code.
int runSheetReader(int argc, char** argv);

// The executable started as the sheet reader (the program itself; tests name a helper).
void setSheetReaderProgram(const QString& path);
// How long a reader may run before it is ended and the file refused (30 s unless set).
void setSheetReaderTimeout(int milliseconds);

// An .xls file read in short-lived reader processes, one to list the sheets and one per
// sheet read, so that a fault, an abort or a runaway allocation of the .xls library while
// it reads a damaged file ends only that process and becomes a SheetError here.
class ReaderProcessWorkbook : public Workbook
{
public:
    // Throws SheetError; ReadCancelled when the progress said stop (the reader is ended).
    explicit ReaderProcessWorkbook(const QString& path, const ReadProgress& progress = {});

    QStringList sheetNames() const override { return m_names; }
    SheetTable readSheet(const QString& name, const ReadProgress& progress = {}) override;

private:
    QString m_path;
    QStringList m_names;
};

} // namespace sheet
