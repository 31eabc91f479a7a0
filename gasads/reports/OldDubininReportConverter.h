// COldDubininReportConverter: takes Dubinin settings over from the report
// block of the later older data files (the second layout). Every offset is
// bounded by the block: a field the block is too short for keeps its current
// value. The adsorptive name comes as the data argument (a CStr).
#pragma once
#include <cstddef>
#include <span>

#include "gasads/OldReportConverter.h"

class CDubininReportType;

class COldDubininReportConverter : public COldReportConverterBase {
 public:
  enum : size_t {
    kSummary = 43, kAffinity = 232, kMethod = 236, kFitExponent = 237, kExponent = 238, kTabular = 242,
    kColumns = 243, kPlot = 249, kDistribution = 269, kPlotRecord = 20,
  };
  explicit COldDubininReportConverter(CDubininReportType* report) : report_(report) {}
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* adsorptive) override;

 private:
  CDubininReportType* report_;  // not owned
};
