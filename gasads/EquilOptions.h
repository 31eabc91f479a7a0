// CGasAdsAnalysisEquil: the equilibration options of the gas-adsorption
// analysis conditions — the analysis method, up to ten equilibration
// intervals each valid up to an end pressure, the high-pressure
// equilibration delay and a method value.
//
// Body (version 3): u16 row count, ten rows of (u16 interval, f64 end
// pressure) always all stored, u16 delay, u16 method, u16 method value.
// Versions 1 and 2 hold a single u16 interval in place of the count and the
// table; version 1 has no method words.
//
// The end pressure is relative while the conditions use relative target
// pressures, and the absolute pressure in mmHg divided by 1000 while they
// use absolute ones (the report receives that mode as its absolute flag).
#pragma once
#include <array>
#include <cstdint>

#include "core/DataContainer.h"
#include "documents/CoordSubset.h"

class CReportDataItemBase;
class CReportPageData;

namespace NGasAdsAnalysisEquil {
struct SEquil {
  uint16_t interval = 0;     // seconds
  double endPressure = 0.0;  // relative, or mmHg / 1000
};
}  // namespace NGasAdsAnalysisEquil

class CGasAdsAnalysisEquil : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum EnumAnalysisMethod : uint16_t { kMethodStandard = 0, kMethodAlternative = 1 };
  static constexpr uint16_t kMaxRows = 10;
  static constexpr uint16_t kDefaultInterval = 5;
  static constexpr uint16_t kDefaultDelay = 600;
  static constexpr uint16_t kDefaultMethodValue = 10;

  explicit CGasAdsAnalysisEquil(CCoordSubset* link = nullptr) : CLinkSubsetOptions(link) {}
  CGasAdsAnalysisEquil(const CGasAdsAnalysisEquil&) = default;
  CGasAdsAnalysisEquil& operator=(const CGasAdsAnalysisEquil&) = default;

  // Rows 1-9 keep their values: the body stores them whatever the count.
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void SetSingleInterval(uint16_t interval);
  void SetHighPressureDelay(uint16_t seconds) { HighPressureDelay = seconds; }
  // The words that the oldest conditions layouts carried themselves.
  void SetMethodWords(uint16_t method, uint16_t value) {
    AnalysisMethod = method;
    MethodValue = value;
  }

  // The label of a method value (8693, 3535, else 10400).
  static unsigned MethodLabel(uint16_t method);

  CReportDataItemBase* AddReportTables(CReportPageData* page, CReportDataItemBase* after, bool absolute,
                                       bool showLabels) const;

  // The count as used: at least one row, never past the table.
  uint16_t UsedRows() const;

  uint16_t RowCount = 1;
  std::array<NGasAdsAnalysisEquil::SEquil, kMaxRows> Rows{};
  uint16_t HighPressureDelay = kDefaultDelay;
  uint16_t AnalysisMethod = kMethodStandard;
  uint16_t MethodValue = kDefaultMethodValue;
};
