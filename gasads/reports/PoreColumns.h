// CPoreColumns: the column choice of the DFT pore result table, over
// NPoreCols::EPoreCols. A reset shows pore width, cumulative and incremental
// pore volume, cumulative and incremental area, and no sixth column.
#pragma once
#include "gasads/reports/ColumnArray.h"

namespace NPoreCols {
enum EPoreCols : uint16_t {
  kNone = 0,
  kWidth = 1,
  kIncVolume = 2,
  kCumVolume = 3,
  kVolumeDW = 4,
  kVolumeDLogW = 5,
  kIncArea = 6,
  kCumArea = 7,
  kAreaDW = 8,
  kAreaDLogW = 9,
  kCount = 10,
};
// The label of a value in data descriptions (string 10400 for an unknown one).
CStr EPoreColsLabel(uint16_t value);
}  // namespace NPoreCols

class CPoreColumns : public CColumnArray<NPoreCols::EPoreCols, 6> {
 public:
  CPoreColumns() { Reset(); }
  void Reset() override;
  void GetColumnChoices(unsigned index, std::vector<CStr>& out) const override;
  // Reflection of the column array over EPoreCols and of this class.
  static void RegisterMeta();
};
