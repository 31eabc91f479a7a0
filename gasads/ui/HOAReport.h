// CHOAReport: the isosteric heat of adsorption of a notebook (report-list id
// 115, record type 342). From isotherms of one adsorptive measured at
// several bath temperatures it forms, for each chosen loading, an isostere:
// the pressure at which each isotherm not excluded for that loading reaches
// it, paired with the isotherm's temperature, fitted as ln p against 1/T.
// The heat is -R times the slope (R = 0.00831441 kJ/(mol K)). Outputs: the
// isostere table, the isosteres graph and the heat curve.
//
// Record (version 1): u16 show table, u16 show isosteres, u16 show heat
// curve, the isotherm set record, u16 count, then each CIsostereConfig
// record (version 1: f64 loading, u16 count, 16-byte GUIDs of the isotherms
// it leaves out).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gasads/IsothermSet.h"
#include "models/ActiveSurfaceCalc.h"
#include "reports/crosssample/NotebookReport.h"

struct SHOAFileData;
class CReportGraphData;

namespace NHOA {

class CIsostereConfig : public CDataContainer {
 public:
  explicit CIsostereConfig(double loading = 0) : loading_(loading) {}
  void Reset() override {
    loading_ = 0;
    excluded_.clear();
  }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  double GetLoading() const { return loading_; }
  void SetLoading(double v) { loading_ = v; }
  const std::vector<NGasNotebook::Guid>& GetExcluded() const { return excluded_; }
  bool IsExcluded(const NGasNotebook::Guid& g) const;
  void Exclude(const NGasNotebook::Guid& g);
  // The isostere of this loading over the isotherms it does not leave out.
  std::shared_ptr<CIsostereCalc> CreateIsostere(const NGasNotebook::CIsothermSet::Isotherms& isotherms) const;

 private:
  double loading_;
  std::vector<NGasNotebook::Guid> excluded_;
};

// The axes of the heat-of-adsorption graphs (ids 1 bottom, 2 left): the
// heat curve (loading against heat, both from 0), the isosteres (ln p
// against 1/T, both automatic) and the Henry plot (loading from 0 against
// n/p on a logarithmic scale).
void SetUpHeatCurveAxes(CReportGraphData& graph);
// The isostere axis's title: ln p in the user's pressure unit now.
CStr IsostereYTitle();
void SetUpIsostereAxes(CReportGraphData& graph);
void SetUpHenryPlotAxes(CReportGraphData& graph);

}  // namespace NHOA

class CHOAReport : public CNotebookReport {
 public:
  enum : EFMDataID { kTypeId = 342 };
  enum : uint16_t { kReportListId = 115 };
  enum : uint32_t { kOptionsDialogId = 5262 };
  enum : unsigned {
    IDS_NAME = 7159, IDS_TABLE = 7160, IDS_COL_LOADING = 7161, IDS_COL_SLOPE = 7162, IDS_COL_INTERCEPT = 7163,
    IDS_COL_HEAT = 7164, IDS_COL_HEAT_ERROR = 7165, IDS_ISOSTERES_TITLE = 7179, IDS_ISOSTERES = 7180,
    IDS_HEAT_CURVE = 7183, IDS_TOO_FEW_ISOTHERMS = 7192, IDS_NO_ISOSTERE = 7193, IDS_AXIS_INVERSE_T = 7181,
    IDS_AXIS_LN_P = 7182, IDS_AXIS_HEAT = 7190, IDS_HEAT_CURVE_TITLE = 7191, IDS_AXIS_LOADING = 6279,
    IDS_AXIS_HENRY = 8841,
    IDS_ONE_TEMPERATURE = 26605, IDS_ISOTHERMS_TABLE = 26606, IDS_COL_ISOTHERM = 26607, IDS_COL_TEMPERATURE = 26608,
    IDS_NO_ISOSTERE_AT = 26609,
  };
  static constexpr double kGasConstant = 0.00831441;  // kJ/(mol K)
  static constexpr double kDefaultLoading = 0.0001;
  static constexpr size_t kMaxLoadings = 1000;

  explicit CHOAReport(CCoordSubset* owner);
  CHOAReport(const CFileSpec& path, EHrxState mode);
  ~CHOAReport() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CHOAReport"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialogId; }
  uint16_t GetReportListId() const override { return kReportListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CHOAReport(owner); }

