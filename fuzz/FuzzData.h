#pragma once

#include "core/ReportFunctions.h"
#include "platform/report/ReportDataset.h"

#include <QList>

// A receipt header and three lines, so field references resolve as they do when printing.
inline QList<report::ReportDataset> fuzzDatasets()
{
    using report::ReportDataset;
    ReportDataset header(QStringLiteral("frxDBDataset1"),
                         {QStringLiteral("单据编号"), QStringLiteral("学员姓名"), QStringLiteral("总金额"),
                          QStringLiteral("元"), QStringLiteral("年")});
    header.addRow({QStringLiteral("SK0001"), QStringLiteral("张三"), 125.0, QStringLiteral("5"), 2024});
    ReportDataset lines(QStringLiteral("frxDBDataset2"), {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")});
    lines.addRow({1, QStringLiteral("学费"), 100.0});
    lines.addRow({2, QStringLiteral("书本费"), 20.0});
    lines.addRow({3, QStringLiteral("校服费"), 5.0});
    return {header, lines};
}

inline void registerFuzzFunctions()
{
    RegisterCoreReportFunctions();
}
