// GAD: one gas-adsorption data set of a report run, the reduced copy of one
// sample's isotherm through which the report types, the report editors and
// the cross-sample reports read their points: branches, the points of a
// report with its exclusions and pressure range applied, interpolation, the
// legend, multi-series data, and exclusions written back into the sample.
//
// GADList: the data sets of one report run (the sample at index 0, its
// overlays after it); it owns its items unless told otherwise. Report types
// take the run as the framework's list of report data sets (ReportData).
//
// The gas-adsorption sample is reached through CGadSampleSource, the part of
// the sample a data set needs (its file, description, report options, the
// collected pressure table and compressibility table).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/PressureRange.h"
#include "core/QdPoint.h"
#include "core/Str.h"
#include "gasads/PressureTable.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportType.h"

class CGasCollPressTable;
class CGasCompressibilityTable;
class CReportOptionsBase;
class CSampleBase;

class CGadSampleSource {
 public:
  virtual ~CGadSampleSource() = default;
  virtual CFileSpec GetFileSpec() const = 0;
  // The sample description (user text 1 of the sample information).
  virtual CStr GetDescription() const = 0;
  virtual CReportOptionsBase* GetReportOptions() const = 0;
  // The list of the report options; the data set's tables refer to it.
  virtual const CReportListBase* GetReportList() const = 0;
  virtual CGasCollPressTable* GetCollectedPressTable() = 0;
  virtual CGasCompressibilityTable* GetCompressibilityTable() { return nullptr; }
  // The sample document itself, for report types that read its records
  // (null when the data set was made without one).
  virtual CSampleBase* GetSampleDocument() const { return nullptr; }
};

using CQdPointTable = std::vector<CQdPoint>;

class GAD : public CReportDataSet {
 public:
  enum : unsigned { IDS_LEGEND = 5059 };
  enum EBranch { kAdsorption = 0, kDesorption = 1, kBoth = 2 };

  explicit GAD(CGadSampleSource& sample);
  ~GAD() override;

  // CReportDataSet.
  CFileSpec GetSampleFile() const override { return GetSampleFileSpec(); }
  CReportOptionsBase* GetReportOptions() const override { return sample_->GetReportOptions(); }

  void Reset();
  void CopyRows(const CPressureTable& rows);
  uint16_t GetPointCount(bool adsorptionOnly) const;
  uint16_t GetBranchStart(bool adsorption) const;
  void GetPoints(CQdPointTable& points, int xColumn, uint16_t reportId, const CPressureRange& range, int branch,
                 bool skipNegative) const;
  void GetReportPoints(CQdPointTable& points, int xColumn, CReportType& report) const;
  void GetPointVectors(std::vector<double>& x, std::vector<double>& y, int xColumn, uint16_t reportId,
                       const CPressureRange& range, int branch) const;
  bool InterpolateAt(double& pressure, double& quantity, uint16_t reportId, const CPressureRange& range, int branch,
                     bool interpolate) const;
  CStr GetDescription() const;
  uint32_t SeriesCount() const { return multiSeries_ ? static_cast<uint32_t>(peaks_.size()) : 1; }
  bool IsMultiSeries() const { return multiSeries_ != 0; }
  void GetSeriesPoints(CQdPointTable& relative, CQdPointTable& absolute, unsigned n, int part) const;
  void GetAllSeriesPoints(CQdPointTable& relative, CQdPointTable& absolute) const;
  void GetPointExclusions(bool adsorption, uint16_t reportId, std::vector<short>& out) const;
  void SetPointExclusions(bool adsorption, uint16_t reportId, const std::vector<short>& in);
  void SyncExclusionsToSample(uint16_t reportId);
  // The sample's exclusions of the report taken into the data set again
  // (after they were edited outside it).
  void SyncExclusionsFromSample(uint16_t reportId);
  double CompressibilityAtLastPoint(double* temperatureShift) const;
  CReportType* FindReportType(uint16_t reportId) const;
  CFileSpec GetSampleFileSpec() const { return sample_->GetFileSpec(); }
  bool IsTrimmed() const;
  void BuildSeries(const CPressureTable& rows);

  // Members filled by the collected data.
  double densityConversion = 0;
  double crossSectionalArea = 0;
  double hardSphereDiameter = 0;
  double analysisTemperature = 0;
  uint16_t adsorptionCount = 0;
  uint16_t desorptionCount = 0;
  CStr mnemonic;
  CPressureRange fullRange{-380000, 380000, 0};
  char dataCode = 'A';

  CPressureTable& MainIsotherm() { return main_; }
  const CPressureTable& MainIsotherm() const { return main_; }
  const CPressureTable& AllRows() const { return all_; }
  const std::vector<int32_t>& SeriesPeaks() const { return peaks_; }
  const std::vector<int32_t>& SeriesValleys() const { return valleys_; }
  CGadSampleSource& GetSample() const { return *sample_; }

  // The next turn of a multi-series isotherm from a row on: the peak is the
  // last row of the rise of relative pressure, the valley the last row of
  // the fall after it.
  static void FindBranchTurns(const std::vector<double>& relative, size_t start, size_t& peak, size_t& valley);

 private:
  // First and one-past-last row of a branch.
  void BranchRows(int branch, uint32_t& first, uint32_t& end) const;
  uint16_t Shared() const;
  int32_t FlagIndex(uint16_t reportId) const;

  std::vector<int32_t> peaks_;
  std::vector<int32_t> valleys_;
  CPressureTable main_;
  CPressureTable all_;
  uint8_t multiSeries_ = 0;
  CGadSampleSource* sample_;
};

// Data set i of a report run as the gas-adsorption data set it is; null past
// the end of the run or for a data set of another kind.
inline GAD* DataSetAt(const GADList& data, size_t i) {
  return i < data.size() ? dynamic_cast<GAD*>(data[i].get()) : nullptr;
}

namespace NGasAds {

class GADList {
 public:
  GADList() = default;
  GADList(const GADList&) = delete;
  GADList& operator=(const GADList&) = delete;
  virtual ~GADList() { RemoveAll(); }

  uint16_t GetCount() const { return static_cast<uint16_t>(items_.size()); }
  GAD* GetAt(uint16_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
  // Takes the item (owned when the list owns its items); false past the count.
  bool InsertAt(GAD* const& item, uint16_t index);
  uint16_t Add(GAD* item) {
    InsertAt(item, GetCount());
    return GetCount();
  }
  virtual bool RemoveAt(uint16_t index);
  virtual void RemoveAll() { items_.clear(); }
  virtual uint16_t SetCount(uint16_t n);
  void SetOwning(uint16_t owns) { owns_ = owns; }
  uint16_t IsOwning() const { return owns_; }
  // The run as the report types take it.
  ::GADList ReportData() const;

 private:
  std::vector<std::shared_ptr<GAD>> items_;
  uint16_t owns_ = 1;
};

}  // namespace NGasAds

// The units context in which gas-adsorption report texts are rendered.
CUnitsContext::Ptr GetGasLibUnitsContext();
