#include "reports/framework/ui/ReportSelectDlg.h"

#include <algorithm>

#include "forms/ButtonField.h"
#include "forms/DialogFont.h"
#include "forms/QdListField.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTypeBase.h"

CReportSelectDlg::CReportSelectDlg(plat::Window* parent, CReportOptionsBase& options)
    : CQdFormDialog(parent, IDD_REPORT_SELECT), options_(options) {
  list_ = new CQdCheckListBoxField(IDC_REPORT_LIST);
  if (!AddField(list_)) {
    list_ = nullptr;
    return;
  }
  list_->GetCheckedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent* e) { return OnCheckChanged(e); }, kEventChecked, this});
  const CReportListBase& reports = options_.GetReports();
  for (uint16_t i = 0; i < reports.GetCount(); ++i) {
    CReportTypeBase* t = reports.GetAt(i);
    if (!t || !t->IsOutputEnabled()) continue;
    list_->AddItem(t->GetDisplayName(), i, options_.IsSelectedAt(i));
    names_.push_back(t->GetDisplayName());
  }
}

int CReportSelectDlg::ExtraWidth(int listLeft, int textWidth, int listRight) {
  const int extra = listLeft + textWidth + 30 - listRight;
  return extra <= 0 ? 0 : std::min(extra, 600);
}

void CReportSelectDlg::ButtonShifts(int extra, int& accept, int& cancel) {
  const int d = extra < 6 ? 0 : extra < 8 ? 2 : extra < 10 ? 4 : 6;
  accept = (extra - d) / 2;
  cancel = (extra + d) / 2;
}

bool CReportSelectDlg::InitFields() {
  CQdFormDialog::InitFields();
  if (!list_ || !list_->GetWnd() || names_.empty()) return true;
  const CStr* longest = &names_.front();
  for (const CStr& n : names_)
    if (n.GetLength() > longest->GetLength()) longest = &n;
  const int width = GetDialogFont().TextWidth(longest->View());
  plat::Rect r = list_->GetWindowRect();
  const int extra = ExtraWidth(r.left, width, r.right);
  if (extra <= 0) return true;
  r.right += extra;
  list_->MoveWindow(r);
  plat::Rect w = GetWindowRect();
  w.right += extra;
  MoveWindow(w);
  if (acceptField_ && cancelField_ && acceptField_->GetWnd() && cancelField_->GetWnd()) {
    int da = 0, dc = 0;
    ButtonShifts(extra, da, dc);
    for (auto [field, dx] : {std::pair{acceptField_, da}, std::pair{cancelField_, dc}}) {
      plat::Window* b = field->GetWnd();
      plat::Rect br = b->GetWindowRect();
      br.left += dx;
      br.right += dx;
      b->MoveWindow(br);
    }
  }
  return true;
}

int CReportSelectDlg::OnCheckChanged(zEvent*) {
  if (!list_) return 1;
  const int row = list_->GetCurSel();
  if (row < 0) return 1;
  const int index = list_->GetItemData(row);
  const CReportListBase& reports = options_.GetReports();
  if (index < 0 || index >= reports.GetCount()) return 1;
  const bool checked = list_->IsItemChecked(row);
  if (checked == options_.IsSelectedAt(static_cast<uint16_t>(index))) return 1;
  const ReportID id = reports.GetAt(static_cast<uint16_t>(index))->GetReportListId();
  if (checked) options_.SelectReport(id);
  else options_.DeselectReport(id);
  return 1;
}

void InstallReportSelectDialog() {
  CReportOptionsBase::SetSelectDialogRunner([](CReportOptionsBase& options) {
    CReportSelectDlg dlg(plat::GetMainWindow(), options);
    return dlg.RunModal();
  });
}
