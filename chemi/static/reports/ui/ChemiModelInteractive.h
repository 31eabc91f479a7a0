// The interactive part of the Freundlich and Temkin reports: the family's
// isotherm range window (the points and the first range), and beside it
// the model's own plot, whose dragged range is the report's fit range (its
// second range). The plot's x axis is log10 p (Freundlich) or ln p
// (Temkin), so a dragged range is taken back to pressures by 10^x or e^x;
// a range end at p <= 0 is shown at 1e-9 on that axis. The results of the
// current fits follow below.
#pragma once
#include <memory>

#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

class CChemiModelReportType;

class CChemiModelInteractive : public CChemStatInteractiveReport {
 public:
  CChemiModelInteractive(plat::Window* host, CChemiModelReportType& report, CChemiIsothermReport* isotherm,
                         std::shared_ptr<CChemStatReportGen> data, ISettingsAccess* settings, SHooks hooks = {});
  void Start();
  // The report computed again with its current choices, and shown.
  void Recalculate();
  // low and high on the plot's x axis (a logarithm of the stored pressure).
  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void FillMainPage(CReportOptionsTable& table) override;
  void OnUnitSelectionChange() override;

 private:
  double ToAxis(double pressure) const;
  double FromAxis(double x) const;
  void SyncGraphRange();
  CChemiModelReportType& model_;
  std::shared_ptr<CChemStatReportGen> gen_;
  bool natural_;
};

// The Freundlich and Temkin reports' interactive editors, as views of a
// sample's window.
void InstallChemiModelInteractiveEditors();
