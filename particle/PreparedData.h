// The report-ready form of a particle-sizing sample. Every report, SPC value
// and script of the family reads distributions only through these
// operations, so the interpolation rule, the basis conversion, the averaging
// over tests and the behaviour at the ends are fixed here.
//
// Sizes are diameters in micrometres, ascending; a cumulative value at a
// size is the fraction coarser than it (largest at the small end). Bases:
// 0 volume, 1 area, 2 number, 3 mass. Test selectors: 0-7 a list position,
// 8 the first present test, 9 the last, 10 the average over all present.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/Str.h"

class CCumulativeVsSize;
class CEnteredData;
class CMergeData;
class CPointInterpolator;

namespace NPartlib {

class CVedezeTestData;

inline constexpr uint16_t kSelectFirst = 8;
inline constexpr uint16_t kSelectLast = 9;
inline constexpr uint16_t kSelectAverage = 10;

class CBasePreparedTestData {
 public:
  CBasePreparedTestData();
  CBasePreparedTestData(const CBasePreparedTestData&) = delete;
  CBasePreparedTestData& operator=(const CBasePreparedTestData&) = delete;
  virtual ~CBasePreparedTestData();

  // From a test's reduced distribution, stored in the given basis. With
  // 0 < x < 1 every value c becomes 1 - x + x·c (the measured part of a
  // sample whose coarse rest lies above the grid).
  static std::shared_ptr<CBasePreparedTestData> CreateFromTest(const CVedezeTestData& test, double x, uint16_t basis,
                                                               uint8_t origin = 0);
  static std::shared_ptr<CBasePreparedTestData> CreateFromTable(const CCumulativeVsSize& table, double x,
                                                                uint8_t origin = 0);
  static std::shared_ptr<CBasePreparedTestData> CreateFromEntered(const CEnteredData& entered, uint8_t origin = 1);
  // The test's distribution below the merge table's first size, the table
  // above it. Without the merge option (or without overlap) the test's part
  // is rescaled to end at the table's first value; with it the test's part
  // is stacked on the table, scaled by the table's amount over the overlap,
  // and the whole brought back to start at 1.
  static std::shared_ptr<CBasePreparedTestData> CreateMerged(const CVedezeTestData& test, const CMergeData& merge,
                                                             uint8_t origin = 0);
  bool IsMerged() const { return merged_; }

  unsigned GetCount() const { return static_cast<unsigned>(sizes_.size()); }
  uint16_t GetStoredBasis() const { return storedBasis_; }
  uint8_t GetOrigin() const { return origin_; }
  // Makes the basis's values and interpolator available; once per basis.
  void ComputeBasis(uint16_t row);
  bool IsBasisComputed(uint16_t row) const;
  double GetSize(unsigned i) const { return i < sizes_.size() ? sizes_[i] : 0.0; }
  double GetGeoMeanSize(unsigned i) const;
  double GetCumulative(uint16_t row, unsigned i) const;
  double GetIntervalAmount(uint16_t row, unsigned i) const;
  // The interval amount per decade of size.
  double GetFrequency(uint16_t row, unsigned i) const;
  double InterpolateAtSize(uint16_t row, double size);
  double SizeAtCumulative(uint16_t row, double value);
  // The value is met at exactly one place of the curve.
  bool IsUniquelyReached(uint16_t row, double value);
  double ScaleValue(int type, uint16_t row, double x) const;
  double GetFactorA(uint16_t row) const { return row < 4 ? factorA_[row] : 1.0; }

  // The first result with the quantity's descriptor gives its value.
  bool FindResult(TFormattedNumeric<double>& quantity) const;
  // Appends the specific surface area, the specific number and the top size
  // (at least startSize unless forced).
  void ComputeResults(double sampleDensity, double startSize, bool force);
  const std::vector<TFormattedNumeric<double>>& GetResults() const { return results_; }
  double GetAreaSum() const { return areaSum_; }
  double GetNumberSum() const { return numberSum_; }

  void SetMaterial(double sampleDensity, double liquidDensity, double viscosity);
  double GetSampleDensity() const { return sampleDensity_; }
  double GetLiquidDensity() const { return liquidDensity_; }
  double GetViscosity() const { return viscosity_; }

 private:
  void Assign(const std::vector<double>& sizes, const std::vector<double>& values, uint16_t basis, double x);
  void BuildInterpolator(uint16_t row);
  void ComputeSmoothed(uint16_t row);
  void ComputeConverted(uint16_t row);
  const std::vector<double>& Values(uint16_t row) const;

