// COldMPReportConverter: takes MP-method settings over from the report block
// of the later older data files (the second layout). Every offset is bounded
// by the block: a field the block is too short for keeps its current value.
#pragma once
#include <cstddef>
#include <span>

#include "gasads/OldReportConverter.h"

class CMPMethodReportType;

class COldMPReportConverter : public COldReportConverterBase {
 public:
  enum : size_t {
    kSummary = 43, kEquation = 298, kCoefficients = 299, kTabular = 311, kColumns = 314, kPlots = 318,
    kPlotRecord = 20,
  };
  explicit COldMPReportConverter(CMPMethodReportType* report) : report_(report) {}
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CMPMethodReportType* report_;  // not owned
};
