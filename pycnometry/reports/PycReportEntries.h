// The entries of a pycnometry report list: each report the family can
// produce is a small stored record of the options the user chose for it,
// with the operations through which the sample builds its pages, the
// options report lists its settings and the options editor opens it.
// CReportZiri is their common base; the tabular and summary records hold
// the run table's columns and statistics choices and the summary's limit
// checks.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FmtNum.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"
#include "pycnometry/PycQuantities.h"
#include "reports/framework/BaseReport.h"
#include "reports/output/GraphAxisOptions.h"

class CReportDataItemBase;
class CReportPageData;

namespace NPyc {

class CSampleZiri;

// The results computed for every run; the per-result arrays of the entry
// records are indexed by these slots and always hold ten.
inline constexpr int kResultSlots = 10;
// The display format of the quantity of a result slot (0-9).
const CFmtNum& ResultSlotFmt(int slot);
// The digits of that format without its unit, for a ratio of two values of
// the result (the relative standard deviation): never converted, no unit.
const CFmtNum& ResultSlotRatioFmt(int slot);

// An overlay sample read for one report: null for an empty path, a file
// that is not there, or one that does not read whole.
std::unique_ptr<CSampleZiri> OpenPycOverlay(const CStr& path);

// Registers the reflection of the entry records (the list-format flag and
// name suffix first, then each record's members); safe to call repeatedly.
void EnsureEntryMetaRegistered();

class CReportZiri : public CBaseReport {
 public:
  CReportZiri() { EnsureEntryMetaRegistered(); }
  ~CReportZiri() override = default;

  virtual CStr GetInstanceTitle(int instance) const;
  virtual void OpenEditor(void* editor) {}
  virtual CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                         CReportDataItemBase* after) {
    return after;
  }
  virtual CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                               CReportDataItemBase* after) {
    return after;
  }
  virtual bool OpenInteractiveEditor(void* parent, CSampleZiri& sample, int index) { return false; }

  virtual int HasEditor() const { return 0; }
  virtual int GetPageCount() const { return 1; }
  virtual CStr GetInteractiveTitle(int index) const { return CStr(); }
  virtual int GetInteractiveCount() const { return 0; }

  // Set by the owning list just before the record is read: the stored list
  // is of a version above 1. Old record versions choose their layout by it.
  bool listFormatFlag = false;
  // " 2" for the second entry with the same display name; appended to the
  // titles of the entry's option tables.
  CStr nameSuffix;
};

class CTabularReportData : public CReportZiri {
 public:
  // The run table's column choices; 0 is no column.
  enum ETableColumn : uint16_t { kNoColumn = 0, kLastColumn = 25 };
  static constexpr uint8_t kRecordVersion = 3;
  static constexpr int kColumns = 7;

  CTabularReportData();
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  CStr GetDisplayName() const override { return title; }

  CStr title;
  std::array<ETableColumn, kColumns> columns{};
  std::array<uint16_t, kResultSlots> showMean{};
  std::array<uint16_t, kResultSlots> showStdDev{};
  std::array<uint16_t, kResultSlots> showRelStdDev{};
};

// The label of a column choice; a value outside 0-25 gives "not available".
CStr TableColumnText(const CTabularReportData::ETableColumn& v);
// The name of a column choice in the editor's combos and the options table:
// empty for a value beyond the choices.
CStr TableColumnLabel(int v);

class CSummaryReportData : public CReportZiri {
 public:
  static constexpr uint8_t kRecordVersion = 2;

  CSummaryReportData();
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // The limits of a result slot, each of the slot's quantity type.
  TFormattedNumeric<double>& LowerLimit(int slot) { return limits_[2 * slot]; }
  TFormattedNumeric<double>& UpperLimit(int slot) { return limits_[2 * slot + 1]; }

  std::array<uint16_t, kResultSlots> showMean{};
  std::array<uint16_t, kResultSlots> showStdDev{};
  std::array<uint16_t, kResultSlots> showRelStdDev{};
  std::array<uint16_t, kResultSlots> checkLimits{};

 private:
  std::vector<TFormattedNumeric<double>> limits_;
};

namespace NTrendPlot {
enum EXAxis : uint16_t { kRunNumber = 0, kElapsedMinutes = 1, kRunTemperature = 2 };
// 0 and 1 the run's two pressures, 2-11 the result slots 0-9, 12 the
// overlay samples' own Y quantity; 13 (outside) no overlay.
enum EYAxis : uint16_t { kFirstPressure = 0, kDensityAxis = 3, kLastResultAxis = 11, kOverlaySameY = 12 };
// The format of a Y choice's quantity; null for 12 and above.
const CFmtNum* YAxisFmt(uint16_t y);
}  // namespace NTrendPlot

class CTrendPlotData : public CReportZiri {
 public:
  static constexpr uint8_t kRecordVersion = 2;

  CTrendPlotData();
  CTrendPlotData(const CTrendPlotData&) = delete;
  CTrendPlotData& operator=(const CTrendPlotData&) = delete;
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // The target and limit values are shown and edited in the format of the
  // Y choice. Each record keeps its own copy, so one plot's choice never
  // changes how another plot's values read. A choice of 12 or above keeps
  // the format as it is.
  void SetRangeFormats(uint16_t yChoice);
  void SetRangeFormat(const CFmtNum& fmt);
  const CFmtNum& GetRangeFormat() const { return rangeFmt_; }

  uint16_t xAxis = NTrendPlot::kElapsedMinutes;
  uint16_t yAxis = NTrendPlot::kDensityAxis;
  uint16_t overlayAxis = NTrendPlot::kOverlaySameY;
  uint16_t showMeanLine = 1;
  uint16_t showTargetLine = 0;
  uint16_t showSigmaLines = 0;
  uint16_t showLimitLines = 0;

 private:
  CFmtNum rangeFmt_;

 public:
  DGraphRange targetValue;
  DGraphRange lowerLimitValue;
  DGraphRange upperLimitValue;
  TFormattedNumeric<double> sigmaCount;
  uint16_t drawLines = 1;
  uint16_t drawSymbols = 1;
  CGraphAxisOptions xAxisOptions;
  CGraphAxisOptions yAxisOptions;
};

class CEquilReportData : public CReportZiri {
 public:
  // 0 and 1 the run's two pressures, 2-7 result slots 0-5, 8-10 slots 7-9.
  enum EQuantity : uint16_t { kFirstPressure = 0, kSecondPressure = 1, kLastQuantity = 10 };
  enum EOverlay : uint16_t { kOverlayNone = 0, kOverlayOne = 1 };
  static constexpr uint8_t kRecordVersion = 2;

  CEquilReportData();
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  // A table page, a graph page or both.
  int GetPageCount() const override { return (showTable ? 1 : 0) + (showGraph ? 1 : 0); }

  uint16_t showTable = 0;
  uint16_t showGraph = 1;
  uint16_t quantity = kSecondPressure;
  UPycCycle firstCycle;
  UPycCycle cycleStep;
  UPycEquilReportCycles cycleCount;
  UPycEquilReportPoints pointStep;
  uint16_t drawLines = 1;
  uint16_t drawSymbols = 1;
  uint16_t overlay = kOverlayNone;
  CGraphAxisOptions xAxisOptions;
  CGraphAxisOptions yAxisOptions;
};

}  // namespace NPyc
