#include "forms/TabPanel.h"

#include "forms/Container.h"
#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/Styles.h"

CTabPanel::CTabPanel(CContainer* frame, const plat::Rect& rect) : CQdFrameInterface(frame), container_(frame) {
  if (frame && frame->Exists()) {
    Create(*frame, rect, 100, plat::WS_CHILD | plat::WS_CLIPSIBLINGS);
    SetFont(GetDialogFont());
    SetWantsTab(true);
  }
}

CTabPanel::~CTabPanel() = default;

CStr CTabPanel::SplitTitle(const CStr& title) {
  const std::u16string& t = title.Std();
  size_t firstBreak = t.find(u'\n');
  if ((firstBreak != std::u16string::npos && firstBreak > 0) || t.find(u' ') == std::u16string::npos || t[0] == u' ')
    return title;
  size_t spaces = std::count(t.begin(), t.end(), u' ');
  std::u16string out = t;
  if (spaces == 1) {
    out[t.find(u' ')] = u'\n';
    return CStr(out);
  }
  size_t half = t.size() / 2;
  size_t from = t.find(u' ', half + 1);
  if (from == std::u16string::npos) return title;
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == u' ') out[i] = u'\n';
  return CStr(out);
}

void CTabPanel::MeasureTab(int index, const CStr& text) {
  std::u16string t = text.Std();
  if (t.find(u'\n') == std::u16string::npos) t += u'\n';
  size_t br = t.find(u'\n');
  int w1 = MeasureText(std::u16string_view(t).substr(0, br)) + 12;
  int w2 = MeasureText(std::u16string_view(t).substr(br + 1)) + 12;
  int width = std::max({tabWidth_, w1, w2});
  int textHeight = GetDialogTextMetrics().height > 0 ? GetDialogTextMetrics().height : 13;
  if (index == 0) {
    plat::Rect r = GetItemRect(0);
    tabHeight_ = 3 * textHeight;
    textOffset_ = (r.Height() - textHeight) / 2;
    tabWidth_ = width;
    SetItemSize({tabWidth_, tabHeight_});
  } else if (width > tabWidth_) {
    tabWidth_ = width;
    SetItemSize({tabWidth_, tabHeight_});
  }
}

void CTabPanel::AddTab(CQdEditorBase& page) {
  CStr title = SplitTitle(page.GetTitle());
  int index = InsertItem(-1, title.View());
  MeasureTab(index, title);
  SetTabError(index, page.HasFieldErrors());
}

void CTabPanel::SetTabError(int index, bool error) {
  if (index < 0) return;
  SetItemData(index, error ? 1 : 0);
  InvalidateWindow(true);
}

int CTabPanel::FitTabWidths() {
  int count = GetItemCount();
  int cw = GetClientRect().Width();
  if (count <= 0 || count >= cw) return 0;
  int w = (cw - 3) / count;
  SetItemSize({w, tabHeight_});
  return cw / count - w;
}

void CTabPanel::OnDrawItem(int index, bool selected, plat::Color& fill) {
  fill = selected ? plat::Rgb(160, 160, 160) : plat::GetSysColor(plat::SysColor::ButtonFace);
  if (GetItemData(index) != 0) fill = kErrorColor;
}

void CTabPanel::OnSelChange(int index) {
  currentTab_ = index;
  if (container_) container_->ShowPage(index, true);
  Activate();
}

void CTabPanel::OnTabKey(bool shift) {
  if (!frame_) return;
  if (shift) frame_->PreviousPane();
  else frame_->NextPane();
}

void CTabPanel::OnFocusIn(plat::Window*) {
  if (frame_) frame_->SetCurrentPane(this);
}

void CTabPanel::Activate() {
  if (!frame_ || !Exists()) return;
  TakeFocus();
  SetCurSel(currentTab_);
  frame_->SetCurrentPane(this);
}
