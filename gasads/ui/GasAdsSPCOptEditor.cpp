#include "gasads/ui/GasAdsSPCOptEditor.h"

#include "gasads/reports/GasAdsSPCOpt.h"
#include "gasads/ui/GasAdsSPCChooser.h"
#include "gasads/ui/SurfaceAreaSelector.h"

CGasLibSPCOptEditor::CGasLibSPCOptEditor(int templateId, CGasLibSPCOpt* options, CContainer* frame)
    : CSPCReportOptEditor(templateId, options, frame), options_(options) {}

CGasLibSPCOptEditor::~CGasLibSPCOptEditor() = default;

int CGasLibSPCOptEditor::OnEditVariables(zEvent*) {
  CBaseSPCVarList* list = options_ ? options_->GetVarList() : nullptr;
  if (list && list->EditVariables(this)) AfterVariablesEdited();
  return 0;
}

void InstallGasAdsSPCEditors() {
  InstallGasAdsSPCVariableChooser();
  CGasLibSPCOpt::SetOptionsEditorOpener([](CGasLibSPCOpt& options, plat::Window* parent) {
    return OpenSPCOptionsEditor<CGasLibSPCOptEditor>(options, parent);
  });
  InstallSurfaceAreaSelector();
}
