#pragma once

#include <QString>

// Opens an import template workbook with the desktop's program for it. Empty when it was
// handed over, else what the user is told: the file is missing, or nothing on the desktop
// opens it, with the full path so that it can be opened by hand.
QString OpenImportTemplate(const QString& path);
