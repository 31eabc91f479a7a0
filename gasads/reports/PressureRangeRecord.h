// The pressure range in a report type's stored record: older records hold
// its two ends as two numbers, later ones the range's own record.
#pragma once
#include <cstdint>
#include <iosfwd>

class CPressureRange;

// Reads the range where the stream stands: two numbers (taken as relative
// pressures when relative is 1) or the range record. False when the record
// is cut short.
bool ReadPressureRangeRecord(std::istream& is, CPressureRange& range, bool twoNumbers, uint16_t relative);
