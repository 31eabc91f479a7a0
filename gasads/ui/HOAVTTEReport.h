// CHOAVTTEReport: the virial heat of adsorption of a notebook (report-list id
// 126, record type 343). One virial equation is fitted to all isotherms of
// the set at once,
//   ln(p/n) = (1/T)(a0 + a1 n + ... + am n^m) + (b0 + b1 n + ... + bk n^k),
// over the points whose loading lies in the chosen range; the isosteric heat
// is -R (a0 + ... + am n^m) over a grid of 101 loadings of that range, and
// each isotherm's Henry constant is exp(-a0/T - b0).
//
// Record (version 1): u16 show table, u16 show heat curve, u16 show Henry
// plot, f64 range start, f64 range end, u16 m, u16 k, the isotherm set. The
// two isotherm-graph choices are not stored.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gasads/IsothermSet.h"
#include "reports/crosssample/NotebookReport.h"

class CReportGraphData;

class CHOAVTTEReport : public CNotebookReport {
 public:
  enum : EFMDataID { kTypeId = 343 };
  enum : uint16_t { kReportListId = 126 };
  enum : uint32_t { kOptionsDialogId = 5265 };
  enum : unsigned {
    IDS_LIST_NAME = 7159, IDS_NAME = 8835, IDS_OUT_TABLE = 8836, IDS_OUT_LINEAR = 8837, IDS_OUT_LOG = 8838,
    IDS_OUT_HEAT = 8839, IDS_OUT_HENRY = 8840, IDS_COL_NAME = 8842, IDS_COL_TEMPERATURE = 8843, IDS_HENRY = 8834,
    IDS_MODEL_TITLE = 5518, IDS_KH = 8869, IDS_EMPTY_RANGE = 8900, IDS_FIT_FAILED = 8901, IDS_TOO_FEW_ISOTHERMS = 8902, IDS_TOO_FEW_POINTS = 8903,
  };
  static constexpr int kOutputCount = 5;
  static constexpr uint16_t kMaxOrder = 5;

  explicit CHOAVTTEReport(CCoordSubset* owner);
  CHOAVTTEReport(const CFileSpec& path, EHrxState mode);
  ~CHOAVTTEReport() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CHOAVTTEReport"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialogId; }
  uint16_t GetReportListId() const override { return kReportListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CHOAVTTEReport(owner); }

  // The report's editor in the notebook's document window (made by the
  // editor's own unit); 0 when it cannot be made.
  int EditWithDialogs(plat::Window* parent) override;

  bool Prepare() override { return Calculate(); }
  void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) override {
    BuildOutput(index, page, anchor);
  }
  CStr& GetPageTitle(CStr& out, int index) override { return out = GetOutputName(index); }
  int GetPageCount() override { return kOutputCount; }
  bool IsPageSelected(int index) override { return IsOutputSelected(index); }

  bool Calculate();
  CReportDataItemBase* BuildOutput(int kind, CReportPageData& page, CReportDataItemBase* after);
  CStr GetOutputName(int kind) const;
  bool IsOutputSelected(int kind) const {
    return kind >= 0 && kind < kOutputCount && show_[static_cast<size_t>(kind)] != 0;
  }
  void SelectOutput(int kind, bool on) {
    if (kind >= 0 && kind < kOutputCount) show_[static_cast<size_t>(kind)] = on ? 1 : 0;
  }
  // Output choice k (0 to 4) for editors that bind to it.
  uint16_t& OutputFlag(int kind) { return show_[static_cast<size_t>(std::clamp(kind, 0, kOutputCount - 1))]; }
  uint16_t* OrderData() { return &m_; }
  uint16_t* OrderKData() { return &k_; }
  bool HasHeatCurve() const { return !heat_.empty(); }
  // The report's messages joined one per line.
  CStr JoinMessages() const;
  void PrepareLoadingGrid();
  void BuildHeatCurveGraph(CReportGraphData& graph, bool setUp);
  void BuildHenryPlotGraph(CReportGraphData& graph, bool setUp);

  // The fit over the isotherms' points inside the grid's loadings; the
  // heat at each grid loading into `heat`. False with the reason in `error`.
  static bool FitVirialHeat(const NGasNotebook::CIsothermSet::Isotherms& isotherms, const std::vector<double>& grid,
                            uint16_t m, uint16_t k, std::vector<std::pair<double, double>>& heat, CStr& error);

  NGasNotebook::CIsothermSet& GetIsothermSet() { return *set_; }
  void SetRange(double start, double end) {
    rangeStart_ = start;
    rangeEnd_ = end;
  }
  double GetRangeStart() const { return rangeStart_; }
  double GetRangeEnd() const { return rangeEnd_; }
  void SetOrders(uint16_t m, uint16_t k) {
    m_ = m;
    k_ = k;
  }
  uint16_t GetOrderM() const { return m_; }
  uint16_t GetOrderK() const { return k_; }
  const std::vector<std::pair<double, double>>& GetHeatCurve() const { return heat_; }
  const std::vector<double>& GetLoadingGrid() const { return grid_; }

 protected:
  // For the reports of other families, whose sets take their own isotherms.
  CHOAVTTEReport(CCoordSubset* owner, std::unique_ptr<NGasNotebook::CIsothermSet> set);
  CHOAVTTEReport(const CFileSpec& path, EHrxState mode, std::unique_ptr<NGasNotebook::CIsothermSet> set);
  std::vector<std::pair<double, double>>& MutableHeatCurve() { return heat_; }

 private:
  std::vector<std::pair<double, double>> heat_;
  std::vector<double> grid_;
  std::unique_ptr<NGasNotebook::CIsothermSet> set_;
  double rangeStart_ = 0, rangeEnd_ = 0;
  // Outputs: table, isotherms linear, isotherms logarithmic, heat curve, Henry plot.
  std::array<uint16_t, kOutputCount> show_{1, 1, 1, 1, 1};
  uint16_t m_ = 1, k_ = 0;
};
