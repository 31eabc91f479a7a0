// plat::Window: our handle of an on-screen window (a dialog, a control, a
// frame). A Window object either owns the window it created (dialogs, frames,
// buttons made at run time) or is attached to an existing child control of
// another window by id (SubclassDlgItem), the way form fields take over the
// controls of a dialog template. The attached object is the control's
// permanent object: it receives the control's notifications through the
// virtual handlers below, and lookups (GetDlgItem, GetChildren) answer it.
// Controls nobody attached answer a handle owned by the control itself, valid
// while the control exists.
//
// Posted messages are typed: Post<T>(value) delivers a copy of the value to
// the handler installed with OnPosted<T>, later on the UI thread, and only
// while this object and its window exist.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Types.h"

namespace plat {

namespace detail {
struct Dispatch;
}

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Attaching to a child control of parent by its id. False when the parent
  // has no such child or this object is attached already.
  bool SubclassDlgItem(int id, Window& parent);
  void UnsubclassWindow();
  // Destroys the window when this object created it (no effect otherwise).
  void DestroyWindow();
  // Destroys the child control with the id anywhere below this window,
  // whoever made it (a control of the dialog template too), so that another
  // can take its place; an object attached to it is left without a window.
  // False when there is no such control.
  bool DestroyDlgItem(int id);

  // The window exists (created or attached, and not destroyed since).
  bool Exists() const;
  // The window, or a window it lies in, is being destroyed: the focus is
  // taken from it first, so its focus-out arrives while this holds.
  bool IsBeingDestroyed() const;
  // Identity of the underlying window: equal keys, same window. Null when none.
  const void* Key() const;
  bool IsSameWindow(const Window* other) const;

  int GetDlgCtrlID() const;
  // The child control with the id anywhere below this window, or null.
  Window* GetDlgItem(int id) const;
  Window* GetParent() const;
  // The top-level window that holds this one (itself when it is top-level).
  Window* GetTopLevel() const;
  // Direct children, first created first (the classic z-order from the top).
  std::vector<Window*> GetChildren() const;
  // The next (or previous) control after `from` in the tab order of this
  // window that is visible, enabled and a tab stop; wraps around. With a null
  // `from` the first (or last) one.
  Window* GetNextTabItem(const Window* from, bool previous = false) const;
  // The permanent object of a window, or null when nobody attached one.
  static Window* PermanentOf(const Window* handle);
  // Moves this window among its siblings to just after `previous` (to the
  // first place when null), in the z-order and the tab order alike.
  void SetZOrderAfter(const Window* previous);

  std::u16string GetWindowText() const;
  void SetWindowText(std::u16string_view text);
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;  // the window itself is enabled
  void ShowWindow(bool show = true);
  bool IsWindowVisible() const;  // shown, and so are its parents
  void TakeFocus();
  bool HasKeyboardFocus() const;
  void InvalidateWindow(bool erase = true);
  void UpdateNow();
  // Suspends (false) and resumes (true) redrawing.
  void SetRedraw(bool redraw);

  uint32_t GetStyle() const;
  uint32_t GetExStyle() const;
  void ModifyStyle(uint32_t remove, uint32_t add);

  Rect GetWindowRect() const;   // in the parent's client coordinates (screen for top level)
  Rect GetClientRect() const;   // origin 0, 0
  void MoveWindow(const Rect& r);
  // The smallest and largest size the window takes (0: no limit in that
  // direction); a move to another size is held within them.
  void SetSizeLimits(const Size& minimum, const Size& maximum);
  void SetFont(const Font& font);
  Font GetFont() const;
  int MeasureText(std::u16string_view text) const;  // width in the window's font
  int GetDpi() const;

  // The big (or small) icon of the window; a top-level window shows it in
  // its caption and the task bar. Answers the icon it replaces.
  Icon SetIcon(const Icon& icon, bool big = true);
  Icon GetIcon(bool big = true) const;

  // Background of the window (edit boxes: their text area). A colour set
  // here stays until reset; OnCtlColor, when overridden, is asked again at
  // every repaint and at Invalidate and wins.
  void SetBackgroundColor(Color c);
  void ResetBackgroundColor();
  bool GetBackgroundColor(Color& c) const;
  // Text colour of the window (a label's, a button's); kept until reset.
  void SetTextColor(Color c);
  void ResetTextColor();
  bool GetTextColor(Color& c) const;

  // Typed posted messages.
  template <class T>
  bool Post(T message) {
    return PostErased(std::type_index(typeid(T)), std::make_shared<T>(std::move(message)));
  }
  template <class T>
  void OnPosted(std::function<void(const T&)> handler) {
    SetPostedHandler(std::type_index(typeid(T)),
                     [h = std::move(handler)](const void* p) { h(*static_cast<const T*>(p)); });
  }
  // Numbered messages with two integer parameters, delivered to OnMessage.
  bool PostMessage(unsigned message, int64_t wParam = 0, int64_t lParam = 0);
  // Delivers OnFocusOut(nullptr) to this object later without moving the
  // keyboard focus, so a field being edited stores its value.
  bool PostKillFocus();
  // Acts on the control as its Alt+mnemonic would: a button is clicked, any
  // other control takes the focus (a label gives it to its buddy). Posted;
  // DONE runs once the click's handlers have returned (or the window went).
  bool PostMnemonic(std::function<void()> done = {});

 protected:
  // Handlers, called on the permanent object of a window.
  virtual void OnFocusIn(Window* previous) {}
  virtual void OnFocusOut(Window* next) {}
  // A notification of this control to itself (the classic reflected
  // notification: BN_CLICKED, EN_CHANGE, CBN_SELCHANGE ...). It still reaches
  // the parent's OnCommand afterwards.
  virtual void OnReflectedNotify(int code) {}
  // A notification (or menu command, code 0 or 1) of a child with the id;
  // true when handled.
  virtual bool OnCommand(int id, int code) { return false; }
  // A typed character; false drops it.
  virtual bool OnChar(char32_t ch) { return true; }
  virtual void OnKeyDown(int virtualKey) {}
  virtual void OnKeyUp(int virtualKey) {}
  // The user pastes; false cancels the paste.
  virtual bool OnPaste() { return true; }
  // Asked before painting: true with a colour paints the background so.
  virtual bool OnCtlColor(Color& background) { return false; }
  virtual void OnMessage(unsigned message, int64_t wParam, int64_t lParam) {}
  // The window is about to be destroyed (its children still exist).
  virtual void OnDestroy() {}

 public:
  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  bool PostErased(std::type_index type, std::shared_ptr<const void> payload);
  void SetPostedHandler(std::type_index type, std::function<void(const void*)> handler);
  std::unique_ptr<Impl> impl_;
  friend struct detail::Dispatch;
};

}  // namespace plat
