// The interactive part of the Langmuir report: the family's isotherm range
// window (the points and the first range), and beside it the Langmuir plot,
// whose dragged range is the report's fit range (its second range). In the
// dissociative form the plot's x axis is the square root of the pressure,
// so a dragged range is squared back into pressures. The results of the
// current fits follow below.
#pragma once
#include <memory>

#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

class CChemiLangmuirReportType;

class CChemiLangmuirInteractive : public CChemStatInteractiveReport {
 public:
  CChemiLangmuirInteractive(plat::Window* host, CChemiLangmuirReportType& report, CChemiIsothermReport* isotherm,
                            std::shared_ptr<CChemStatReportGen> data, ISettingsAccess* settings, SHooks hooks = {});
  void Start();
  // low and high on the plot's x axis in its stored unit.
  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void FillMainPage(CReportOptionsTable& table) override;
  void OnUnitSelectionChange() override;

 private:
  void SyncGraphRange();
  CChemiLangmuirReportType& langmuir_;
  std::shared_ptr<CChemStatReportGen> gen_;
};
