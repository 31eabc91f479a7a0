// CHeatRpt: the activation energy of desorption of a flow-chemisorption
// sample by the Kissinger construction. Every peak of the included
// temperature-programmed experiments gives a point (1/Tm, ln(Tm²/β)) from
// its maximum temperature Tm (K) and the heating rate β of its ramp; the
// straight line through the points has the slope E/R. With overlays
// included, the experiments of the report options' overlay samples add
// their points too, their selection entries following all experiments of
// the samples before them.
//
// Body (version 3), behind the report base: show table (u8), show graph
// (u8), include overlays (u8). Version 1 has none of them, version 2 the
// first two; what a version lacks keeps its value.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "chemi/dynamic/NexilReportQuantities.h"

class CDynamicHeatCalc;

struct SHeatPeakRecord {
  CStr label;
  DMeasuredTemp maxTemperature, startTemperature, endTemperature;
  DReportHeatingRate heatingRate;
};

struct SHeatRecord {
  CStr label;
  CStr typeName;
  CStr calibrationName;
  DFlowRateChemL flowRate;
  DTCDSignal initialValue;
  bool inverted = false;
  std::vector<SHeatPeakRecord> peaks;
};

class CHeatRpt : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 915 };
  enum : uint16_t { kListId = 2005 };
  enum : uint32_t { kOptionsDialog = 21026 };
  // Experiment types of temperature-programmed runs: 0 to 5 but 3 and 4.
  static bool IsHeatExperimentType(uint16_t type) { return type <= 5 && type != 3 && type != 4; }
  enum : unsigned {
    IDS_NAME = 21940, IDS_TABLE_PAGE = 21941, IDS_GRAPH_PAGE = 21942, IDS_NO_EXPERIMENTS = 21943,
    IDS_RESULTS = 21944, IDS_KISSINGER = 21946, IDS_ENERGY = 21947, IDS_SLOPE = 21949, IDS_INTERCEPT = 21950,
    IDS_CORRELATION = 21951, IDS_TOO_FEW = 21952, IDS_GRAPH_TITLE = 21953, IDS_AXIS_X = 21954, IDS_AXIS_Y = 21955,
    IDS_PLUS_MINUS = 21956, IDS_OPT_TABLE = 21820, IDS_OPT_GRAPH = 21888, IDS_PEAKS_TABLE = 21903,
    IDS_EXPERIMENT_TITLE = 21890, IDS_COL_PEAK = 21612, IDS_COL_MAX = 21606, IDS_COL_START = 21604,
    IDS_COL_END = 21605, IDS_COL_RATE = 21613, IDS_TYPE_ROW = 21752, IDS_CAL_ROW = 21751, IDS_FLOW_ROW = 21753,
    IDS_INITIAL_ROW = 21754, IDS_INVERTED_ROW = 21758,
  };

  CHeatRpt(const CFileSpec& file, EHrxState state);
  explicit CHeatRpt(CCoordSubset* owner);
  ~CHeatRpt() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CHeatRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetOutputCount() override { return (showTable ? 1 : 0) + (showGraph ? 1 : 0); }
  CStr GetPageTitle(uint16_t output) override;
  bool PrepareCalcs(CFlowChemSample& sample) override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  std::shared_ptr<CDynamicHeatCalc> GetHeatCalc() const { return calc_; }
  const std::vector<SHeatRecord>& GetHeatRecords() const { return records_; }

  bool showTable = true;
  bool showGraph = true;
  bool includeOverlays = false;

 private:
  // The overlay files of the owning report options (none without them).
  std::vector<CStr> OverlayFiles() const;
  CReportDataItemBase* BuildTable(CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraph(CFlowChemSample& sample, CReportPageData& page, CReportDataItemBase* after);

  std::shared_ptr<CDynamicHeatCalc> calc_;
  std::vector<SHeatRecord> records_;
  // The file names of the overlay samples the last calculation used.
  std::vector<CStr> usedOverlays_;
};

// The heating rate (K/min) of peak i at its maximum, from the recorded
// sample temperature around it; the peak's stored rate where the
// recording does not cover the minute around the maximum.
double HeatingRateAtPeak(const CExperiment& e, size_t i);
