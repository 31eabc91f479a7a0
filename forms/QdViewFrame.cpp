#include "forms/QdViewFrame.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

CQdFrameInterface::~CQdFrameInterface() {
  if (frame_) frame_->RemovePane(this);
}

void CQdFrameInterface::FillTrackSizes(SPaneTrackInfo& info) const {
  if (minTrackRect.Width() != 0) info.minTrackWidth = minTrackRect.Width();
  if (minTrackRect.Height() != 0) info.minTrackHeight = minTrackRect.Height();
  if (maxTrackRect.Width() != 0) info.maxTrackWidth = maxTrackRect.Width();
  if (maxTrackRect.Height() != 0) info.maxTrackHeight = maxTrackRect.Height();
}

void CQdFrameInterface::SetMinTrackRect(const plat::Rect& r) {
  minTrackRect = r;
  ApplyTrackLimits();
}

void CQdFrameInterface::SetMaxTrackRect(const plat::Rect& r) {
  maxTrackRect = r;
  ApplyTrackLimits();
}

void CQdFrameInterface::ApplyTrackLimits() {
  if (plat::Window* w = GetPaneWindow()) {
    SPaneTrackInfo info;
    OnMinMaxInfo(info);
    w->SetSizeLimits({info.minTrackWidth, info.minTrackHeight}, {info.maxTrackWidth, info.maxTrackHeight});
  }
  if (frame_) frame_->ApplyTrackLimits();
}

CQdViewFrame::CQdViewFrame() : background_(plat::GetSysColor(plat::SysColor::ButtonFace)) {}

CQdViewFrame::~CQdViewFrame() {
  // Panes that outlive the frame must not call back into it.
  for (CQdFrameInterface* p : panes_)
    if (p) p->SetFrame(nullptr);
  panes_.clear();
  current_ = nullptr;
}

bool CQdViewFrame::CreateFrame(const plat::Rect& rect, plat::MainFrame* main) {
  if (!main) main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow());
  if (!main || !Create(*main, u"", rect)) return false;
  if (!CreateContents()) {
    DestroyWindow();
    return false;
  }
  return true;
}

void CQdViewFrame::SetView(CQdFrameInterface* pane, int index) {
  if (!pane) return;
  for (auto& p : panes_)
    if (p == pane) p = nullptr;
  pane->SetFrame(this);
  if (index < 0) panes_.push_back(pane);
  else if (index < static_cast<int>(panes_.size())) panes_[static_cast<size_t>(index)] = pane;
  else {
    panes_.resize(static_cast<size_t>(index) + 1, nullptr);
    panes_[static_cast<size_t>(index)] = pane;
  }
  if (pane->minTrackRect.Width() != 0 || pane->minTrackRect.Height() != 0) ApplyTrackLimits();
}

int CQdViewFrame::RemovePane(CQdFrameInterface* pane) {
  if (!pane) return 0;
  for (size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i] == pane) {
      panes_[i] = nullptr;
      if (current_ == pane) current_ = nullptr;
      // A pane that held the frame at its minimum no longer does.
      if (pane->minTrackRect.Width() != 0 || pane->minTrackRect.Height() != 0) ApplyTrackLimits();
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(panes_.size());
}

void CQdViewFrame::SetCurrentPane(CQdFrameInterface* pane) {
  if (!pane || pane == current_ || !pane->IsFocusable()) return;
  if (std::find(panes_.begin(), panes_.end(), pane) != panes_.end()) current_ = pane;
}

CQdFrameInterface* CQdViewFrame::GetFirstFocusablePane() const {
  for (CQdFrameInterface* p : panes_)
    if (p && p->IsFocusable()) return p;
  return nullptr;
}

CQdFrameInterface* CQdViewFrame::GetLastFocusablePane() const {
  for (auto it = panes_.rbegin(); it != panes_.rend(); ++it)
    if (*it && (*it)->IsFocusable()) return *it;
  return nullptr;
}

bool CQdViewFrame::NextPane() {
  if (!current_) return true;
  size_t idx = panes_.size();
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i] == current_) idx = i;
  current_ = GetFirstFocusablePane();
  for (size_t i = idx + 1; i < panes_.size(); ++i) {
    if (panes_[i] && panes_[i]->IsFocusable()) {
      current_ = panes_[i];
      break;
    }
  }
  if (!current_) return false;
  current_->EnterFromStart();
  current_->Activate();
  return true;
}

bool CQdViewFrame::PreviousPane() {
  if (!current_) return true;
  size_t idx = panes_.size();
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i] == current_) idx = i;
  current_ = GetLastFocusablePane();
  for (size_t i = std::min(idx, panes_.size()); i-- > 0;) {
    if (panes_[i] && panes_[i]->IsFocusable()) {
      current_ = panes_[i];
      break;
    }
  }
  if (!current_) return false;
  current_->EnterFromEnd();
  current_->Activate();
  return true;
}

void CQdViewFrame::ActivateFrame() {
  plat::ChildFrame::ActivateFrame();
  if (current_) current_->Activate();
}

void CQdViewFrame::SetStatusText(const CStr& text) {
  if (statusBar_.Exists()) statusBar_.SetSimpleText(text.View());
}

bool CQdViewFrame::HandleFrameMnemonic(char16_t key) {
  for (CQdFrameInterface* p : panes_)
    if (p && p->IsFocusable() && p->HandlePaneMnemonic(key)) return true;
  return false;
}

void CQdViewFrame::SetMinTrackRect(const plat::Rect& r) {
  minTrack_ = r;
  ApplyTrackLimits();
}

void CQdViewFrame::SetMaxTrackRect(const plat::Rect& r) {
  if (maxTrack_.Width() == 0 && maxTrack_.Height() == 0) SetMaximizeBox(false);
  maxTrack_ = r;
  ApplyTrackLimits();
}

void CQdViewFrame::ApplyTrackLimits() {
  plat::Size minimum{minTrack_.Width(), minTrack_.Height()};
  // The client area holds each pane at its place with at least its minimum
  // size. A pane's maximum bounds only the pane: the frame may be larger.
  for (CQdFrameInterface* p : panes_) {
    plat::Window* w = p ? p->GetPaneWindow() : nullptr;
    if (!w) continue;
    SPaneTrackInfo info;
    p->OnMinMaxInfo(info);
    const plat::Rect at = w->GetWindowRect();
    if (info.minTrackWidth > 0) minimum.cx = std::max(minimum.cx, std::max(0, at.left) + info.minTrackWidth);
    if (info.minTrackHeight > 0) minimum.cy = std::max(minimum.cy, std::max(0, at.top) + info.minTrackHeight);
  }
  SetTrackLimits(minimum, {maxTrack_.Width(), maxTrack_.Height()});
}

void CQdViewFrame::OnClose() {
  OnClosing();
  DestroyWindow();
}
