// The window menu of the main frame: its first three items (cascade, tile,
// next window) stay; behind them one numbered item per open document window,
// at most nine, in the order the windows were first seen, and "More
// Windows..." for the rest, which opens a list of all of them.
#include <algorithm>

#include "app/MainFrameBase.h"
#include "documents/DocText.h"
#include "forms/EventServer.h"
#include "forms/QdMenu.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListControls.h"

namespace {

// CWindowMenuDlg: every window of the order; OK activates the one chosen.
class CWindowMenuDlg : public plat::Dialog {
 public:
  CWindowMenuDlg(plat::Window* parent, const std::vector<plat::ChildFrame*>& order)
      : plat::Dialog(IDD, parent), order_(order) {}
  enum : int { IDD = 1372, IDC_WINDOWS = 100 };
  plat::ChildFrame* chosen = nullptr;

 protected:
  bool OnInitDialog() override {
    list_.SubclassDlgItem(IDC_WINDOWS, *this);
    for (plat::ChildFrame* c : order_) list_.AddString(c->GetWindowText());
    if (!order_.empty()) list_.SetCurSel(0);
    return plat::Dialog::OnInitDialog();
  }
  void OnOK() override {
    int i = list_.GetCurSel();
    if (i >= 0 && static_cast<size_t>(i) < order_.size()) chosen = order_[static_cast<size_t>(i)];
    plat::Dialog::OnOK();
  }

 private:
  const std::vector<plat::ChildFrame*>& order_;
  plat::ListBox list_;
};

}  // namespace

void CMainFrameBase::RebuildWindowMenu() {
  if (!menu_) return;
  // 1. Visible children not yet listed join at the end; gone ones leave.
  std::vector<plat::ChildFrame*> children = GetChildFrames();
  std::vector<plat::ChildFrame*> visible;
  for (plat::ChildFrame* c : children)
    if (c->IsFrameVisible()) visible.push_back(c);
  std::erase_if(windowOrder_, [&](plat::ChildFrame* c) {
    return std::find(visible.begin(), visible.end(), c) == visible.end();
  });
  for (plat::ChildFrame* c : visible)
    if (std::find(windowOrder_.begin(), windowOrder_.end(), c) == windowOrder_.end()) windowOrder_.push_back(c);
  // 2. Everything behind the three kept items (cascade, tile, next) goes.
  // Found by its cascade command: popups inserted into the bar (the degas
  // units') move it from its place in the menu template.
  const int found = menu_->FindPopupOf(ID_WINDOW_CASCADE);
  const plat::PopupPath popup{found >= 0 ? found : windowPopup_};
  constexpr int kKept = 3;
  while (menu_->GetItemCount(popup) > kKept)
    if (!menu_->DeleteItemAt(popup, kKept)) break;
  plat::ChildFrame* active = GetActiveChild();
  if (!active || windowOrder_.empty()) return;
  // 4. An active window beyond the ninth moves the first one to the end, so
  // that each opening brings it one step nearer to the listed nine. The check
  // mark goes on its item when it is listed now, else on "More Windows...".
  auto position = [&] {
    auto it = std::find(windowOrder_.begin(), windowOrder_.end(), active);
    return it == windowOrder_.end() ? size_t(0) : static_cast<size_t>(it - windowOrder_.begin());
  };
  size_t check = position();
  if (check >= 9) {
    std::rotate(windowOrder_.begin(), windowOrder_.begin() + 1, windowOrder_.end());
    check = std::min(position(), size_t(9));
  }
  // 5.-7. A separator behind the kept items, the numbered windows and "More
  // Windows..."; the check goes by position (the separator and the kept items
  // before it).
  const int kept = menu_->GetItemCount(popup);
  if (kept < 0) return;
  menu_->AppendItem(popup, 0, u"");
  for (size_t i = 0; i < windowOrder_.size() && i < 9; ++i) {
    // The string of each item's command holds its access key and the title.
    const unsigned id = ID_WINDOW_FIRST + static_cast<unsigned>(i);
    menu_->AppendItem(popup, static_cast<int>(id),
                      FormatStringId(id, {CStr(windowOrder_[i]->GetWindowText())}).Std());
  }
  if (windowOrder_.size() > 9) menu_->AppendItem(popup, ID_WINDOW_MORE, CStr(static_cast<unsigned>(ID_WINDOW_MORE)).Std());
  menu_->CheckItemAt(popup, kept + 1 + static_cast<int>(check), true);
}

int CMainFrameBase::OnWindowCommand(zEvent* e) {
  if (!e) return 1;
  if (e->id == ID_WINDOW_MORE) {
    CWindowMenuDlg dlg(this, windowOrder_);
    if (dlg.DoModal() == plat::IDOK && dlg.chosen) dlg.chosen->ActivateFrame();
    return 1;
  }
  const size_t index = e->id - ID_WINDOW_FIRST;
  // Activated as it is: a maximised window stays maximised, a minimised one
  // comes back, and either is brought into the area.
  if (index < windowOrder_.size() && windowOrder_[index]->Exists()) windowOrder_[index]->ActivateFrame();
  return 1;
}

int CMainFrameBase::OnWindowArrange(zEvent* e) {
  if (!e) return 1;
  if (e->id == ID_WINDOW_CASCADE) CascadeChildren();
  else if (e->id == ID_WINDOW_TILE) TileChildren();
  else ActivateNextChild();
  return 1;
}