  // The report's editor in the notebook's document window (made by the
  // editor's own unit); 0 when it cannot be made.
  int EditWithDialogs(plat::Window* parent) override;

  bool Prepare() override { return Calculate(); }
  void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) override {
    BuildOutput(index, page, anchor);
  }
  CStr& GetPageTitle(CStr& out, int index) override { return out = GetOutputName(index); }
  int GetPageCount() override { return 3; }
  bool IsPageSelected(int index) override { return IsOutputSelected(index); }

  bool Calculate();
  CReportDataItemBase* BuildOutput(int kind, CReportPageData& page, CReportDataItemBase* after);
  CStr GetOutputName(int kind) const;
  bool IsOutputSelected(int kind) const { return kind >= 0 && kind < 3 && show_[static_cast<size_t>(kind)] != 0; }
  void SelectOutput(int kind, bool on) {
    if (kind >= 0 && kind < 3) show_[static_cast<size_t>(kind)] = on ? 1 : 0;
  }
  // The output choice k (0 to 2) for editors that bind to it.
  uint16_t& OutputFlag(int kind) { return show_[static_cast<size_t>(std::clamp(kind, 0, 2))]; }
  void ResetResults();
  // Fills the report from a state file's contents; the sample files that
  // could not be added are named in `errors` (one line each).
  virtual void ImportHOAFile(const SHOAFileData& contents, CStr* errors = nullptr);
  void BuildIsosteresGraph(CReportGraphData& graph, bool setUp, bool onlyFitted = false);
  void BuildHeatCurveGraph(CReportGraphData& graph, bool setUp);

  void ComputeIsosteres(std::vector<std::shared_ptr<CIsostereCalc>>& out,
                        const NGasNotebook::CIsothermSet::Isotherms& isotherms) const;
  // One configuration per loading, without exclusions (at most 1000).
  void SetIsostereLoadings(const std::vector<double>& loadings);
  void SpaceIsostereLoadings(double start, double end, uint16_t count);
  // The loadings every isotherm of the set reaches (from the largest first
  // amount to the smallest last one); false when they share none.
  bool GetSharedLoadingRange(double& low, double& high) const;
  // When no loading lies in that shared range (the default grid of a new
  // notebook lies below any data), count loadings spaced over it, ends
  // inset by a tenth; true when the grid was replaced.
  bool SpaceLoadingsOverSharedRange(uint16_t count);

  NGasNotebook::CIsothermSet& GetIsothermSet() { return *set_; }
  std::vector<NHOA::CIsostereConfig>& GetConfigs() { return configs_; }
  const std::vector<std::shared_ptr<CIsostereCalc>>& GetIsosteres() const { return isosteres_; }
  // The table of the isosteres, one row a loading (a loading without an
  // isostere says why), under the given title.
  CReportDataItemBase* AddIsostereTable(const std::vector<std::shared_ptr<CIsostereCalc>>& isosteres,
                                        const CStr& title, CReportPageData& page, CReportDataItemBase* after) const;
  // The isotherms the heats come from, each with its bath temperature.
  CReportDataItemBase* AddIsothermTable(CReportPageData& page, CReportDataItemBase* after) const;

 protected:
  // For the reports of other families, whose sets take their own isotherms.
  CHOAReport(CCoordSubset* owner, std::unique_ptr<NGasNotebook::CIsothermSet> set);
  CHOAReport(const CFileSpec& path, EHrxState mode, std::unique_ptr<NGasNotebook::CIsothermSet> set);
  std::vector<std::shared_ptr<CIsostereCalc>>& MutableIsosteres() { return isosteres_; }

 private:
  std::vector<std::shared_ptr<CIsostereCalc>> isosteres_;
  std::unique_ptr<NGasNotebook::CIsothermSet> set_;
  std::vector<NHOA::CIsostereConfig> configs_;
  std::array<uint16_t, 3> show_{1, 1, 1};
};

// Registers the two heat-of-adsorption kinds (this report, 115, and the
// virial one, 126) among the notebook kinds, their prototypes made for the
// program's prototype notebook file.
bool RegisterHOANotebookKind(const CFileSpec& prototypeFile);
bool RegisterHOAVTTENotebookKind(const CFileSpec& prototypeFile);
