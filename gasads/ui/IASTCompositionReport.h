// CIASTCompositionReport: the notebook report that predicts how a binary
// gas mixture adsorbs from the pure-gas isotherm sets of its two components.
// One isotherm model is fitted per component, the two models and the total
// pressure go to CIASTCalculation, and the result is shown as a page of
// tables and five graphs.
//
// Stored body (record version 2, u16 each, little-endian): flags of outputs
// 0, 1, 2, 3, 4, 5 (outputs 1 and 4 only from version 2 on; a version-1
// body reads them as not selected), component 1 and 2 model, component 1
// and 2 isotherm sets as nested records, component 1 and 2 virial orders
// (temperature-dependent, then temperature-independent). Total pressure and
// mixture temperature are not stored.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/PressureQuantities.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/IsothermSet.h"
#include "models/IASTCalculation.h"
#include "reports/crosssample/NotebookReport.h"

class CReportGraphData;

class CIASTCompositionReport : public CNotebookReport {
 public:
  enum EIsothermModel : uint16_t {
    kVirial = 0,
    kSips = 1,
    kLangmuir = 2,
    kDualSiteLangmuir = 3,
    kToth = 4,
    kRedlichPeterson = 5,
  };
  enum : unsigned {
    kTypeId = 344,
    kReportListId = 127,
    kOptionsDialogId = 5266,
    kOutputCount = 6,
    kPointCount = 100,
    IDS_NAME = 6271,
    IDS_OUTPUT_TABLES = 6272,
    IDS_COMPOSITION_TITLE = 6273,
    IDS_OUTPUT_COMPOSITION = 6274,
    IDS_AXIS_ADSORBED_FRACTION = 6275,
    IDS_AXIS_GAS_FRACTION = 6276,
    IDS_AMOUNTS_TITLE = 6277,
    IDS_OUTPUT_AMOUNTS = 6278,
    IDS_SPREADING_TITLE = 6281,
    IDS_OUTPUT_SPREADING = 6282,
    IDS_AXIS_SPREADING = 6283,
    IDS_COMPONENT_1 = 6284,
    IDS_COMPONENT_2 = 6285,
    IDS_EMPTY_SET = 6470,          // %d the component
    IDS_FEW_POINTS = 6471,         // %d
    IDS_FEW_POINTS_IN_RANGE = 6472,  // %d
    IDS_NO_MODEL = 6473,           // %d
    IDS_FIT_NOT_CONVERGED = 6474,  // %d
    IDS_LAST_SPREADING = 6477,
    IDS_FIRST_SPREADING = 6478,
    IDS_SPREADING_RANGE = 6479,
    IDS_VIRIAL_FEW_ISOTHERMS = 6475,  // %d
    IDS_VIRIAL_FEW_POINTS = 6476,     // %d
    IDS_NO_MIXTURE = 8904,
    IDS_OUTPUT_SELECTIVITY = 8910,
    IDS_SELECTIVITY_TITLE = 8911,
    IDS_AXIS_SELECTIVITY = 8912,
    IDS_OUTPUT_ISOTHERMS = 8913,
    IDS_MIXTURE_TABLE = 26610,
    IDS_COL_GAS_FRACTION = 26611,
    IDS_COL_ADSORBED_FRACTION = 26612,
    IDS_COL_AMOUNT_1 = 26613,
    IDS_COL_AMOUNT_2 = 26614,
    IDS_COL_TOTAL = 26615,
    IDS_COL_SELECTIVITY = 26616,
    IDS_COL_SPREADING = 26617,
  };

  explicit CIASTCompositionReport(CCoordSubset* owner);
  CIASTCompositionReport(const CFileSpec& path, EHrxState mode);
  ~CIASTCompositionReport() override;

  // Record identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CIASTCompositionReport"); }
  CStr GetDisplayName() const override { return CStr(IDS_NAME); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialogId; }
  uint16_t GetReportListId() const override { return kReportListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CIASTCompositionReport(owner); }

  // Creates the report's editor (CIASTCompositionReportEditor) in a
  // document window; 1 when it was made.
  int EditWithDialogs(plat::Window* parent) override;

  // The notebook report operations.
  bool Prepare() override { return Calculate(); }
  void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) override {
    BuildOutput(index, page, anchor);
  }
  CStr& GetPageTitle(CStr& out, int index) override { return out = GetOutputName(index); }
  int GetPageCount() override { return kOutputCount; }
  bool IsPageSelected(int index) override { return IsOutputSelected(index); }

  // Fits the models, runs the mixture calculation and collects the
  // messages. False when an isotherm set is missing or both are empty.
  bool Calculate();
  CReportDataItemBase* BuildOutput(int index, CReportPageData& page, CReportDataItemBase* anchor);
  // The table of the numbers the mixture graphs show.
  CReportDataItemBase* AddMixtureTable(CReportPageData& page, CReportDataItemBase* after) const;
  CStr GetOutputName(int index) const;
  bool IsOutputSelected(int index) const;
  void SelectOutput(int index, bool on);

  // The graph builders of outputs 1 to 5; setUp also makes titles and axes.
  void BuildIsothermGraph(CReportGraphData& graph, bool setUp);
  void BuildAmountsGraph(CReportGraphData& graph, bool setUp);
  void BuildCompositionGraph(CReportGraphData& graph, bool setUp);
  void BuildSelectivityGraph(CReportGraphData& graph, bool setUp);
  void BuildSpreadingPressureGraph(CReportGraphData& graph, bool setUp);
  void BuildGraph(int output, CReportGraphData& graph, bool setUp);

  static CStr GetModelName(uint16_t model);

  const std::shared_ptr<CIASTCalculation>& GetCalculation() const { return calculation_; }
  DPressureAbsFull& TotalPressure() { return totalPressure_; }
  DBathTemp& Temperature() { return temperature_; }
  // component 0 or 1.
  NGasNotebook::CIsothermSet* GetIsothermSet(int component) const { return sets_[component & 1].get(); }
  uint16_t GetModel(int component) const { return models_[component & 1]; }
  void SetModel(int component, uint16_t model) { models_[component & 1] = model; }
  // The temperature-dependent (0) or temperature-independent (1) order.
  uint16_t GetVirialOrder(int component, int which) const { return orders_[component & 1][which & 1]; }
  void SetVirialOrder(int component, int which, uint16_t v) { orders_[component & 1][which & 1] = v; }
  uint16_t* VirialOrders(int component) { return orders_[component & 1].data(); }
  // The stored flag of an output, for the editor's check boxes.
  uint16_t& OutputFlag(int index) { return outputs_[index < 0 || index >= static_cast<int>(kOutputCount) ? 0 : index]; }

 private:
  void SetDefaults();
  void FitComponent(int c);
  void AddComponentMessage(unsigned id, int c);

  std::shared_ptr<CIASTCalculation> calculation_;
  DPressureAbsFull totalPressure_;
  DBathTemp temperature_;
  std::array<std::unique_ptr<NGasNotebook::CIsothermSet>, 2> sets_;
  std::array<uint16_t, 2> models_{kLangmuir, kLangmuir};
  std::array<std::array<uint16_t, 2>, 2> orders_{{{1, 0}, {1, 0}}};
  // By output number.
  std::array<uint16_t, kOutputCount> outputs_{1, 1, 1, 1, 1, 1};
};

// Registers the report among the notebook kinds at start-up, its prototype
// made for the program's prototype notebook file.
bool RegisterIASTNotebookKind(const CFileSpec& prototypeFile);
