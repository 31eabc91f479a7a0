// The interactive editor of the pore-structure report, a view of the
// sample's window: the intrusion curve with the threshold pressure marked,
// the permeability and tortuosity results, and the material data that the
// calculation uses (BET area, densities, formation factor), edited in the
// sample's material record directly and computed again at every change.
// OK keeps the changes and marks the sample modified; Cancel puts the
// material record and the report's options back as they were when the
// editor opened or OK was last pressed.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CDataContainerSnapshot;
class CJaxtilMaterialProp;
class CPoreStructureReport;

class CPoreStructureInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int {
    IDD = 19112, IDC_AREA_BET = 3170, IDC_AREA_PRIMARY = 3171, IDC_PRIMARY_AREA = 3172, IDC_BET = 146,
    IDC_BET_UNIT = 148, IDC_PERM_CONSTANT = 3008, IDC_SHAPE_EXP = 3009, IDC_USE_DENSITIES = 139, IDC_BULK = 140,
    IDC_BULK_LABEL = 141, IDC_BULK_UNIT = 142, IDC_SKELETAL = 143, IDC_SKELETAL_LABEL = 144, IDC_SKELETAL_UNIT = 145,
    IDC_USE_FACTOR = 149, IDC_FACTOR = 150, IDC_OK = 1230, IDC_CANCEL = 1231,
  };
  enum : int { kResultPane = 0, kPagePane = 2 };

  CPoreStructureInteractiveEditor(CJaxtilSample& sample, CPoreStructureReport& report, CContainer* frame);
  ~CPoreStructureInteractiveEditor() override;

  // Prepared data again, the report computed on it and every view redrawn.
  void Recalculate();
  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;

  void Accept();
  void Cancel();

 private:
  void OnChanged();
  void ShowPrimaryArea();
  void TakeSnapshot();

  CJaxtilSample& sample_;
  CPoreStructureReport& report_;
  CJaxtilMaterialProp* material_ = nullptr;
  // The records as OK or Cancel last left them.
  std::unique_ptr<CDataContainerSnapshot> kept_;
  short area_ = 1;
  bool building_ = true;
};
