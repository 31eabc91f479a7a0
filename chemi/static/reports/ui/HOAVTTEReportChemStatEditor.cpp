#include "chemi/static/reports/ui/HOAVTTEReportChemStatEditor.h"

#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "forms/CheckField.h"
#include "gasads/ui/HOAEditorBase.h"
#include "gasads/ui/HOAVTTEReport.h"

int CHOAVTTEReportChemStat::EditWithDialogs(plat::Window* parent) {
  return NHOAEditor::OpenEditor(parent, CHOAVTTEReportChemStatEditor::IDD_EDITOR_CHEMSTAT,
                                [this](CContainer* frame, ISettingsAccess* s) {
                                  return new CHOAVTTEReportChemStatEditor(this, frame, s);
                                });
}

CHOAVTTEReportChemStatEditor::CHOAVTTEReportChemStatEditor(CHOAVTTEReportChemStat* report, CContainer* frame,
                                                           ISettingsAccess* settings)
    : CHOAVTTEReportEditor(report, frame, settings, IDD_EDITOR_CHEMSTAT), chem_(report) {
  if (!chem_) return;
  for (auto [member, id] : {std::pair{&chem_->showFirst, int(IDC_SHOW_FIRST)},
                            std::pair{&chem_->showRepeat, int(IDC_SHOW_REPEAT)}})
    if (CQdCheckField* c = AddBoolCheckField(reinterpret_cast<bool&>(*member), id))
      c->setNotifyChanged([this] {
        SetModified(true);
        Recalculate();
      });
  InitFields();
  for (int pane : {0, 3})
    if (CReportGraphData* g = GetGraphItem(pane)) FillGraph(pane, *g);
  Recalculate();
}

void CHOAVTTEReportChemStatEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (chem_ && pane == 0) chem_->FillHeatGraph(graph, true);
  else if (chem_ && pane == 3) chem_->FillIsothermGraph(graph, true);
  else CHOAVTTEReportEditor::FillGraph(pane, graph);
}

void CHOAVTTEReportChemStatEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (!chem_) return CHOAVTTEReportEditor::RefreshGraph(pane, graph);
  if (pane == 0) {
    if (chem_->HasResults()) {
      HideTable(0);
      chem_->FillHeatGraph(graph, false);
    } else {
      // In place of an empty graph, why there is none.
      ShowTable(CStr(static_cast<unsigned>(IDS_MESSAGES_TITLE)), chem_->JoinMessages(), 0);
    }
    return;
  }
  if (pane == 3) chem_->FillIsothermGraph(graph, false);
  else CHOAVTTEReportEditor::RefreshGraph(pane, graph);
}
