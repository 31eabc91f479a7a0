#include "particle/ui/CombinedDescEditor.h"

#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/ui/ReportOptionEditors.h"
#include "platform/ui/DialogTemplate.h"

namespace NPartlib {

CCombinedDescEditor::CCombinedDescEditor(CContainer* frame, CVedezeCombinedDesc& desc, const CFileSpec& file)
    : CQdEditor(IDD, frame, &desc, file), desc_(desc) {
  reports_ = new CQdCheckListBoxField(IDC_REPORTS);
  if (AddField(reports_)) {
    reports_->GetCheckedServer().AddHandler(kEventChecked, 0, 0, this, &CCombinedDescEditor::OnChecked);
    reports_->GetClickedServer().AddHandler(kEventDoubleClick, 0, 0, this, &CCombinedDescEditor::OnEdit);
    reports_->setNotifySelChanged([this] {
      if (edit_) edit_->Enable(Current() && Current()->GetEditorTemplateId() != 0);
    });
  } else {
    reports_ = nullptr;
  }
  edit_ = AddButtonField(IDC_EDIT);
  if (edit_) edit_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CCombinedDescEditor::OnEdit);
  InitFields();
  Fill();
  SetTitle(desc_.GetDisplayName());
}

void CCombinedDescEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  Fill();
}

void CCombinedDescEditor::Fill() {
  if (!reports_ || !reports_->GetWnd()) return;
  filling_ = true;
  const int current = reports_->GetCurSel();
  reports_->ResetContent();
  const auto& reports = desc_.GetCombinedList().Reports();
  for (size_t i = 0; i < reports.size(); ++i) {
    const CParticleReport* r = reports[i].get();
    if (!r || r->GetDisplayName().IsEmpty()) continue;
    reports_->AddItem(r->GetDisplayName(), static_cast<int>(i), r->GetEnabled() != 0);
  }
  if (reports_->GetCount() > 0)
    reports_->SetCurSel(current < 0 || current >= reports_->GetCount() ? 0 : current, true);
  filling_ = false;
  if (edit_) edit_->Enable(Current() && Current()->GetEditorTemplateId() != 0);
}

CParticleReport* CCombinedDescEditor::Current() {
  if (!reports_ || !reports_->GetWnd()) return nullptr;
  const int line = reports_->GetCurSel();
  if (line < 0 || line >= reports_->GetCount()) return nullptr;
  // A line finds its report by its item data.
  const int index = reports_->GetItemData(line);
  const auto& reports = desc_.GetCombinedList().Reports();
  if (index < 0 || static_cast<size_t>(index) >= reports.size()) return nullptr;
  return reports[static_cast<size_t>(index)].get();
}

int CCombinedDescEditor::OnChecked(zEvent*) {
  if (filling_ || !reports_) return 1;
  CParticleReport* r = Current();
  if (!r) return 1;
  const uint16_t on = reports_->IsItemChecked(reports_->GetCurSel()) ? 1 : 0;
  if (r->GetEnabled() == on) return 1;
  r->SetEnabled(on);
  SetModified(true);
  return 1;
}

int CCombinedDescEditor::OnEdit(zEvent*) {
  if (CParticleReport* r = Current()) r->OpenEditor(GetDocumentFrame());
  return 1;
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
