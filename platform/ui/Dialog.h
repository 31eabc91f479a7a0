// plat::Dialog: a dialog built from a template of the resource module, run
// modally (DoModal answers the result given to EndDialog: IDOK, IDCANCEL ...,
// or -1 when the template is missing) or modeless (Create / DestroyWindow).
// OnInitDialog runs after the controls exist and before the dialog shows.
// The OK and Cancel buttons, Enter on the default button, Escape and the
// close box reach OnCommand and then OnOK / OnCancel, which end the dialog
// unless a derived class decides otherwise.
#pragma once
#include <memory>

#include "platform/ui/Window.h"

namespace plat {

struct DialogTemplate;

class Dialog : public Window {
 public:
  explicit Dialog(int64_t templateId, Window* parent = nullptr);
  ~Dialog() override;

  int DoModal();
  bool Create();  // modeless: build, init and show
  // Modeless from another template under another parent (both kept for the
  // dialog's later windows); false while the window exists.
  bool Create(int64_t templateId, Window* parent);
  void EndDialog(int result);
  bool IsModal() const;
  // EndDialog was called (the modal loop ends as soon as it runs again).
  bool IsEnded() const { return ended_; }
  int64_t GetTemplateId() const { return templateId_; }
  Window* GetOwner() const { return parent_; }
  std::shared_ptr<const DialogTemplate> GetTemplate() const;
  // A window over the program's own work (the wait for a script) ends by
  // itself when that work ends or is stopped: a person may simply leave it.
  virtual bool EndsByItself() const { return false; }

  // Radio buttons of one run: checks `check`, unchecks the others of first..last.
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;  // 0 when none
  void SetDefID(int id);
  int GetDefID() const;
  // Moves the focus to the control (as the dialog manager does: edit text
  // is selected).
  void GotoDlgCtrl(Window* control);

  // The smallest size the user may drag a resizable dialog to (0: no bound in
  // that direction); a dialog of fixed size keeps its size.
  void SetMinimumTrackSize(int width, int height);
  Size GetMinimumTrackSize() const;

  // Converts a rectangle of dialog units of this dialog's font to pixels.
  Rect MapDialogRect(const Rect& dialogUnits) const;

  // Hook for owners that do not derive: runs after OnInitDialog.
  void SetInitHook(std::function<void(Dialog&)> hook) { initHook_ = std::move(hook); }

  // While a modal dialog or message box runs, every other modeless dialog
  // that is shown is in the modal state: BeginModalState when the modal loop
  // starts, EndModalState once it has ended (a dialog destroyed meanwhile is
  // left alone; nested loops enter a dialog once). Base: nothing.
  virtual void BeginModalState() {}
  virtual void EndModalState() {}
  bool IsInModalState() const { return inModalState_; }

 protected:
  virtual bool OnInitDialog();  // true: the first tab stop gets the focus
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // The dialog became the active window (state 1) or stopped being it (0);
  // other is the window that takes over, when known.
  virtual void OnActivate(int state, Window* other, bool minimized) {}
  bool OnCommand(int id, int code) override;

 private:
  bool Build();
  void DestroyBuilt();
  int64_t templateId_;
  Window* parent_;
  bool modal_ = false;
  bool ended_ = false;
  bool inModalState_ = false;
  int result_ = -1;
  std::function<void(Dialog&)> initHook_;
  friend struct detail::Dispatch;
  friend class ModalStateScope;
};

// For the length of a modal loop over `running` (a dialog's or a message
// box's window): the other shown modeless dialogs are in the modal state.
class ModalStateScope {
 public:
  explicit ModalStateScope(const Window* running);
  ~ModalStateScope();
  ModalStateScope(const ModalStateScope&) = delete;
  ModalStateScope& operator=(const ModalStateScope&) = delete;

 private:
  struct Entered;
  std::unique_ptr<Entered> entered_;
};

}  // namespace plat
