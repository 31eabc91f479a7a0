#include "reports/output/RSPrintDlg.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/ui/ExtraControls.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printing.h"
#include "reports/framework/ReportModel.h"

CRSPrintDlg::CRSPrintDlg(const CReportModel& model, std::vector<CReportPageData*> tabs, CReportPageData* current,
                         plat::Window* parent)
    : plat::Dialog(IDD_RS_PRINT, parent), model_(model), tabs_(std::move(tabs)), current_(current) {
  // The page list of the template is the platform's list view.
  plat::RegisterListViewClass();
}

plat::ListView* CRSPrintDlg::GetPageList() const { return dynamic_cast<plat::ListView*>(GetDlgItem(IDC_RSP_PAGES)); }

bool CRSPrintDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* combo = dynamic_cast<plat::ComboBox*>(GetDlgItem(IDC_RSP_PRINTER))) {
    combo->ResetContent();
    std::vector<std::string> printers = plat::HasPrinter() && !plat::IsPrintToFileForced() ? plat::ListPrinters()
                                                                                            : std::vector<std::string>{};
    const std::string def = plat::GetDefaultPrinterName();
    if (printers.empty()) printers.push_back(def);
    int sel = 0;
    for (size_t i = 0; i < printers.size(); ++i) {
      combo->AddString(CStr::FromUtf8(printers[i]).Std());
      if (printers[i] == def) sel = static_cast<int>(i);
    }
    combo->SetCurSel(sel);
  }
  if (plat::Window* copies = GetDlgItem(IDC_RSP_COPIES)) copies->SetWindowText(u"1");
  if (auto* list = GetPageList()) {
    const int width = list->GetClientRect().right;
    list->InsertColumn(0, CStr().LoadString(IDS_RSP_COLUMN).Std(), width);
    list->DeleteAllItems();
    rows_.clear();
    for (auto it = model_.GetPagesBegin(); it != model_.GetPagesEnd(); ++it) {
      if (!*it) continue;
      const int row = list->InsertItem(-1, (*it)->GetTitle().Std());
      list->SetItemData(row, static_cast<int64_t>(rows_.size()));
      rows_.push_back(it->get());
    }
    // The client width less two pixels, so the one column never needs a
    // horizontal bar.
    list->SetColumnWidth(0, std::max(1, list->GetClientRect().right - 2));
  }
  SelectTabs();
  return true;
}

void CRSPrintDlg::SelectWhere(const std::vector<CReportPageData*>& pages) {
  auto* list = GetPageList();
  if (!list) return;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const int64_t r = list->GetItemData(i);
    const bool on = r >= 0 && static_cast<size_t>(r) < rows_.size() &&
                    std::find(pages.begin(), pages.end(), rows_[static_cast<size_t>(r)]) != pages.end();
    list->SetItemSelected(i, on);
  }
  UpdateChosen();
}

void CRSPrintDlg::SelectAll(bool on) { SelectWhere(on ? rows_ : std::vector<CReportPageData*>{}); }
void CRSPrintDlg::SelectTabs() { SelectWhere(tabs_); }
void CRSPrintDlg::SelectCurrent() {
  SelectWhere(current_ ? std::vector<CReportPageData*>{current_} : std::vector<CReportPageData*>{});
}

void CRSPrintDlg::UpdateChosen() {
  chosen_.clear();
  auto* list = GetPageList();
  if (!list) return;
  // List order, whatever order the rows were clicked in.
  for (int i = 0; i < list->GetItemCount(); ++i) {
    if (!list->IsItemSelected(i)) continue;
    const int64_t r = list->GetItemData(i);
    if (r >= 0 && static_cast<size_t>(r) < rows_.size()) chosen_.push_back(rows_[static_cast<size_t>(r)]->GetTitle());
  }
}

bool CRSPrintDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_RSP_ALL: SelectAll(true); return true;
    case IDC_RSP_NONE: SelectAll(false); return true;
    case IDC_RSP_TABS: SelectTabs(); return true;
    case IDC_RSP_CURRENT: SelectCurrent(); return true;
    case IDC_RSP_PAGES: UpdateChosen(); return true;
    default: break;
  }
  return plat::Dialog::OnCommand(id, code);
}

void CRSPrintDlg::OnOK() {
  UpdateChosen();
  if (chosen_.empty()) {
    LogMessageBoxId(IDS_RSP_NOTHING_CHOSEN, this, 2);
    return;
  }
  if (auto* combo = dynamic_cast<plat::ComboBox*>(GetDlgItem(IDC_RSP_PRINTER))) {
    const int sel = combo->GetCurSel();
    printer_ = sel >= 0 && plat::HasPrinter() && !plat::IsPrintToFileForced() ? CStr(combo->GetLBText(sel).c_str()).ToUtf8()
                                                                               : std::string();
  }
  copies_ = 1;
  if (plat::Window* copies = GetDlgItem(IDC_RSP_COPIES)) {
    const std::u16string t = copies->GetWindowText();
    int n = 0;
    for (char16_t c : t)
      if (c >= u'0' && c <= u'9' && n < 1000) n = n * 10 + (c - u'0');
    copies_ = std::clamp(n, 1, 999);
  }
  plat::Dialog::OnOK();
}
