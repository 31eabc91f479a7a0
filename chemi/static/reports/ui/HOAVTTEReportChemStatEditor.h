// CHOAVTTEReportChemStatEditor: the interactive editor of the virial heat
// report of notebooks that may hold static-chemisorption samples: the base
// editor on template 13086 with two more boxes, first-analysis (132) and
// repeat-analysis (133) isotherms fitted and shown. Its heat graph shows a
// curve per list, its isotherm graph the isotherms of both passes.
#pragma once
#include "gasads/ui/HOAVTTEReportEditor.h"

class CHOAVTTEReportChemStat;

class CHOAVTTEReportChemStatEditor : public CHOAVTTEReportEditor {
 public:
  enum : int { IDD_EDITOR_CHEMSTAT = 13086, IDC_SHOW_FIRST = 132, IDC_SHOW_REPEAT = 133 };

  CHOAVTTEReportChemStatEditor(CHOAVTTEReportChemStat* report, CContainer* frame, ISettingsAccess* settings = nullptr);

  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;

 private:
  CHOAVTTEReportChemStat* chem_;
};
