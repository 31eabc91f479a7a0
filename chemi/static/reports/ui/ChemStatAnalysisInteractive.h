// The interactive part of the metal-dispersion reports: the family's
// isotherm range window (the points and the first range), and beside it the
// analysis graph, whose dragged range is the report's fit range (its second
// range), with the results of the current fit below. Every change computes
// the report again.
#pragma once
#include <memory>

#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

class CChemStatAnalysisReportType;

class CChemiAnalysisInteractive : public CChemStatInteractiveReport {
 public:
  CChemiAnalysisInteractive(plat::Window* host, CChemStatAnalysisReportType& report, CChemiIsothermReport* isotherm,
                            std::shared_ptr<CChemStatReportGen> data, ISettingsAccess* settings, SHooks hooks = {});
  // Computes, builds the analysis graph with the fit range and the results.
  void Start();
  // low and high in the stored pressure unit, as the analysis graph holds them.
  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void FillMainPage(CReportOptionsTable& table) override;
  void OnUnitSelectionChange() override;

 private:
  void ShowFitRange();
  CChemStatAnalysisReportType& analysis_;
  std::shared_ptr<CChemStatReportGen> gen_;
};
