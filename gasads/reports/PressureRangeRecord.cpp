#include "gasads/reports/PressureRangeRecord.h"

#include <istream>

#include "core/PressureRange.h"
#include "core/StreamUtil.h"

bool ReadPressureRangeRecord(std::istream& is, CPressureRange& range, bool twoNumbers, uint16_t relative) {
  if (!twoNumbers) return ReadNestedRecord(is, range);
  double lower = 0, upper = 0;
  if (!zad::ReadLE(is, lower) || !zad::ReadLE(is, upper)) return false;
  range.Set(lower, upper, relative);
  return true;
}
