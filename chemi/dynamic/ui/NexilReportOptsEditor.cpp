#include "chemi/dynamic/ui/NexilReportOptsEditor.h"

#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "chemi/dynamic/ui/FlowChemUDREditor.h"
#include "chemi/dynamic/ui/HeatLoopRptEditor.h"
#include "chemi/dynamic/ui/NexilGraphEditor.h"
#include "chemi/dynamic/ui/PulseChemiEditor.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "platform/ui/DialogTemplate.h"

CNexilReportOptsEditor::CNexilReportOptsEditor(CNexilReportOptions* options, CContainer* frame)
    : CROBaseEditor(IDD_TEMPLATE, options, frame), nexil_(options) {
  if (!nexil_) return;
  integration_ = AddButtonField(IDC_INTEGRATION);
  if (integration_)
    integration_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CNexilReportOptsEditor::OnIntegrationOptions);
  InitFields();
  // The page's tab carries the form's caption.
  if (const auto form = plat::FindDialogTemplate(IDD_TEMPLATE)) SetTitle(CStr(form->caption));
  if (nexil_->GetSubsetOptions().IsOn(kReducedOption)) ShowField(IDC_INTEGRATION, false);
}

CNexilReportOptsEditor::~CNexilReportOptsEditor() = default;

int CNexilReportOptsEditor::OnIntegrationOptions(zEvent*) {
  std::shared_ptr<CIntegrationOptions> options = nexil_ ? nexil_->GetIntegrationOptions() : nullptr;
  if (!options) return 1;
  const CIntegrationOptions before = *options;
  if (CNexilReportOptions::EditIntegration(*options) && !(*options == before)) SetModified(true);
  return 1;
}

void InstallNexilReportOptsEditor() {
  // The pages of the report types that the page's Edit button opens.
  InstallNexilReportEditors();
  InstallPulseReportEditors();
  InstallHeatLoopReportEditors();
  InstallNexilGraphEditor();
  InstallFlowChemUDREditors();
  CNexilReportOptions::SetOptionsEditor([](CNexilReportOptions& options, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame || !GetDialogTemplateSize(CNexilReportOptsEditor::IDD_TEMPLATE).created) return false;
    new CNexilReportOptsEditor(&options, frame);  // the frame owns its pages
    return true;
  });
}
