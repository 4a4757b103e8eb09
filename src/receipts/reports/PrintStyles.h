#pragma once

#include <QString>
#include <optional>
#include <vector>

// The print styles (pr_printcfg) and their layout files in Print.
struct PrintStyleRow
{
    int recId = 0;
    QString styleName;
    QString customHeader; // MydefineName
    QString printFile;
    bool isDefault = false;
    int curNo = 0;
};

struct StyleOutcome
{
    bool ok = false;
    QString message; // for the user: the success or the failure text
    int recId = 0;
};

// Default styles first, then by RecID.
std::vector<PrintStyleRow> LoadPrintStyles();
std::optional<PrintStyleRow> ReadPrintStyle(int recId);

// The layout file of a style: only a bare file name inside Print is accepted, so a stored
// name can never reach a file elsewhere. Empty for an empty or unusable name.
QString StyleLayoutPath(const QString& printFile);
QString FactorySamplePath();

bool StyleNameTaken(const QString& name);
// A new style from the factory sample (sourceFile empty) or from a layout file.
StyleOutcome CreatePrintStyle(const QString& name, const QString& customHeader, bool isDefault,
                              const QString& sourceFile);
// Name, header and default mark; the name is tested for duplicates only when it changed.
StyleOutcome ChangePrintStyle(int recId, const QString& name, const QString& customHeader, bool isDefault);
// Removes the row, then its layout file.
StyleOutcome DeletePrintStyle(int recId);
// Copies the factory sample over the style's layout; the old layout stays when that fails.
StyleOutcome RestoreDefaultLayout(int recId);
StyleOutcome ExportStyleLayout(int recId, const QString& target);
