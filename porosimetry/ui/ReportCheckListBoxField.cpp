#include "porosimetry/ui/ReportCheckListBoxField.h"

#include "forms/EventServer.h"
#include "porosimetry/JaxtilReportOptions.h"

namespace NHgPoroUi {

CStr ReportItemText(const CHgReportListBase& list, unsigned position) { return list.GetItemText(position); }

CReportCheckListBoxField::CReportCheckListBoxField(int controlId, CHgReportListBase& list, ItemText text)
    : CQdCheckListBoxField(controlId), list_(list), text_(std::move(text)) {}

bool CReportCheckListBoxField::SetContainer(CQdEditorBase* container) {
  if (!CQdCheckListBoxField::SetContainer(container)) return false;
  GetCheckedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent* e) { return OnChecked(e); }, kEventChecked, this});
  return true;
}

void CReportCheckListBoxField::Load() {
  if (!GetWnd()) return;
  const int selected = GetCurSel();
  ResetContent();
  for (unsigned p = 0; p < list_.GetCount(); ++p) {
    const CBaseReport* r = list_.GetReport(p);
    const CStr text = r && text_ ? text_(list_, p) : CStr();
    if (text.IsEmpty()) continue;
    AddItem(text, static_cast<int>(p), r->GetEnabled() != 0);
  }
  if (selected >= 0) SetCurSel(selected, true);
}

int CReportCheckListBoxField::PositionOfLine(int line) {
  if (line < 0) return -1;
  const int p = GetItemData(line);
  return p >= 0 && p < list_.GetCount() ? p : -1;
}

int CReportCheckListBoxField::SelectedPosition() { return PositionOfLine(GetCurSel()); }

int CReportCheckListBoxField::OnChecked(zEvent*) {
  const int line = GetCurSel();
  const int p = PositionOfLine(line);
  CBaseReport* r = p >= 0 ? list_.GetReport(static_cast<unsigned>(p)) : nullptr;
  if (!r) return 1;
  const uint16_t on = IsItemChecked(line) ? 1 : 0;
  if (r->GetEnabled() == on) return 1;
  r->SetEnabled(on);
  if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
  return 1;
}

CReportListDlg::CReportListDlg(plat::Window* parent, CHgReportListBase& list) : CQdFormDialog(parent, IDD) {
  // Cancel gives the selection back as it was.
  TrackData(list);
  reports_ = static_cast<CReportCheckListBoxField*>(
      AddField(new CReportCheckListBoxField(IDC_REPORTS, list, ReportItemText)));
}

}  // namespace NHgPoroUi
