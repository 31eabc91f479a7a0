#include "particle/ui/CombinedDescEditor.h"

#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/ui/ReportOptionEditors.h"
#include "particle/ui/RptListSubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

CCombinedDescEditor::CCombinedDescEditor(CContainer* frame, CVedezeCombinedDesc& desc, const CFileSpec& file)
    : CQdEditor(IDD, frame, &desc, file), desc_(desc) {
  reports_ = AddReportListSubEditor(desc_.GetCombinedList(), this, IDC_EDIT, IDC_REPORTS);
  InitFields();
  Fill();
  SetTitle(desc_.GetDisplayName());
}

void CCombinedDescEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  Fill();
}

void CCombinedDescEditor::Fill() {
  if (reports_) reports_->Refresh();
}

bool OpenCombinedDescEditor(CVedezeCombinedDesc& desc, CContainer* container) {
  auto* frame = dynamic_cast<CDocumentContainer*>(container);
  if (!frame) return false;
  if (const int open = frame->FindChildWithPage(CCombinedDescEditor::IDD); open >= 0) {
    frame->ShowChild(open, true);
    frame->ActivateChild(open);
    return true;
  }
  if (!GetDialogTemplateSize(CCombinedDescEditor::IDD).created) return false;
  CQdEditor* owner = frame->GetActivePage();
  if (!owner && !frame->GetPages().empty()) owner = frame->GetPages().front();
  const int index = frame->AddChild(owner, nullptr);
  CContainer* child = index >= 0 ? frame->GetChild(index) : nullptr;
  if (!child) return false;
  auto* page = new CCombinedDescEditor(child, desc, desc.GetLinkedFileSpec());
  if (!page->Exists()) return false;
  child->SetTitle(page->GetStoredTitle());
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  FitChildToPage(*child);
  frame->ActivateChild(index);
  return true;
}

}  // namespace NPartlib
