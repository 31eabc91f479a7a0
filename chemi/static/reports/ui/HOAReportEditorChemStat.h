// CHOAReportEditorChemStat: the interactive editor of the heat-of-adsorption
// report of notebooks that may hold static-chemisorption samples: the
// base editor's isotherm set, loadings and graphs on template 13085, with
// two more boxes that choose whether the first-analysis (132) and the
// repeat-analysis (133) isotherms are computed and shown. Its isostere and
// heat graphs draw both lists, each in its own series.
#pragma once
#include "gasads/ui/HOAReportEditor.h"

class CHOAReportChemStat;

class CHOAReportEditorChemStat : public CHOAReportEditor {
 public:
  enum : int { IDD_EDITOR_CHEMSTAT = 13085, IDC_SHOW_FIRST = 132, IDC_SHOW_REPEAT = 133 };

  CHOAReportEditorChemStat(CHOAReportChemStat* report, CContainer* frame, ISettingsAccess* settings = nullptr);

  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;

 private:
  CHOAReportChemStat* chem_;
};
