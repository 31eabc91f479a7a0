// CAD: the data set of one static-chemisorption analysis that reports and
// notebooks read: the first and the repeat isotherm (working copies of the
// collected tables, duplicates removed and reduced), their difference, the
// pairing of first and repeat points, the free spaces, the analysis
// temperature in kelvin and the analysis gas. Its rows carry the exclusion
// bits of the report types, which it writes back to the collected data.
//
// Every working row remembers the collected row it came from, so that the
// exclusions go back to the right points after duplicates were removed.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "chemi/static/ChemStatPressureTable.h"
#include "core/QdPoint.h"
#include "core/Str.h"
#include "reports/framework/ReportID.h"

class CAdsorptiveDataSubset;
class CChemStatReportOptions;
class CollectedData;
class CPressureRange;
class CReportListBase;

class CAD {
 public:
  static constexpr double kKelvinOffset = static_cast<double>(273.15f);
  enum EKind : int { kFirst = 0, kRepeat = 1, kDifference = 2 };
  static constexpr int kPairingStepLimit = 100000;

  // The tables follow the report list of the options (the family's list
  // when there are none).
  explicit CAD(const CChemStatReportOptions* options);
  virtual ~CAD() = default;
  virtual void Reset();

  void InitFromCollectedData(CAdsorptiveDataSubset* adsorptive, const CollectedData& data);
  // 0, the collected data's error when the reduction fails, 2 when asked
  // smoothing cannot be done.
  int Compute(const CChemStatPressureTable& first, const CChemStatPressureTable& repeat, const CollectedData& data);

  CChemStatPressureTable& GetTable(int kind);
  const CChemStatPressureTable& GetTable(int kind) const;
  bool HasRepeatData() const;
  // Pairs of (first row, repeat row) indices; -1 where a side has none.
  const std::vector<std::pair<int, int>>& GetPairs() const { return pairs_; }

  // Modes: 0 in range 1, 1 in both ranges, 2 in range 1 and outside range
  // 2, others every point; modes 0-2 skip excluded points.
  void GetPoints(std::vector<double>& x, std::vector<double>& y, std::vector<double>& w, ReportID report, int kind,
                 const CPressureRange& range1, const CPressureRange& range2, int mode) const;
  void GetPointTable(std::vector<CQdPoint>& points, ReportID report, int kind, const CPressureRange& range1,
                     const CPressureRange& range2, int mode) const;
  void GetExclusionFlags(ReportID report, std::vector<uint16_t>& flags, int kind) const;
  void SetExclusions(ReportID report, const std::vector<uint16_t>& flags, CollectedData& data);
  void CopyExclusions();
  void WriteExclusions(ReportID report, CollectedData& data) const;
  void SetPairExclusion(size_t pair, uint32_t bit, bool on);

  bool IsFreeSpaceMissing() const { return coldMissing_ || (warmEnabled_ && warmMissing_); }
  double GetColdFreeSpace() const { return cold_; }
  double GetWarmFreeSpace() const { return warmEnabled_ ? warm_ : 0.0; }
  // The ambient free space, as a manual run's band and the user-defined
  // report know it: 0 when the data set has none.
  double GetManualFreeSpace() const { return GetWarmFreeSpace(); }
  double GetAnalysisTemperatureK() const { return temperatureK_; }
  const CStr& GetGasName() const { return blendName_.Std().empty() ? gasName_ : blendName_; }
  const CStr& GetMnemonic() const { return mnemonic_; }
  double GetDensityConversionFactor() const { return densityFactor_; }
  // The analysis adsorptive's values (0 without an adsorptive).
  double GetCrossSectionalArea() const { return area_; }
  double GetHardSphereDiameter() const { return hardSphere_; }
  double GetMolecularWeight() const { return molecularWeight_; }
  // The collected row a working row came from (-1 for none).
  int GetSourceRow(int kind, uint16_t row) const;

 private:
  int ReportIndex(ReportID report) const;
  void RemoveDuplicates(CChemStatPressureTable& t, std::vector<uint16_t>& source);
  void Pair();
  void ComputeDifference();

  const CChemStatReportOptions* options_;
  CChemStatPressureTable first_, repeat_, difference_;
  std::vector<uint16_t> firstSource_, repeatSource_;
  std::vector<std::pair<int, int>> pairs_;
  double temperatureK_ = kKelvinOffset;
  bool warmEnabled_ = false, coldMissing_ = true, warmMissing_ = true;
  double cold_ = 0, warm_ = 0;
  CStr gasName_, blendName_, mnemonic_;
  double area_ = 0, densityFactor_ = 0, hardSphere_ = 0, molecularWeight_ = 0;
};
