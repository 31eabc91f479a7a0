// NRestImport::CWarningsDlg: after a run with warnings, how many there were;
// its accept button shows them all in one message window.
#pragma once
#include <memory>
#include <vector>

#include "forms/QdFormDialog.h"

namespace NRestImport {

class CWarningsDlg : public CMessageFormDlg {
 public:
  CWarningsDlg(plat::Window* mainWindow, std::vector<CStr> warnings, int count);
  ~CWarningsDlg() override;
  const CStr& GetJoinedText() const { return joined_; }
  CQdFormDialog* GetDetailsDialog() const { return details_ ? details_->GetDialog() : nullptr; }

 protected:
  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  plat::Window* mainWindow_;
  std::vector<CStr> warnings_;
  int count_;
  CStr joined_;
  std::unique_ptr<CModelessOwner> details_;
};

}  // namespace NRestImport
