// CSummaryRpt: the summary page of a flow-chemisorption sample, read from
// the experiments while the page is built. Two layouts, chosen by the
// document option that marks breakthrough data:
// - experiments: per recorded experiment its heading values, its peak table
//   and its injection table;
// - breakthrough: the gas components and the uptake of every peak for each
//   chosen experiment.
// The body is the report base's (version 1).
//
// While the user has never confirmed the selection, the breakthrough
// layout leaves out the carrier gases' signals (mass-to-charge ratio 4 and
// 40, helium and argon); afterwards only the include flags decide.
#pragma once
#include <cstdint>

#include "chemi/dynamic/reports/NexilReport.h"

class CExperiment;
class CSelectExperiment;

class CSummaryRpt : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 910 };
  // The breakthrough experiments, the only ones its options page lists.
  enum : uint16_t { kListId = 2000, kBreakthroughOption = 6158, kExperimentType = 14 };
  enum : uint32_t { kOptionsDialog = 21125 };
  enum : unsigned {
    IDS_NAME = 21840, IDS_HEADING = 21841, IDS_EXPERIMENT = 21890, IDS_TYPE_ROW = 21752, IDS_CAL_ROW = 21751,
    IDS_FLOW_ROW = 21753, IDS_INITIAL_ROW = 21754, IDS_INVERTED_ROW = 21758, IDS_PULSE_TYPE = 22086,
    IDS_NO_PEAKS = 22018, IDS_NO_RECORDED = 22015, IDS_COL_PEAK = 21612, IDS_COL_MAX_T = 21606,
    IDS_COL_VOLUME = 21610, IDS_COL_AREA = 21608, IDS_COL_FLOW = 21611, IDS_COL_SIGNAL2 = 21617,
    IDS_COL_SIGNAL1 = 21607, IDS_INJ_NUMBER = 21630, IDS_INJ_KIND = 21632, IDS_INJ_VOLUME = 21631,
    IDS_INJ_OTHER = 21633, IDS_INJ_CALIBRATION = 21634, IDS_INJ_LOOP = 21635, IDS_INJ_PULSE = 21636, IDS_COMP_NAME = 3470,
    IDS_COMP_PERCENT = 21476, IDS_COMP_MZ = 3522, IDS_COMP_OTHER = 3140, IDS_NO_COMPONENTS = 21346,
    IDS_UPTAKE = 1858, IDS_UPTAKE_PEAK = 21345, IDS_FEED = 26200, IDS_FEED_GAS = 26201, IDS_FEED_FLOW = 26202,
    IDS_FEED_SHARE = 26203,
  };

  // The feed a breakthrough component's uptake is computed from: its own
  // flow (the flow controllers' flows times its share of each gas) and
  // that flow's share of the whole feed, both as means over its first
  // interval.
  struct SFeed {
    double flow = 0, percent = 0;
  };
  static SFeed FeedOf(const CExperiment& e);

  CSummaryRpt(const CFileSpec& file, EHrxState state);
  explicit CSummaryRpt(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CSummaryRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  bool HasOptionsPage() const override;
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  // Whether a selection entry counts by default: its label shows neither
  // 4 nor 40 as a word of its own (the helium and argon signals).
  static bool PassesSummaryFilter(const CSelectExperiment& entry);
  // The positions the breakthrough layout shows.
  std::vector<size_t> CountedExperiments(const CExperimentList& list) const;

 private:
  bool IsBreakthrough() const;
  CReportDataItemBase* BuildBreakthrough(CFlowChemSample& sample, const CExperimentList& list, CReportPageData& page,
                                         CReportDataItemBase* last);
  CReportDataItemBase* BuildExperiments(CFlowChemSample& sample, const CExperimentList& list, CReportPageData& page,
                                        CReportDataItemBase* last);
};
