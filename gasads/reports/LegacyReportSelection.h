// The report selection of the oldest records. Old report-options records
// (version 1) and old records of nine report types say which report types
// a sample had selected in a form the summary report turns into its own
// item flags. Both halves are written while a file is read: row 1 by each
// report type when it reads its own record (a flag of that record), row 2
// by each type's static-option setter (the low byte of its argument, which
// the version-1 options reader gives every type it selects). The summary
// then counts a type as selected only when both rows of its column are
// non-zero. Process-wide; the UI thread reads files, so nothing is locked.
#pragma once
#include <cstdint>

namespace NLegacyReportSelection {

// One column per source report type, in the table's order.
enum EColumn : int {
  kBET = 0, kLangmuir, kTPlot, kBJHAd, kBJHDes, kHK, kDubinin2, kDubinin1, kMP, kColumns,
};

void SetRecordFlag(EColumn column, uint16_t value);
// Keeps the low byte, as the setter's 8-bit option.
void SetStaticOption(EColumn column, unsigned value);
uint16_t GetRecordFlag(EColumn column);
uint16_t GetStaticOption(EColumn column);
// Both rows of the column non-zero.
bool IsSelected(EColumn column);
// Every entry back to 0, as at start-up.
void Clear();

}  // namespace NLegacyReportSelection
