// CRedrawLock: stops redrawing of a window for its lifetime (editors use it
// around bulk changes of their controls); at the end redrawing is switched
// on again and, when asked, the whole window is repainted at once.
#pragma once

namespace plat {
class Window;
}

class CRedrawLock {
 public:
  explicit CRedrawLock(plat::Window* window, bool repaintAtEnd = true);
  ~CRedrawLock();
  CRedrawLock(const CRedrawLock&) = delete;
  CRedrawLock& operator=(const CRedrawLock&) = delete;

 private:
  plat::Window* window_;
  bool repaint_;
};
