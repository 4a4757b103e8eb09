#pragma once

#include <QString>

// Large .xlsx files for the reading tests and the benchmark, written piece by piece (the
// whole sheet never sits in memory) with the cell texts below.

// Data cell (r, c), r counted from 0 below the headings: "学员<r>号<c>" in even columns,
// the number "<r>.<c>" in odd ones.
QString largeCellText(int r, int c);
// Heading of column c: "列<c + 1>".
QString largeHeading(int c);

// As openpyxl writes a sheet: inline strings, numbers typed "n", no dimension.
bool writeInlineStringSheet(const QString& path, int rows, int columns);
// As Excel writes one: every text a shared string (each its own), styled cells, row spans.
bool writeSharedStringSheet(const QString& path, int rows, int columns);
