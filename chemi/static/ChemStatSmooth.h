// CChemStatSmooth: smooths a static-chemisorption isotherm by replacing the
// absolute pressures of its points with values read from an Akima curve of
// pressure against quantity adsorbed, resampled on an even quantity grid and
// filtered. Points are (x absolute pressure, y quantity adsorbed); quantities
// and order are kept.
#pragma once
#include <cstdint>
#include <vector>

#include "gasads/IsothermSmooth.h"

enum : uint16_t {
  IDS_SMOOTH_QUANTITY_NOT_POSITIVE = 1930,
  IDS_SMOOTH_TOO_FEW_POINTS = 1931,
};

class CChemStatSmooth : public CIsothermSmooth {
 public:
  static constexpr size_t kMinPoints = 11;
  // 0 when smoothed; 1931 for fewer than 11 points (or a curve that cannot
  // be built), 1930 when a quantity is not positive. On an error the points
  // are unchanged.
  uint16_t SmoothPressures(std::vector<CQdPoint>& points);
};
