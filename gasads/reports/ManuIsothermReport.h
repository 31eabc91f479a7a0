// CManuIsothermReport: the manufacturing isotherm report (report-list id
// 111, record type 322). It draws each data set's isotherm on up to four
// graph pages against acceptance bands that the instrument model's options
// (1054-1058) select. The adsorption branch runs against p/p0 and the
// desorption branch is mirrored to its right (x = 2.000001 - p/p0), so one
// isotherm reads from 0 to about 2. The second graph shows the quantity
// normalised to one atmosphere (V x 760 / P in mmHg) against a reference
// value. No tables, no results.
//
// Record body (version 2): four u16 graph selections, u16 overlays flag,
// f64 reference value. Version 1 starts with the old title block.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QdPoint.h"
#include "core/Str.h"
#include "reports/framework/ReportType.h"

class CSubsetOptions;

class CManuIsothermReport : public CReportType {
 public:
  enum EManufactIso : int { eGraph1 = 0, eGraph2, eGraph3, eGraph4, eGraphCount };
  enum : EFMDataID { kTypeId = 322 };
  enum : ReportID { kListId = 111 };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kMaxLines = 8;
  static constexpr int kMaxLinePoints = 5;
  static constexpr double kNone = 1.7976931348623157e308;
  static constexpr double kDesorptionMirror = 2.000001;
  enum : unsigned {
    IDS_NAME = 6495, IDS_LIST_NAME = 6481, IDS_MESSAGES_PAGE = 6494, IDS_SUBTITLE = 6496, IDS_ADS_CURVE = 6491,
    IDS_DES_CURVE = 6492, IDS_AXIS_X = 5500, IDS_AXIS_Y = 5502, IDS_NO_POINTS = 6486, IDS_SAMPLE_FAILED = 6487,
    IDS_OVERLAYS = 5415, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_COMPUTED = 5420,
    IDS_LOWER = 6450, IDS_UPPER = 6451, IDS_REFERENCE_BAND = 6493, IDS_BAND_1 = 6497, IDS_BAND_2 = 6498,
    IDS_BAND_3 = 6499,
  };
  enum : int { kOptA = 1054, kOptB = 1055, kOptC = 1056, kOptD = 1057, kOptE = 1058 };
  enum : uint32_t { kOptionsDialog = 5172 };

  struct SLine {
    uint16_t count = 0;
    std::array<CQdPoint, kMaxLinePoints> points;
    uint32_t colour = 0xFF0000;
    CStr label;
  };
  struct SGraph {
    unsigned titleId = 0;
    CStr subtitle;
    uint16_t number = 0;
    uint8_t scaled = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    uint16_t lineCount = 0;
    std::array<SLine, kMaxLines> lines;
  };
  struct SDataSet {
    uint16_t adsorptionCount = 0;
    uint16_t hasPoints = 0;
    std::vector<CQdPoint> relative;
    std::vector<CQdPoint> absolute;
  };

  CManuIsothermReport(const CFileSpec& file, EHrxState state);
  explicit CManuIsothermReport(CCoordSubset* owner);
  ~CManuIsothermReport() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"ManuIsotherm"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return true; }
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // A band polyline of up to five points; kNone ends the list. False when
  // the graph has its eight lines already.
  bool AddLine(SGraph& graph, std::initializer_list<CQdPoint> points);
  // The bands of the model whose options are given.
  void SetupBands(const CSubsetOptions& options);
  // The graph of page k (after the messages page).
  int GraphOfPage(uint16_t k) const;

  const SGraph& GetGraph(int g) const { return graphs_[static_cast<size_t>(g)]; }
  const SDataSet* GetDataSet(unsigned i) const { return i < sets_.size() ? sets_[i].get() : nullptr; }
  bool HasNoData() const { return noData_ != 0; }
  bool IsDataSetEmpty(unsigned i) const { return i < setNoData_.size() && setNoData_[i] != 0; }

  std::array<uint16_t, eGraphCount> selection{0, 0, 1, 0};
  uint16_t overlays = 1;
  double referenceValue = 400.0;

 private:
  void Init();

  std::array<SGraph, eGraphCount> graphs_;
  uint8_t noData_ = 0;
  std::array<uint8_t, kMaxDataSets> setNoData_{};
  std::array<std::unique_ptr<SDataSet>, kMaxDataSets> sets_;
};
