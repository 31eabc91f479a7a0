// CChemiIsothermReport: the measured isotherms of a static-chemisorption
// analysis (report-list id 1000): for every data set the first and the
// repeat analysis, as a table of the paired points and as a graph of the
// quantity adsorbed against absolute pressure.
//
// Body (version 2): plot options (nested), u16 linear pressure axis, u16
// table, u16 graph, u16 first, u16 repeat. Version 1 holds an older
// plot-data record in place of the plot options.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/static/reports/ChemStatReportType.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"
#include "core/QdPoint.h"

class CChemiIsothermReport : public CChemStatReportType {
 public:
  enum : EFMDataID { kTypeId = 508 };
  enum : uint16_t { kListId = 1000 };
  enum : uint32_t { kOptionsDialog = 13031 };
  enum : unsigned {
    IDS_NAME = 13196, IDS_CLASS = 13197, IDS_DISPLAY = 13198, IDS_OPT_LINEAR = 13200, IDS_OPT_FIRST = 13201,
    IDS_OPT_REPEAT = 13202, IDS_OPT_TABLE = 7100, IDS_OPT_GRAPH = 13199, IDS_LINEAR = 1912, IDS_LOG = 1913,
    IDS_TABLE_PAGE = 13203, IDS_TABLE = 13204, IDS_GRAPH_PAGE = 13211, IDS_MESSAGES_PAGE = 13223,
    IDS_PLOT_OPTIONS = 13224, IDS_FIRST_CURVE = 13215, IDS_REPEAT_CURVE = 13216,
    IDS_COL_PRESSURE = 13205, IDS_COL_QUANTITY = 13207, IDS_COL_TIME = 13209, IDS_COL_REPEAT_PRESSURE = 13217,
    IDS_COL_REPEAT_QUANTITY = 13219, IDS_COL_REPEAT_TIME = 13221, IDS_AXIS_PRESSURE = 8121, IDS_AXIS_QUANTITY = 13213,
    IDS_MORE_DATA_SETS = 1924, IDS_OVERLAY_LINE = 1925, IDS_OVERLAY_OK = 1927, IDS_NO_POINTS = 1929,
    IDS_SAMPLE_FAILED = 5071, IDS_SPACER = 10347,
  };

  CChemiIsothermReport(const CFileSpec& file, EHrxState state);
  explicit CChemiIsothermReport(CCoordSubset* owner);
  ~CChemiIsothermReport() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(static_cast<unsigned>(IDS_CLASS)); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetOutputCount() override;
  uint16_t GetEditorCount() override { return 1; }
  bool UsesAllDataSets() override { return plotOptions.overlay && showGraph; }
  bool DoPlotReport(CChemStatReportGen& gen) override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  // Hours and minutes of a time in minutes ("62:05" for 3725).
  static CStr FormatMinutes(int minutes);
  // Sets the titles and units of the isotherm axes.
  static void SetIsothermAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool freeSpaceMissing);
  bool HasFailed() const { return failed_ != 0; }

  // The two isotherm graphs of the interactive editor: built with empty
  // curves (per data set the first and the repeat isotherm, in that
  // order) on a linear or logarithmic pressure axis, then refilled from
  // the data sets after every change.
  void BuildIsothermGraph(CReportGraphData& graph, const CChemStatReportGen& gen, bool linear);
  void RefreshIsothermGraph(CReportGraphData& graph, const CChemStatReportGen& gen);

  CPlotOptions<DPressureAbs, DVolumeAds> plotOptions;
  uint16_t pressureAxisLinear = 1;
  uint16_t showTable = 1;
  uint16_t showGraph = 1;
  uint16_t showFirst = 1;
  uint16_t showRepeat = 1;

 private:
  struct SPoints {
    bool hasFirst = false;
    std::vector<CQdPoint> first, repeat;
  };
  enum EOutput : int { kMessages, kTable, kGraph, kNone };
  EOutput OutputOf(uint16_t output) const;
  CReportDataItemBase* BuildTable(CReportPageData& page, CChemStatReportGen& gen, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraph(CReportPageData& page, CChemStatReportGen& gen, CReportDataItemBase* after);

  uint8_t failed_ = 0;
  std::array<std::unique_ptr<SPoints>, kMaxDataSets> points_;
};
