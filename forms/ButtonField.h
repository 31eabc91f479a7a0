// CQdButtonField: a push button of a form. It binds no data; a click (or
// Enter on the button) fires code 1 with its control id on its clicked
// server, and the click then still reaches the dialog's own handling.
#pragma once
#include <functional>

#include "forms/EventServer.h"
#include "forms/Field.h"
#include "platform/ui/Controls.h"

class CQdButtonField : public plat::Button, public CQdField, public CQdFieldClickedMixin {
 public:
  explicit CQdButtonField(int controlId, CQdEditorBase* container = nullptr);
  CQdButtonField(int controlId, std::function<void()> onClick);
  CQdButtonField(int controlId, std::function<void(unsigned)> onClick);
  ~CQdButtonField() override;

  // Further constructors: the field comes with its button window made at
  // once in the container's window; the caller adds it to the container.
  //
  // The dialog item with the id gives way to a button of the style with the
  // same text, id and place (and place in the tab order), showing the icon
  // of the resource module. Without such an item (or container window) the
  // field has no window.
  static CQdButtonField* CreateIconButton(CQdEditorBase* container, int controlId, int iconId, uint32_t style);
  // A new button (style 0: visible tab stop) in the dialog font. With an
  // icon id it is an icon button (BS_ICON) whose caption, without its first
  // "&", is the tooltip.
  static CQdButtonField* CreateButton(CQdEditorBase* container, const plat::Rect& pixels, uint32_t style,
                                      const CStr& caption, int controlId, int iconId = 0);

  bool SetContainer(CQdEditorBase* container) override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
  bool EnableNotify(bool enable) override;
  const void* GetDataAddress() const override { return nullptr; }

 protected:
  // Attaches the dialog item (shared by the kinds on a button).
  bool AttachButton(CQdEditorBase* container);
  virtual void OnClicked();
  void OnReflectedNotify(int code) override;
  // Enter on the button is a click as well (a check box or radio button
  // keeps its state: Enter runs what a click runs, it does not toggle).
  // Where the toolkit clicks a push button on Enter itself, that click is
  // the one.
  void OnKeyDown(int virtualKey) override;
  void OnFocusIn(plat::Window* previous) override { CQdField::OnSetFocus(previous); }
  void OnFocusOut(plat::Window* next) override { CQdField::OnKillFocus(next); }
};
