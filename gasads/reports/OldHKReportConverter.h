// COldHKReportConverter: takes Horvath-Kawazoe settings over from the report
// block of the later older data files (the second layout), whose extra
// argument is the sample's adsorptive name (a CStr). Every offset is bounded
// by the block: a field the block is too short for keeps its current value.
#pragma once
#include <cstddef>
#include <span>

#include "gasads/OldReportConverter.h"

class CHKReportType;

class COldHKReportConverter : public COldReportConverterBase {
 public:
  enum : size_t {
    kSummary = 43, kAdsorbateDiameter = 156, kAdsorbateZero = 160, kAdsorbentDiameter = 164, kAdsorbentZero = 168,
    kInteraction = 172, kTabular = 176, kColumns = 177, kPlot1 = 183, kPlot2 = 203, kPlotRecord = 20,
  };
  static constexpr int kLegacyAdsorbentRow = 5;

  explicit COldHKReportConverter(CHKReportType* report) : report_(report) {}
  // data: the adsorptive name (const CStr*), or null for none.
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CHKReportType* report_;  // not owned
};
