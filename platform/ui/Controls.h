// The basic controls of dialogs: static texts, group boxes, buttons (push,
// check, radio) and edit boxes. Each is a Window that is attached to a
// control of a dialog template (SubclassDlgItem) or created at run time
// (Create). Notifications reach the attached object's handlers (Window.h)
// and then the parent's OnCommand.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class Static : public Window {
 public:
  // Creates a static text in parent (style SS_* bits, WS_VISIBLE implied).
  bool Create(Window& parent, int id, std::u16string_view text, const Rect& pixels, uint32_t style = 0);
  // The picture shown in place of the text (a null icon clears it); answers
  // the one it replaces. SS_ICON controls of a template start with the icon
  // their text names.
  Icon SetImage(const Icon& icon);
  Icon GetImage() const;
};

class GroupBox : public Window {};

class Button : public Window {
 public:
  // Creates a button in parent; style holds the BS_* kind and WS_* bits.
  bool Create(Window& parent, int id, std::u16string_view text, const Rect& pixels, uint32_t style);
  int GetCheck() const;      // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  void SetCheck(int state);  // no notification
  bool IsCheckBox() const;
  bool IsRadioButton() const;
  bool IsPushButton() const;
  // Clicks the button as the user would (notifications follow).
  void Click();
  // The default push button of its dialog (drawn as such, Enter clicks it).
  void SetDefault(bool isDefault);
  // Whether the toolkit clicks the button itself when Enter is pressed on
  // it (a push button of a dialog); check boxes and radio buttons never.
  bool ClicksOnEnter() const;
  // The picture of a push button, at its own size: beside the text, or
  // alone when the button has the BS_ICON style (its text is then only its
  // window text). BS_LEFT and BS_RIGHT put picture and text at that side.
  // A null icon removes it; answers the one it replaces.
  Icon SetImage(const Icon& icon);
  Icon GetImage() const;
  // The picture shown instead while the mouse is over the button (a null
  // icon: the picture stays as it is).
  void SetHoverImage(const Icon& icon);
  Icon GetHoverImage() const;
  bool IsHovering() const;
  // The text shown while the mouse rests on the button, as it is (no
  // mnemonics); empty for none.
  void SetToolTip(std::u16string_view text);
  std::u16string GetToolTip() const;
};

class Edit : public Window {
 public:
  bool Create(Window& parent, int id, const Rect& pixels, uint32_t style);
  // Characters the control takes at most (0: no limit of ours).
  void SetLimitText(int maxChars);
  int GetLimitText() const;
  // Selection; (0, -1) selects all, (-1, -1) none.
  void SetSel(int start, int end, bool noScroll = false);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(std::u16string_view text);
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  bool IsMultiLine() const;
  void SetPassword(bool on);
  // Pastes the clipboard's text at the caret as the user's paste does
  // (OnPaste is asked first).
  void Paste();
  // A browse button inside the box ("..."); pressing it calls OnBrowse.
  void EnableBrowseButton(bool enable = true);
  bool HasBrowseButton() const;
  // Presses the browse button as the user would.
  void Browse();

 protected:
  virtual void OnBrowse() {}
};

// Text on the system clipboard (empty when it holds none).
std::u16string GetClipboardText();
void SetClipboardText(std::u16string_view text);

}  // namespace plat
