// The reduction of one sedimentation test to a size distribution: each
// reading's detector period becomes a fraction between the baseline and the
// full scale (on a log scale), the fractions are smoothed, every reading's
// time and height becomes a Stokes diameter, the fractions are resampled to
// an even grid of log diameters and smoothed again by a 67-tap filter, and
// the curve is read at the 156 standard 40-per-decade class sizes.
//
// The whole reduction runs in the constructor; the object reports the
// outcome and shows its error message when destroyed. Nothing is written
// into the test or the output list unless every step succeeded.
//
// Above the largest measured diameter the stored form carries the curve's
// value at its coarse end (the interpolator's end value, read once at the
// first class above it); the list form made for a report repeats the value
// of the last class at or below that diameter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/QdPoint.h"

class CCumulativeVsSize;

enum : unsigned {
  IDS_REDUCE_NO_BASELINE = 18256,
  IDS_REDUCE_BASELINE_EQUALS_FULL_SCALE = 18257,
  IDS_REDUCE_TOO_FEW_TO_SMOOTH = 18258,
  IDS_REDUCE_DIAMETERS_NOT_FALLING = 18259,
  IDS_REDUCE_TOO_FEW_TO_FILTER = 18260,
  IDS_REDUCE_TOO_MANY_READINGS = 18261,
  IDS_REDUCE_NO_BASELINE_CURVE = 18760,
  IDS_REDUCE_NO_FULL_SCALE_CURVE = 18761,
};

namespace NPartlib {

class CBaseline;
class CLiquidProperties;
class CSampleProperties;
class CVedezeTestData;

class CParticleDataReducer {
 public:
  // Longer profiles are refused (message 18261): the stored profile and the
  // interpolator index readings with 16 bits.
  static constexpr size_t kMaxReadings = 65535;

  // Writes the sample density and the liquid at the test's cell temperature
  // into the test (which clears its reduced flag), then stores the class
  // values in its reduced data and marks it reduced.
  CParticleDataReducer(CVedezeTestData& test, const double* baselinePeriod, const CSampleProperties& sample,
                       const CLiquidProperties& liquid, const CBaseline* baseline);
  // Leaves the test as it is and fills the output with the 156 classes.
  CParticleDataReducer(const CVedezeTestData& test, const double* baselinePeriod, const CSampleProperties& sample,
                       const CLiquidProperties& liquid, CCumulativeVsSize& output, const CBaseline* baseline);
  CParticleDataReducer(const CParticleDataReducer&) = delete;
  CParticleDataReducer& operator=(const CParticleDataReducer&) = delete;
  // Shows the error's message when there is one.
  ~CParticleDataReducer();

  bool HasError() const { return error_ != 0; }
  unsigned GetError() const { return error_; }
  // Callers skip tests with fewer raw readings.
  static unsigned MinimumPointCount() { return 67; }
  // The class values of the last successful reduction (156, ascending sizes).
  const std::vector<double>& GetClassValues() const { return classValues_; }
  // The reading's Stokes diameter in micrometres with this reducer's
  // densities and viscosity; 0 when it cannot settle.
  double Diameter(size_t reading) const;

 private:
  void Reduce();
  // Zeroed fractions and points for every raw reading, the filter at its start.
  void PrepareArrays();
  bool ComputeFractions();
  // The fractions between the baseline and full-scale profiles, each
  // reading against the profile entries of its height.
  bool ComputeProfileFractions();
  bool SmoothFractions();
  bool ResampleToLogDiameters();
  // One stretch of the 67-tap filter from the filter position; true once
  // every point is filtered (or the series is too short to filter).
  bool FilterStep();
  // The 156 class values; the list form repeats the last in-range value
  // above the largest diameter.
  bool ComputeClassValues(bool listForm);
  // The class values into the test's reduced data, the test marked reduced.
  void StoreTestValues();
  // The class values as (size, cumulative value) pairs into the output list.
  void FillCumulativeVsSize();
  void Fail(unsigned id);
  static constexpr size_t kFilterStretch = 512;

  const CVedezeTestData& test_;
  const double* baselinePeriod_ = nullptr;
  const CBaseline* baseline_ = nullptr;
  CVedezeTestData* updateTarget_ = nullptr;
  CCumulativeVsSize* output_ = nullptr;
  size_t n_ = 0;
  std::vector<double> fractions_;
  std::vector<CQdPoint> points_;
  std::vector<double> extended_;
  size_t filterPosition_ = 0;
  std::vector<double> classValues_;
  double sampleDensity_ = 0;
  double liquidDensity_ = 0;
  double viscosity_ = 0;
  unsigned error_ = 0;
};

// The 34 distinct weights of the symmetric 67-tap filter, the outermost
// first; index 33 is the centre.
const double* ReducerFilterWeights();

}  // namespace NPartlib
