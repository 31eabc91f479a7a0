#include "gasads/ui/ValidationEditor.h"

#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/reports/ValidationReportType.h"
#include "platform/ui/DialogTemplate.h"

CValidationEditor::CValidationEditor(CValidationReportType& r, CContainer* frame, int templateId)
    : CQdEditor(templateId, frame, &r, r.GetFileSpec()) {
  auto t = plat::FindDialogTemplate(templateId);
  for (int e = 0; e < CValidationReportType::SelCount; ++e) {
    if (!t || !t->FindControl(IDC_FIRST + e)) continue;
    if (AddShortCheckField(reinterpret_cast<short&>(r.selection[static_cast<size_t>(e)]), IDC_FIRST + e)) ++bound_;
  }
  InitFields();
}

void InstallValidationEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* validation = dynamic_cast<CValidationReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!validation || !container || !GetDialogTemplateSize(CValidationEditor::IDD).created) return false;
    new CValidationEditor(*validation, container);
    container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  CReportType::SetEditors(CValidationReportType::kListId, std::move(e));
}
