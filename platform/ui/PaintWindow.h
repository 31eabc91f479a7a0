// plat::PaintWindow: a child window that paints itself through
// plat::DrawContext and hears the mouse, the keys, the wheel, its size, the
// focus and its own timers. The report page and item windows and the graph
// windows are built on it.
//
// Scroll bars (WS_VSCROLL, WS_HSCROLL in the style) belong to the window but
// their ranges and positions are the owner's: SetScrollInfo describes a bar
// in the classic terms (minimum, maximum, page, position; the largest
// position is maximum - page + 1), a bar is shown only while it can scroll,
// and what the user does on a bar arrives as OnScroll with the classic
// request codes. The bar moves only when the owner writes it back. The client
// area is the window less the bars shown; OnSize reports it.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace plat {

// Mouse and key state in handlers, with the classic values.
enum : unsigned {
  MK_LBUTTON = 0x1,
  MK_RBUTTON = 0x2,
  MK_SHIFT = 0x4,
  MK_CONTROL = 0x8,
  MK_MBUTTON = 0x10,
  MK_ALT = 0x20,
};

enum class MouseButton { Left, Right, Middle };

// Scroll request codes, as the bars send them.
enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// Virtual keys of navigation that VK_* in Types.h leaves out.
enum : int { VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
             VK_F9 = 0x78, VK_INSERT = 0x2D };

struct ScrollInfo {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;
  int trackPos = 0;
};

enum class CursorShape { Arrow, Wait, Cross, SizeNS, SizeWE, SizeAll, Hand, IBeam };

class PaintWindow : public Window {
 public:
  PaintWindow();
  ~PaintWindow() override;

  // Creates the window as a child of parent at rect (parent's client
  // coordinates). WS_VSCROLL and WS_HSCROLL give it scroll bars, WS_TABSTOP
  // lets it take the focus by Tab and click, WS_BORDER draws a one-pixel
  // frame inside the window.
  bool Create(Window& parent, const Rect& rect, int childId, uint32_t style);

  // Whether a click or Tab gives the window the keyboard focus (WS_TABSTOP
  // at creation: both; otherwise a click only); false: never.
  void SetFocusable(bool clicks, bool tabs);

  // The client area (the window less its scroll bars and border).
  Size GetClientSize() const;
  // Screen pixels per inch of the window.
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;

  // Scroll bars (vertical true: the vertical bar).
  ScrollInfo GetScrollInfo(bool vertical) const;
  void SetScrollInfo(bool vertical, const ScrollInfo& info, bool redraw = true);
  int GetScrollPos(bool vertical) const { return GetScrollInfo(vertical).pos; }
  // Moves the painted contents and every child window by (dx, dy) and
  // repaints what was uncovered.
  void ScrollContents(int dx, int dy);

  // Mouse capture: moves and the button release come here while captured.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;
  void SetCursor(CursorShape shape);
  // The mouse position in client coordinates.
  Point GetCursorPos() const;

  // Timers: OnTimer(id) every `milliseconds` until killed. Setting an id
  // again restarts it.
  void SetTimer(int id, int milliseconds);
  void KillTimer(int id);

  // The window first created among the parent's children with a free id:
  // the smallest id from `first` that no child of parent uses.
  static int UniqueChildId(const Window& parent, int first = 1000);
  // Lines one wheel notch scrolls (the platform's setting, 3 by default).
  static int WheelScrollLines();
  // The modifier keys held now (MK_SHIFT, MK_CONTROL, MK_ALT).
  static unsigned KeyModifiers();

  // Paints the window into a context (as a paint would), for tests and
  // captures: the whole client area.
  void PaintInto(DrawContext& dc);

  // Shows a popup menu of the items at p (client coordinates) and answers
  // the id chosen, 0 when none. Under a script (tests) the script answers.
  int TrackPopupMenu(const std::vector<MenuItemInfo>& items, Point p);
  // The same over any window (a grid or another control), p in its client
  // coordinates; the same script answers in tests.
  static int TrackPopupMenuOver(Window& w, const std::vector<MenuItemInfo>& items, Point p);
  static void SetPopupMenuScript(std::function<int(const std::vector<MenuItemInfo>&)> script);

  // Delivers input as the user's hands would, for tests and scripted runs.
  void SimulateMouse(MouseButton button, Point p, unsigned keys, bool down, bool doubleClick = false);
  void SimulateMouseMove(Point p, unsigned keys);
  void SimulateKey(int virtualKey, unsigned keys);
  void SimulateWheel(int delta, Point p, unsigned keys);

 protected:
  // The client area needs painting; `dirty` is the part that does. The
  // context comes with the window's font-free default state; the background
  // is not filled before.
  virtual void OnPaint(DrawContext& dc, const Rect& dirty) {}
  virtual void OnSize(int cx, int cy) {}
  virtual void OnMouseDown(MouseButton button, Point p, unsigned keys) {}
  virtual void OnMouseUp(MouseButton button, Point p, unsigned keys) {}
  virtual void OnDoubleClick(MouseButton button, Point p, unsigned keys) {}
  virtual void OnMouseMove(Point p, unsigned keys) {}
  virtual void OnMouseLeave() {}
  // delta: 120 per notch, positive away from the user. False passes the
  // wheel on to the parent window.
  virtual bool OnMouseWheel(int delta, Point p, unsigned keys) { return false; }
  // A key press (Tab included); true when handled. Unhandled keys go on to
  // the parent as they would for any control.
  virtual bool OnKey(int virtualKey, unsigned keys) { return false; }
  virtual void OnScroll(bool vertical, int code, int trackPos) {}
  virtual void OnTimer(int id) {}

 public:
  struct PaintImpl;

 private:
  std::unique_ptr<PaintImpl> paint_;
  friend struct PaintWindowAccess;
};

}  // namespace plat
