// plat::ViewWindow: a plain child window that holds controls created at run
// time (a bar of docked buttons in a frame). Unlike a template pane it tells
// its owner about size changes, keeps Tab and Shift+Tab among its own tab
// stops as a dialog does (Ctrl+Tab is left to the MDI frame), and hands its
// owner the Alt+key presses that no control's mnemonic took.
//
// UI thread only.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class ViewWindow : public Window {
 public:
  ViewWindow() = default;
  ~ViewWindow() override;
  bool Create(Window& parent, const Rect& rect, int childId, uint32_t style);

 protected:
  // The client area has its new size (also when it is first shown).
  virtual void OnSize(int cx, int cy) {}
  // Alt+key without Ctrl that no control took; true consumes it.
  virtual bool OnAltKey(char16_t key) { return false; }

 private:
  friend struct ViewWindowAccess;
};

}  // namespace plat
