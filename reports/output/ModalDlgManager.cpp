#include "reports/output/ModalDlgManager.h"

#include "platform/ui/Dialog.h"

CModalDlgManager::~CModalDlgManager() { EndRunningDialog(); }

void CModalDlgManager::EndRunningDialog() {
  plat::Dialog* d = dialog_;
  dialog_ = nullptr;
  if (d && !d->IsEnded()) d->EndDialog(plat::IDABORT);
}

int CModalDlgManager::RunModalDialog(plat::Dialog& dialog) {
  const std::weak_ptr<bool> alive = alive_;
  SetDialog(&dialog);
  const int result = dialog.DoModal();
  if (alive.expired()) return plat::IDABORT;
  if (dialog_ == nullptr && result == plat::IDABORT) return plat::IDABORT;  // ended on the way out
  ClearDialog();
  return result;
}
