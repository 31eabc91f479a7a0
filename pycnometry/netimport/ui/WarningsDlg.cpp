#include "pycnometry/netimport/ui/WarningsDlg.h"

#include "core/FormatText.h"
#include "pycnometry/netimport/ui/UpdateDlg.h"

namespace NRestImport {

CWarningsDlg::CWarningsDlg(plat::Window* mainWindow, std::vector<CStr> warnings, int count)
    : CMessageFormDlg(mainWindow, IDD_RESULT_IMPORT_WARNINGS, false, true),
      mainWindow_(mainWindow),
      warnings_(std::move(warnings)),
      count_(count) {}

CWarningsDlg::~CWarningsDlg() = default;

bool CWarningsDlg::OnInitDialog() {
  // The template's heading is the format of the count.
  if (plat::Window* heading = GetDlgItem(IDC_IMPORT_STATUS))
    heading->SetWindowText(FormatTextWith(CStr(heading->GetWindowText()), count_).View());
  return CMessageFormDlg::OnInitDialog();
}

bool CWarningsDlg::CanAccept() {
  joined_.Empty();
  for (const CStr& w : warnings_) joined_ += w;
  auto* message = new CQdPostErrorDlg(this, joined_, false, false);
  auto owner = std::make_unique<CModelessOwner>(message);
  if (!owner->Create(mainWindow_)) {
    owner.reset();
    delete message;
    return false;
  }
  details_ = std::move(owner);
  return false;
}

}  // namespace NRestImport
