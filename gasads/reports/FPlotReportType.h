// CFPlotReportType: the f-plot of a gas-adsorption sample against a stored
// reference isotherm (report-list id 117, record type 327). For every
// adsorption point inside the reference's relative-pressure span it shows
// f = V(sample) / V(reference, interpolated at the same p/p0), as a table and
// as a graph, with the overlays' own f-plots. The reference points live in
// the settings, so a run needs no access to the reference file.
//
// Record body (version 4): u16 n and n CQdPoint records (the reference), the
// reference file record, the reference text, u16 tabular, u16 plot, the
// plot settings record, the pressure-range record. Versions 1-3 start with
// the old title block; version 1 has no reference text (the file's path is
// taken); versions 1-2 store the range as two f64 relative pressures.
//
// The span of the reference runs from its smallest to its largest x, and a
// computation that fails leaves no interpolated values of an earlier data
// set behind.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/FileSpec.h"
#include "core/QdPoint.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportGraphCurve;

class CFPlotReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 327 };
  enum : ReportID { kListId = 117 };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kMaxOverlayNotes = 25;
  enum : unsigned {
    IDS_NAME = 7322, IDS_PAGE_PREFIX = 7321, IDS_TABLE_TITLE = 7323, IDS_GRAPH_TITLE = 7324, IDS_AXIS_X = 7325,
    IDS_AXIS_Y = 7326, IDS_COL_PRESSURE = 7330, IDS_COL_SAMPLE = 7331, IDS_COL_REFERENCE = 7340, IDS_COL_F = 7341,
    IDS_OUTSIDE_REFERENCE = 7344, IDS_NO_REFERENCE_POINTS = 7345, IDS_NO_REFERENCE = 7346, IDS_NO_POINTS = 7347,
    IDS_REFERENCE_LABEL = 7348, IDS_CURVE = 7349,
    IDS_MSG_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_GRAPH_PAGE = 3072,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_COMPUTED = 5420,
    IDS_OPT_OVERLAYS = 6380, IDS_OPT_AUTO_X = 6376, IDS_OPT_X_RANGE = 6381, IDS_OPT_AUTO_Y = 6377,
    IDS_OPT_Y_RANGE = 6382,
  };
  enum : uint32_t { kOptionsDialog = 5277 };

  CFPlotReportType(const CFileSpec& file, EHrxState state);
  explicit CFPlotReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  // The sample's points in the f-plot are the ones the user chose.
  bool UsesReportPressures() const override { return true; }
  CStr GetClassName() const override { return CStr(u"FPlotReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The f-plot of one data set against the reference: 0 or a message id.
  unsigned Compute(const GAD& data, const std::vector<CQdPoint>& reference);
  CReportGraphCurve* AddFPlotCurve(CReportGraphData& graph, unsigned n, int xAxis, int yAxis) const;
  // Takes the adsorption branch of a data set as the reference.
  void SetReference(const GAD& data, const CFileSpec& file);

  const std::vector<CQdPoint>& GetSamplePoints() const { return sample_; }
  const std::vector<CQdPoint>& GetInterpolated() const { return interpolated_; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }

  uint16_t tabular = 1;
  uint16_t plot = 1;
  CPlotData plotSettings;
  CFileSpec referenceFile;
  CStr referenceText;
  std::vector<CQdPoint> reference;

 private:
  void Init();
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* BuildGraphPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last);

  std::vector<CQdPoint> sample_;
  std::vector<CQdPoint> interpolated_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t failedAny_ = 0;
  CStr lastSampleNote_;
  std::array<CStr, kMaxOverlayNotes> overlayNotes_;
  CStr lastSuccessNote_;
};
