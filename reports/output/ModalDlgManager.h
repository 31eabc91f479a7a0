// CModalDlgManager: the modal dialog a window has open. The window runs its
// dialogs through RunModalDialog; when the window goes away while one is
// still open (its page rebuilt, its frame closed), EndRunningDialog, called
// on the way out and by the destructor, ends the dialog with IDABORT (3).
// A caller that gets IDABORT touches nothing of the window: it may be gone.
#pragma once
#include <memory>

namespace plat {
class Dialog;
}

class CModalDlgManager {
 public:
  CModalDlgManager() = default;
  virtual ~CModalDlgManager();
  CModalDlgManager(const CModalDlgManager&) = delete;
  CModalDlgManager& operator=(const CModalDlgManager&) = delete;

  void SetDialog(plat::Dialog* dialog) { dialog_ = dialog; }
  void ClearDialog() { dialog_ = nullptr; }
  plat::Dialog* GetDialog() const { return dialog_; }
  // Ends the held dialog with IDABORT; nothing when none is open.
  void EndRunningDialog();
  // Runs the dialog modally, held here while it runs. Answers its result,
  // IDABORT when it was ended because the owner went away.
  int RunModalDialog(plat::Dialog& dialog);
  // Expires when the manager (so its window) is destroyed: code that ran a
  // dialog deep down can tell whether the window still exists.
  std::weak_ptr<bool> AliveToken() const { return alive_; }

 private:
  plat::Dialog* dialog_ = nullptr;
  // Expires with the manager, so that a run can tell afterwards whether its
  // owner still exists without touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
