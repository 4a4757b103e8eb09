#pragma once

// Registers AmtToCN in the report-function registry beside the core's NumToCN. Call it
// once at start-up (after RegisterCoreReportFunctions); calling it again changes nothing.
void RegisterReceiptReportFunctions();
