// COldBJHReportConverter: takes BJH settings over from the report blocks of
// older data files. The first layout is the single record of the oldest
// files, the third the settings block of the later ones; the second holds
// nothing for this report. Every offset is bounded by the block: a block too
// short for a field leaves that field as it was.
#pragma once
#include <cstddef>
#include <span>

#include "gasads/OldReportConverter.h"

class CBJHBaseReportType;
class CStr;

class COldBJHReportConverter : public COldReportConverterBase {
 public:
  enum : size_t {
    kL1Curve = 8358, kL1P0 = 8360, kL1P1 = 8364, kL1P2 = 8368, kL1Min = 8350, kL1Max = 8354,
    kL3Curve = 132, kL3P0 = 133, kL3P1 = 137, kL3P2 = 141, kL3Warn = 159, kL3Min = 146, kL3Max = 150,
    kL3Kelvin = 154, kL3Tabular = 158, kL3Plot0 = 168, kL3Last = 268, kL3Summary = 33, kL3Columns = 162,
  };
  explicit COldBJHReportConverter(CBJHBaseReportType* report) : report_(report) {}
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;
  // Appends to `warnings` (when given) what it could not take over.
  void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CBJHBaseReportType* report_;  // not owned
};
