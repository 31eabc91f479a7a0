#include "chemi/dynamic/ui/FlowChemSPCOptEditor.h"

#include "chemi/dynamic/reports/FlowChemSPCOpt.h"
#include "chemi/dynamic/ui/FlowChemSPCOptionsEditor.h"

CFlowChemSPCOptEditor::CFlowChemSPCOptEditor(int templateId, CFlowChemSPCOpt* options, CContainer* frame)
    : CSPCReportOptEditor(templateId, options, frame), options_(options) {}

CFlowChemSPCOptEditor::~CFlowChemSPCOptEditor() = default;

int CFlowChemSPCOptEditor::OnEditVariables(zEvent*) {
  CBaseSPCVarList* list = options_ ? options_->GetVarList() : nullptr;
  if (list && list->EditVariables(this)) {
    options_->CheckGraphSetVariables();
    AfterVariablesEdited();
  }
  return 0;
}

void InstallFlowChemSPCEditors() {
  InstallFlowChemSPCVariableEditor();
  CFlowChemSPCOpt::SetOptionsEditorOpener([](CFlowChemSPCOpt& options, plat::Window* parent) {
    return OpenSPCOptionsEditor<CFlowChemSPCOptEditor>(options, parent);
  });
}
