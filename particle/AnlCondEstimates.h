// What the analysis conditions let a user expect before a run: the largest
// particle that still settles within the Reynolds-number setting, the
// Reynolds number of the starting size and how long the analysis takes.
// Densities in g/cm³, viscosities in mPa·s, sizes in micrometres; the
// liquid's values are those at the cell temperature.
#pragma once
#include <cstdint>
#include <optional>

#include "core/Str.h"

class CFmtNum;

namespace NPartlib {

struct SAnlCondInputs {
  double reynolds = 0.1;
  double liquidDensity = 1.0;
  double viscosity = 1.0;
  double sampleDensity = 1.0;
  double startSize = 50.0;
  double endSize = 0.1;
  uint16_t analysisType = 0;
  bool adjustHighSpeed = true;
};

class CAnlCondEstimates {
 public:
  enum : unsigned { IDS_HOURS_MINUTES = 18473 };

  // None while the sample is not denser than the liquid.
  static std::optional<double> LargestSize(const SAnlCondInputs& in);
  // Whatever the densities (0 when they are equal).
  static double ReynoldsAtStart(const SAnlCondInputs& in);
  // Whole minutes; none while the sample is not denser than the liquid.
  static std::optional<long long> AnalysisMinutes(const SAnlCondInputs& in);
  // A value that the format shows inside its range is kept within
  // [low, high] (one that only rounds into the range becomes the bound);
  // one outside stays as computed.
  static double Limit(double value, const CFmtNum& fmt, double low, double high);

  // The three texts of the conditions editor.
  static CStr LargestSizeText(const SAnlCondInputs& in);
  static CStr ReynoldsText(const SAnlCondInputs& in);
  static CStr AnalysisTimeText(const SAnlCondInputs& in);
};

}  // namespace NPartlib
