#include "particle/ui/RptListSubEditor.h"

#include "forms/ButtonField.h"
#include "forms/EditorBase.h"
#include "forms/EventServer.h"
#include "forms/QdEditor.h"
#include "particle/ParticleReport.h"
#include "platform/ui/ListControls.h"

namespace {

bool HasEditableOptions(const CParticleReport* r) { return r && r->HasOptions() && r->GetEditorTemplateId() != 0; }

}  // namespace

CReportCheckListBoxField::CReportCheckListBoxField(int controlId, Reports& reports)
    : CQdCheckListBoxField(controlId), reports_(reports) {
  GetCheckedServer().AddHandler(kEventChecked, 0, 0, this, &CReportCheckListBoxField::OnChecked);
}

CStr CReportCheckListBoxField::GetItemText(size_t position) const {
  if (position >= reports_.size() || !reports_[position]) return CStr();
  return reports_[position]->GetDisplayName();
}

void CReportCheckListBoxField::Load() {
  if (!GetWnd()) return;
  filling_ = true;
  const int current = GetCount() > 0 ? GetCurSel() : -1;
  const int top = plat::ListBox::GetTopIndex();
  ResetContent();
  for (size_t i = 0; i < reports_.size(); ++i) {
    const CStr name = GetItemText(i);
    if (name.IsEmpty()) continue;
    const int line = AddItem(name, static_cast<int>(i), reports_[i]->GetEnabled() != 0);
    // Each line as high as its text in the list's font.
    if (line >= 0) plat::ListBox::SetItemHeight(line, plat::ListBox::GetTextHeight(name.Std()));
  }
  if (GetCount() > 0) SetCurSel(current < 0 || current >= GetCount() ? 0 : current, true);
  if (top >= 0 && top < GetCount()) plat::ListBox::SetTopIndex(top);
  filling_ = false;
}

CParticleReport* CReportCheckListBoxField::ReportOnLine(int line) {
  if (!GetWnd() || line < 0 || line >= GetCount()) return nullptr;
  const int index = GetItemData(line);
  if (index < 0 || static_cast<size_t>(index) >= reports_.size()) return nullptr;
  return reports_[static_cast<size_t>(index)].get();
}

int CReportCheckListBoxField::OnChecked(zEvent*) {
  if (filling_) return 1;
  const int line = GetCurSel();
  CParticleReport* r = ReportOnLine(line);
  if (!r) return 1;
  const uint16_t on = IsItemChecked(line) ? 1 : 0;
  if (r->GetEnabled() == on) return 1;
  r->SetEnabled(on);
  if (onChecked_) onChecked_();
  return 1;
}

CRptListSubEditor::CRptListSubEditor(CQdEditorBase* editor, CParticleReportList& list, int buttonId, int listId)
    : CSubEditor(editor), reports_(list) {
  if (buttonId != 0) {
    button_ = AddButtonField(buttonId);
    if (button_) button_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CRptListSubEditor::OnEditReport);
  }
  list_ = new CReportCheckListBoxField(listId, reports_.Reports());
  if (!AddField(list_)) {
    list_ = nullptr;
    return;
  }
  list_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CRptListSubEditor::OnSelChange);
  if (button_)
    list_->GetClickedServer().AddHandler(kEventDoubleClick, 0, 0, this, &CRptListSubEditor::OnEditReport);
  // A tick changes the record the editor edits.
  list_->SetOnReportChecked([editor] {
    if (editor) editor->SetModified(true);
  });
}

void CRptListSubEditor::Refresh() {
  if (!list_) return;
  list_->Load();
  OnSelChange(nullptr);
}

void CRptListSubEditor::OnUnitSelectionChange() { Refresh(); }

int CRptListSubEditor::OnSelChange(zEvent*) {
  if (!button_ || !list_) return 1;
  button_->Enable(HasEditableOptions(list_->CurrentReport()));
  return 1;
}

int CRptListSubEditor::OnEditReport(zEvent*) {
  if (!list_) return 1;
  CParticleReport* r = list_->CurrentReport();
  auto* editor = dynamic_cast<CQdEditor*>(GetParent());
  if (HasEditableOptions(r) && editor) r->OpenEditor(editor->GetDocumentFrame());
  return 1;
}

void InstallReportListSubEditor() {
  CParticleReportList::SetSubEditorFactory(
      [](CParticleReportList& list, CQdEditorBase* editor, int buttonId, int listId) -> CSubEditor* {
        return editor ? editor->AddSubEditor(new CRptListSubEditor(editor, list, buttonId, listId)) : nullptr;
      });
}

CRptListSubEditor* AddReportListSubEditor(CParticleReportList& list, CQdEditorBase* editor, int buttonId, int listId) {
  static const bool installed = (InstallReportListSubEditor(), true);
  (void)installed;
  return dynamic_cast<CRptListSubEditor*>(list.AddListSubEditor(editor, buttonId, listId));
}
