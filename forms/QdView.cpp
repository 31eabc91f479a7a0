#include "forms/QdView.h"

#include <algorithm>

#include "forms/Field.h"
#include "forms/QdViewFrame.h"
#include "platform/ui/Styles.h"

namespace {
constexpr int kMargin = 10;
constexpr int kMaxGap = 10;
}  // namespace

CQdView::CQdView(CQdViewFrame* frame, const plat::Rect& rect, int editorId)
    : CQdEditorBase(editorId), CQdFrameInterface(frame), background_(plat::GetSysColor(plat::SysColor::ButtonFace)) {
  if (!frame || !frame->Exists()) return;
  plat::Rect r = rect;
  if (r.left == r.right && r.top == r.bottom) r = frame->GetClientRect();
  if (Create(*frame, r, 0, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS))
    SetBackgroundColor(background_);
}

CQdView::~CQdView() {
  // The controls go while their fields and this editor still exist.
  if (Exists()) DestroyWindow();
}

void CQdView::AddDockedField(CQdField* field, int mode) {
  if (!field || !AddField(field)) return;
  SDockedField entry{field, mode};
  if (mode == kDockRight) {
    // The newest mode-1 control takes the place nearest the right edge.
    auto first = std::find_if(docked_.begin(), docked_.end(), [](const SDockedField& d) { return d.mode == kDockRight; });
    docked_.insert(first, entry);
  } else {
    docked_.push_back(entry);
  }
  std::stable_partition(docked_.begin(), docked_.end(),
                        [](const SDockedField& d) { return d.mode == kDockRightEnd || d.mode == kDockLeftEnd; });
  // Mnemonics are looked up among the children at each Alt+key, so the new
  // control's caption counts from now on without a rescan.
}

void CQdView::LayoutDockedFields() {
  if (!Exists() || docked_.empty()) return;
  if (frame_ && frame_->IsMinimized()) return;
  plat::Rect client = GetClientRect();
  if (client.Width() == 0 || client.Height() == 0) return;

  int total = 0;
  bool spread = false;
  for (const SDockedField& d : docked_) {
    if (plat::Window* w = d.field ? d.field->GetWnd() : nullptr) total += w->GetWindowRect().Width();
    if (d.mode == kDockSpread) spread = true;
  }
  int n = static_cast<int>(docked_.size());
  int free = client.Width() - total - 2 * kMargin;
  int gap = n > 1 ? free / (n - 1) : free;
  if (!spread) gap = std::min(gap, kMaxGap);
  // Too narrow for all of them: they touch rather than cover each other.
  gap = std::max(gap, 0);

  int left = client.left + kMargin;
  int right = client.right - kMargin;
  for (const SDockedField& d : docked_) {
    plat::Window* w = d.field ? d.field->GetWnd() : nullptr;
    if (!w) continue;
    plat::Rect r = w->GetWindowRect();
    int cx = r.Width(), cy = r.Height();
    int top = client.Height() / 2 - cy / 2;
    switch (d.mode) {
      case kDockRight:
      case kDockRightEnd:
        w->MoveWindow({right - cx, top, right, top + cy});
        right -= cx + gap;
        break;
      case kDockLeft:
      case kDockLeftEnd:
      case kDockSpread:
        w->MoveWindow({left, top, left + cx, top + cy});
        left += cx + gap;
        break;
      default:
        break;  // an unknown mode leaves the control where its creator put it
    }
  }
  InvalidateWindow(true);
}

bool CQdView::OnAltKey(char16_t key) {
  if (HandleMnemonic(key)) return true;
  return frame_ && frame_->HandleFrameMnemonic(key);
}

void CQdView::OnFocusIn(plat::Window*) {
  if (frame_) frame_->SetCurrentPane(this);
  FocusCurrentField();
}