  std::vector<double> sizes_;
  uint16_t storedBasis_ = 3;
  double areaSum_ = 0;
  double numberSum_ = 0;
  std::vector<TFormattedNumeric<double>> results_;
  double sampleDensity_ = 0;
  double liquidDensity_ = 0;
  double viscosity_ = 0;
  bool merged_ = false;
  uint8_t origin_ = 0;
  std::array<std::vector<double>, 4> cumulative_;
  std::array<std::unique_ptr<CPointInterpolator>, 4> interpolators_;
  std::array<double, 4> factorA_ = {1.0, 1.0, 1.0, 1.0};
  std::array<double, 4> factorB_ = {1.0, 1.0, 1.0, 1.0};
  double scale1_ = 1.0, scale2_ = 1.0, scale3_ = 1.0;
};

class CPreparedData {
 public:
  CPreparedData() = default;
  virtual ~CPreparedData() = default;

  // An empty pointer keeps a position without a test.
  void AddTest(std::shared_ptr<CBasePreparedTestData> test) { tests_.push_back(std::move(test)); }
  std::shared_ptr<CBasePreparedTestData> GetTest(unsigned position) const;
  unsigned GetCount() const { return static_cast<unsigned>(tests_.size()); }
  unsigned CountTests() const;
  unsigned GetLastSizeCount() const;
  const std::vector<std::shared_ptr<CBasePreparedTestData>>& Tests() const { return tests_; }

  // A position holding a test, or 10 for the average.
  unsigned ResolveSelector(uint16_t selector) const;
  bool GetResult(uint16_t selector, TFormattedNumeric<double>& quantity) const;
  double GetSize(uint16_t selector, unsigned i) const;
  double GetCumulative(uint16_t selector, uint16_t row, unsigned i) const;
  // The whole of the distribution for the basis: the cumulative value at
  // the finer end of the grid (for the average, the tests' grid).
  double GetTotal(uint16_t selector, uint16_t row) const;
  double InterpolateAtSize(uint16_t selector, uint16_t row, double size) const;
  double SizeAtCumulative(uint16_t selector, uint16_t row, double value) const;
  // The names the log-probability graph reads them by.
  double SizeAtFraction(uint16_t selector, uint16_t row, double fraction) const {
    return SizeAtCumulative(selector, row, fraction);
  }
  double FractionAtSize(uint16_t selector, uint16_t row, double size) const {
    return InterpolateAtSize(selector, row, size);
  }
  double GetScaledValue(uint16_t selector, uint16_t row, int type) const;
  bool IsUniquelyReached(uint16_t selector, uint16_t row, double value) const;
  // The values between 0 and 1 that the distribution does not reach once
  // (each shown complemented when the "Cumulative" selection is 7), listed
  // in string 16753; empty when there are none.
  CStr FormatAmbiguousValues(uint16_t selector, uint16_t row, const std::vector<double>& values) const;
  // A size in the unit of a size-axis kind: 1 projected area, 2 volume,
  // 3 phi size, 4 settling velocity (with the last test's material); any
  // other kind the size itself.
  double ConvertSize(int kind, double size) const;

  const CStr& GetReferenceFile() const { return referenceFile_; }
  void SetReferenceFile(const CStr& path) { referenceFile_ = path; }
  const CStr& GetSpecFile1() const { return specFile1_; }
  void SetSpecFile1(const CStr& path) { specFile1_ = path; }
  const CStr& GetSpecFile2() const { return specFile2_; }
  void SetSpecFile2(const CStr& path) { specFile2_ = path; }
  const CStr& GetDescription() const { return description_; }
  void SetDescription(const CStr& text) { description_ = text; }
  // The sample's name and the test its own report options show, as the
  // overlay curves of another sample's graphs title and pick them.
  const CStr& GetSampleName() const { return sampleName_; }
  void SetSampleName(const CStr& name) { sampleName_ = name; }
  uint16_t GetTestSelection() const { return testSelection_; }
  void SetTestSelection(uint16_t test) { testSelection_ = test; }
  int32_t GetReportOptions() const { return reportOptions_; }
  void SetReportOptions(int32_t word) { reportOptions_ = word; }

 private:
  template <class F>
  double Average(uint16_t selector, F&& f) const;

  std::vector<std::shared_ptr<CBasePreparedTestData>> tests_;
  CStr referenceFile_, specFile1_, specFile2_, description_, sampleName_;
  uint16_t testSelection_ = kSelectLast;
  int32_t reportOptions_ = 0;
};

// The table's cumulative value at a size, through an interpolator over
// (ln size, value) as the prepared tests use.
double InterpolateTable(const CCumulativeVsSize& table, double size);

}  // namespace NPartlib
