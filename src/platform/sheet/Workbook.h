#pragma once

#include "SheetTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace sheet {

// A spreadsheet file that cannot be opened or read; the text says why, in words a user
// can act on.
class SheetError : public std::runtime_error
{
public:
    explicit SheetError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// A read that its progress asked to stop.
class ReadCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// How far a long read has come (done of total, in a unit of the reader's); returning false
// stops the read, which then throws ReadCancelled. Called now and then on the reading thread,
// from inside the XML reader for an .xlsx file: it must not throw.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// An open spreadsheet file: its worksheets by name, each read whole as text cells
// (numbers in the general number form, dates "yyyy-mm-dd[ hh:mm:ss]").
class Workbook
{
public:
    virtual ~Workbook() = default;
    virtual QStringList sheetNames() const = 0;
    // Throws SheetError for an unknown name or a sheet that cannot be read.
    virtual SheetTable readSheet(const QString& name, const ReadProgress& progress = {}) = 0;
};

// Opens an .xlsx (zip) or .xls (compound document) file, chosen by its first bytes and
// not by its name. Throws SheetError for anything else, a damaged file or a workbook saved
// with a password. An .xls file is read by a sheet reader process (SheetReaderProcess.h).
std::unique_ptr<Workbook> openWorkbook(const QString& path, const ReadProgress& progress = {});

} // namespace sheet
