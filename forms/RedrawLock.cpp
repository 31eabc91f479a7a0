#include "forms/RedrawLock.h"

#include "platform/ui/Window.h"

CRedrawLock::CRedrawLock(plat::Window* window, bool repaintAtEnd) : window_(window), repaint_(repaintAtEnd) {
  if (window_ && window_->Exists()) window_->SetRedraw(false);
  else window_ = nullptr;
}

CRedrawLock::~CRedrawLock() {
  if (!window_ || !window_->Exists()) return;
  window_->SetRedraw(true);
  if (repaint_) {
    window_->InvalidateWindow(true);
    window_->UpdateNow();
  }
}
