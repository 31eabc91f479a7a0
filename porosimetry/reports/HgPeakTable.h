// The options of the summary's intrusion peak table: the two percentages
// of the automatic peak search, or the user's own ranges (pore sizes or the
// second quantity), one peak taken in each. Ranges run from the largest
// bounds to the smallest.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "porosimetry/reports/SummaryQuantities.h"

struct SHgPeakRange {
  double first = 0;
  double second = 0;
};

class CHgPeakTable : public CDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr size_t kMaxRanges = 2500;

  CHgPeakTable() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  bool IsAutomatic() const { return mode == 0; }
  bool IsPoreSizeKind() const { return xKind == 0; }
  const std::vector<SHgPeakRange>& CurrentRanges() const { return IsPoreSizeKind() ? poreRanges : secondRanges; }
  void GetRangeFirstBounds(std::vector<double>& out) const;
  void GetRangeSecondBounds(std::vector<double>& out) const;

  // The range proposed for a row inserted before index (count: appended)
  // of list, whose bounds use fmt: adjacent to its neighbours with the same
  // ratio of bounds, or the upper half of the gap between them.
  static SHgPeakRange SuggestRange(const std::vector<SHgPeakRange>& list, size_t index, const CFmtNum& fmt);
  // Whether value may stand as bound column (0 first, 1 second) of row:
  // inside the format's range, keeping the row's first bound below its
  // second, and inside the neighbouring ranges. A valid value is stored.
  static bool ValidateBound(std::vector<SHgPeakRange>& list, size_t row, int column, double value, const CFmtNum& fmt);

  uint16_t mode = 0;
  uint16_t xKind = 0;
  std::vector<SHgPeakRange> poreRanges;
  std::vector<SHgPeakRange> secondRanges;
  DPercent3 minimumPeakPercent;
  DPercent3 valleyPercent;
};
