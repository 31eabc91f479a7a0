#include "chemi/static/reports/ui/HOAReportEditorChemStat.h"

#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "forms/CheckField.h"
#include "gasads/ui/HOAEditorBase.h"

int CHOAReportChemStat::EditWithDialogs(plat::Window* parent) {
  return NHOAEditor::OpenEditor(parent, CHOAReportEditorChemStat::IDD_EDITOR_CHEMSTAT,
                                [this](CContainer* frame, ISettingsAccess* s) {
                                  return new CHOAReportEditorChemStat(this, frame, s);
                                });
}

CHOAReportEditorChemStat::CHOAReportEditorChemStat(CHOAReportChemStat* report, CContainer* frame,
                                                   ISettingsAccess* settings)
    : CHOAReportEditor(report, frame, settings, IDD_EDITOR_CHEMSTAT), chem_(report) {
  if (!chem_) return;
  for (auto [member, id] : {std::pair{&chem_->showFirst, int(IDC_SHOW_FIRST)},
                            std::pair{&chem_->showRepeat, int(IDC_SHOW_REPEAT)}})
    if (CQdCheckField* c = AddShortCheckField(reinterpret_cast<short&>(*member), id))
      c->setNotifyChanged([this] {
        SetModified(true);
        Recalculate();
      });
  InitFields();
  // The base drew its graphs while it was being made: drawn again with
  // both lists.
  for (int pane : {0, 2})
    if (CReportGraphData* g = GetGraphItem(pane)) FillGraph(pane, *g);
  Recalculate();
}

void CHOAReportEditorChemStat::FillGraph(int pane, CReportGraphData& graph) {
  if (chem_ && pane == 0) chem_->FillHeatGraph(graph, true);
  else if (chem_ && pane == 2) chem_->FillIsostereGraph(graph, true);
  else CHOAReportEditor::FillGraph(pane, graph);
}

void CHOAReportEditorChemStat::RefreshGraph(int pane, CReportGraphData& graph) {
  if (chem_ && pane == 0) chem_->FillHeatGraph(graph, false);
  else if (chem_ && pane == 2) chem_->FillIsostereGraph(graph, false);
  else CHOAReportEditor::RefreshGraph(pane, graph);
}
