// CSPCGraphSet: the SPC report type that draws up to three graphs of SPC
// variables over the records of an SPC document, in one of two kinds:
// - control chart: each y variable against the position or date of the
//   records, with mean, sigma and coefficient of variation, an optional
//   centre line and optional control limits (CSPCControlData per graph);
// - regression: each y variable against the x variable, with the
//   least-squares line, slope, intercept, r and N.
// A document holds twelve of them (type ids 583 to 594, report-list ids
// 3001 to 3012) beside its tabular report.
//
// Record (version 1, little-endian): u16 calculation type, u16 sort, u16 x
// variable, x-axis options record, 3 x u16 y variables, 3 y-axis options
// records, 3 control-data records.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCReport.h"

class CReportGraphData;
class CReportGraphAxis;

enum : unsigned {
  IDS_SPC_CONTROL_DATA_TITLE = 2285,
  IDS_SPC_CONTROL_GRAPH_TITLE = 2299,
  IDS_SPC_X_TIME_ORDER = 2300,
  IDS_SPC_X_FILE_ORDER = 2301,
  IDS_SPC_MEAN = 2302,
  IDS_SPC_SIGMA = 2303,
  IDS_SPC_CV = 2304,
  IDS_SPC_CONTROL_N = 2306,
  IDS_SPC_CONTROL_KEY = 2307,
  IDS_SPC_CONTROL_TABLE = 2308,
  IDS_SPC_REGRESSION_TITLE = 2310,
  IDS_SPC_SLOPE = 2311,
  IDS_SPC_INTERCEPT = 2312,
  IDS_SPC_CORRELATION = 2313,
  IDS_SPC_REGRESSION_N = 2314,
  IDS_SPC_X_YEAR = 2318,
  IDS_SPC_X_MINUTES = 2319,
  IDS_SPC_X_DAYS = 2320,
  IDS_SPC_NO_GRAPH_VARIABLE = 2324,
  IDS_SPC_REGRESSION_KEY = 2591,
  IDS_SPC_VARIABLE_NOT_IN_LIST = 3725,
  IDS_SPC_NOTHING_TO_DRAW = 3726,
};

class CSPCGraphSet : public CSPCReport {
 public:
  enum ECalcType : uint16_t { kRegression = 0, kControlChart = 1 };
  static constexpr uint16_t kFirstTypeId = 583;
  static constexpr uint16_t kLastTypeId = 594;
  static constexpr uint16_t kFirstListId = 3001;
  static constexpr uint32_t kTemplateId = 1140;
  static constexpr int kGraphs = 3;

  CSPCGraphSet(const CFileSpec& path, EHrxState mode, uint16_t typeId);
  CSPCGraphSet(CCoordSubset* owner, uint16_t typeId);
  ~CSPCGraphSet() override;

  // Report type.
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(typeId_); }
  CStr GetClassName() const override { return CStr(u"CSPCGraphSet"); }
  CStr GetDisplayName() const override;
  uint32_t GetOptionsTemplateId() const override { return kTemplateId; }
  uint16_t GetReportListId() const override;
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CSPCGraphSet(owner, typeId_); }
  // Measures template 1140 and opens the installed editor in parent; 0 when
  // the template cannot be measured.
  int EditWithDialogs(plat::Window* parent) override;
  using EditorFactory = std::function<void(CSPCGraphSet& set, plat::Window* parent)>;
  static void SetEditorFactory(EditorFactory f);
  // 1 to 12 for the twelve type ids, 0 otherwise.
  uint16_t GetIndex() const;

  // Record.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Pages.
  void BuildInstance(uint16_t index, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) override;

  // Comparisons the document uses to number equal graph sets.
  bool IsSameAs(const CSPCGraphSet* other) const;
  bool AllVariablesPresent() const;
  void ClearMissingVariables();
  bool HasNoGraphVariable() const;
  void SetDuplicateNumber(unsigned n) { duplicate_ = n; }
  unsigned GetDuplicateNumber() const { return duplicate_; }

  // Settings of the older single-file SPC form: the control flag picks the
  // kind; a control chart takes the sort and the three control data, a
  // regression the x variable; both take the three y variables.
  struct SLegacySettings {
    uint16_t sort = NSPC::kSortFile;
    uint16_t xVariable = 0;
    std::array<uint16_t, kGraphs> yVariables{};
    std::array<CSPCControlData, kGraphs> control{};
  };
  void ApplyLegacySettings(uint16_t controlFlag, const SLegacySettings& settings);

  // Settings.
  uint16_t GetCalcType() const { return calcType_; }
  void SetCalcType(uint16_t t) { calcType_ = t; }
  uint16_t GetSort() const { return sort_; }
  void SetSort(uint16_t s) { sort_ = s; }
  uint16_t GetXVariable() const { return xVariable_; }
  void SetXVariable(uint16_t id) { xVariable_ = id; }
  uint16_t GetYVariable(int graph) const { return yVariables_[graph]; }
  void SetYVariable(int graph, uint16_t id) { yVariables_[graph] = id; }
  CGraphAxisOptions& GetXAxis() { return xAxis_; }
  CGraphAxisOptions& GetYAxis(int graph) { return yAxes_[graph]; }
  CSPCControlData& GetControlData(int graph) { return control_[graph]; }
  uint16_t& CalcTypeRef() { return calcType_; }
  uint16_t& SortRef() { return sort_; }
  uint16_t& XVariableRef() { return xVariable_; }
  uint16_t& YVariableRef(int graph) { return yVariables_[graph]; }

  // The x-axis title of a sort.
  static CStr SortAxisTitle(uint16_t sort);

 private:
  struct SDrawable {
    int graph;
    const CBaseSPCVariable* variable;
  };
  std::vector<SDrawable> CheckGraphVariables();
  void BuildControlChart(CSPCAllData& data, CReportPageData& page, const std::vector<SDrawable>& graphs);
  void BuildRegression(CSPCAllData& data, CReportPageData& page, const std::vector<SDrawable>& graphs);
  static void ScaleAxis(CReportGraphAxis* axis, const CGraphAxisOptions& options);

  uint16_t typeId_;
  uint16_t calcType_ = kRegression;
  uint16_t sort_ = NSPC::kSortFile;
  uint16_t xVariable_ = 0;
  CGraphAxisOptions xAxis_;
  std::array<uint16_t, kGraphs> yVariables_{};
  std::array<CGraphAxisOptions, kGraphs> yAxes_;
  std::array<CSPCControlData, kGraphs> control_;
  unsigned duplicate_ = 0;
};
