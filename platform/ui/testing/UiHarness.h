// The GUI test harness: drives windows of the layer headless on Qt's
// offscreen platform the way a person would — finds controls by id, types,
// clicks, pastes, reads their state, answers the next modal dialogs and
// message boxes from a script, and saves any window as a PNG picture.
//
// One UiHarness per test. While it lives, a modal loop that no script
// expects is ended at once (IDCANCEL) and recorded, so a test never hangs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

namespace plat::testing {

class UiHarness {
 public:
  UiHarness();
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  // Shows a top-level window, makes it the active window and lets it settle.
  void Show(Window& window);
  void Process();

  Window* Control(Window& parent, int id);
  bool Has(Window& parent, int id);
  void Focus(Window& parent, int id);
  // Focuses the control (as a click would) and types the characters one key
  // at a time; '\b' is Backspace, '\r' is Enter, '\t' is Tab.
  void Type(Window& parent, int id, std::u16string_view text);
  // Types into the control that has the focus.
  void TypeKeys(std::u16string_view text);
  // Selects all of the control's text and deletes it with the Delete key.
  void ClearText(Window& parent, int id);
  void PressKey(Window& parent, int id, int virtualKey);
  // Clicks a button (the focus moves to it first, as with the mouse).
  void Click(Window& parent, int id);
  // The mouse comes over the control (inside) or leaves it, as the window
  // system tells it.
  void Hover(Window& parent, int id, bool inside);
  // Selects a list-box row (or a combo's entry) as a click does (the control tells its parent).
  void SelectListItem(Window& parent, int id, int index);
  // Puts the text on the clipboard and pastes it with Ctrl+V.
  void Paste(Window& parent, int id, std::u16string_view text);
  // Moves the focus to the next (or previous) tab stop.
  void Tab(bool backwards = false);
  // Presses a virtual key ('A'..'Z', '0'..'9', VK_F1 ...) with modifiers on
  // the window that has the focus (shortcuts and accelerators see it first).
  void SendKeys(int virtualKey, bool control = false, bool shift = false, bool alt = false);
  // Presses Alt+key on the window that has the focus.
  void AltKey(char16_t key);

  std::u16string Text(Window& parent, int id);
  bool IsEnabled(Window& parent, int id);
  bool IsVisible(Window& parent, int id);
  bool HasFocus(Window& parent, int id);
  int Check(Window& parent, int id);  // BST_*
  // The background colour the control is painted with now.
  Color Background(Window& parent, int id);

  // Scripts: the next modal dialog runs `script` once it shows (the script
  // ends it, e.g. by clicking IDOK); the next message box is answered.
  void OnNextModal(std::function<void(Dialog&)> script);
  void AnswerNextMessageBox(int answer);
  // The next modal dialog is a file dialog (the test fails otherwise): the
  // path (stored form) is typed as its name and accepted as OK accepts it;
  // an empty path cancels. A refused name cancels too, after the refusal.
  void AnswerNextFileDialog(const std::u16string& path);
  void AnswerNextMessageBox(std::function<int(const MessageBoxInfo&)> script);
  const std::vector<MessageBoxInfo>& MessageBoxesShown() const;
  // The texts of the message boxes shown since the last call.
  std::vector<std::u16string> TakeMessageBoxTexts();
  // Modal loops that no script expected (each ended with IDCANCEL).
  const std::vector<std::u16string>& Unscripted() const { return unscripted_; }

  // Saves the window as PNG; with frame, top-level windows get a caption bar
  // drawn around them as a window manager would.
  bool Grab(Window& window, const std::string& pngPath, bool frame = true);
  // <build>/test-output/<name>, created on demand (outside the source tree).
  static std::string OutputPath(const std::string& name);

 private:
  std::vector<std::u16string> unscripted_;
  size_t boxesTaken_ = 0;
};

}  // namespace plat::testing
