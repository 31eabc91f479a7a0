#include "chemi/static/reports/ui/ChemiManuIsothermEditor.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include "chemi/static/reports/ChemiManuIsothermReport.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"

using namespace NChemiManuIsothermFields;

CChemiManuIsothermEditor::CChemiManuIsothermEditor(CChemiManuIsothermReport& report, CContainer* frame)
    : CQdEditor(IDD_OPTIONS, frame, &report, report.GetFileSpec()), report_(report) {
  if (!Exists()) return;
  AddShortCheckField(reinterpret_cast<short&>(report_.showGraph[0]), IDC_FIRST_GRAPH);
  AddShortCheckField(reinterpret_cast<short&>(report_.showGraph[1]), IDC_SECOND_GRAPH);
  InitFields();
  if (CChemiManuIsothermReport::IsDruxEdition()) ShowField(IDC_SECOND_GRAPH, false);
}

void InstallChemiManuIsothermEditor() {
  CChemStatReportType::SetOptionsEditor(CChemiManuIsothermReport::kListId,
                                        [](CChemStatReportType& report, plat::Window* parent) {
                                          auto* frame = dynamic_cast<CContainer*>(parent);
                                          auto* manual = dynamic_cast<CChemiManuIsothermReport*>(&report);
                                          if (!frame || !manual || !GetDialogTemplateSize(IDD_OPTIONS).created)
                                            return false;
                                          new CChemiManuIsothermEditor(*manual, frame);  // the frame owns its pages
                                          ShowChemStatOptionsPage(*frame);
                                          return true;
                                        });
}
