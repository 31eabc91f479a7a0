// CQdFormDialog: every dialog whose controls edit data. It is a dialog from
// a template and the field container of its controls: it turns its accept
// (control 2124, else OK) and Cancel buttons into button fields, binds and
// loads the fields when it opens, refuses OK while a field holds an error,
// stores the focused field before it closes, reverts the tracked data when
// cancelled, and calls the owner's optional callbacks on open, accept and
// cancel. Modal (RunModal) or modeless (CreateModeless: the dialog deletes
// itself once its window is gone, observers are told first).
//
// CModelessOwner keeps a modeless dialog for an owner; CMessageFormDlg adds
// a status bar with the focused field's error text; CQdPostErrorDlg shows
// one message with configurable button captions.
#pragma once
#include <functional>
#include <vector>

#include "forms/EditorBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/StatusBar.h"

class CQdButtonField;

enum : int { kAcceptButtonId = 2124 };
enum : unsigned { IDS_DIALOG_NOT_OPENED = 1403 };

// A combo that browses a list of files or records and takes entries (an
// attribute filter: attribute id, the text it must hold, whether it must
// equal it) from the dialog that holds it.
class IBrowseCombo {
 public:
  virtual ~IBrowseCombo() = default;
  virtual void AddBrowseEntry(uint16_t id, const CStr& text, bool flag) = 0;
};

class CQdFormDialog : public plat::Dialog, public CQdEditorBase {
 public:
  class IObserver {
   public:
    virtual void OnDialogDestroyed() = 0;
    virtual ~IObserver() = default;
  };

  CQdFormDialog(plat::Window* parent, int templateId);
  ~CQdFormDialog() override;

  void SetOpenCallback(std::function<void()> f) { onOpen_ = std::move(f); }
  void SetAcceptCallback(std::function<void()> f) { onAccept_ = std::move(f); }
  void SetCancelCallback(std::function<void()> f) { onCancel_ = std::move(f); }

  bool RunModal();
  bool CreateModeless(plat::Window* parent);
  bool CreateModelessFromTemplate(plat::Window* parent, int templateId);
  bool IsModeless() const { return modeless_; }
  bool IsCancelled() const { return cancelled_ != 0; }
  void AddObserver(IObserver* o);
  void RemoveObserver(IObserver* o);
  // Its width and height (when not zero) bound the size the user can drag
  // the window to, from the moment the window exists.
  void SetMinTrackRect(const plat::Rect& r);
  const plat::Rect& GetMinTrackRect() const { return minTrack_; }
  CQdButtonField* GetAcceptField() const { return acceptField_; }
  CQdButtonField* GetCancelField() const { return cancelField_; }
  // Runs the accept or cancel sequence as the buttons do.
  void OnAccept();
  // The entry handed to every browse combo among the dialog's fields.
  void UpdateBrowseCombos(uint16_t id, const CStr& text, bool flag);

  virtual bool CanAccept() { return true; }
  virtual bool CanCancel() { return true; }
  // The minimum tracking size the window is given.
  struct SMinMaxInfo {
    int minTrackWidth = 0;
    int minTrackHeight = 0;
  };
  virtual void SetMinTrackSize(SMinMaxInfo& info);
  virtual void OnActivated(int state, plat::Window* other, bool minimized) {}
  virtual void OnDestroying() {}

  // A modal loop of another window disables this dialog's own window and
  // enables it again once the loop has ended.
  void BeginModalState() override;
  void EndModalState() override;

  plat::Window* GetWnd() override { return Exists() ? static_cast<plat::Window*>(this) : nullptr; }
  void OnFieldError(CQdField* field) override;
  void OnFieldErrorCleared(CQdField* field) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override { OnAccept(); }
  void OnCancel() override;
  bool OnCommand(int id, int code) override;
  void OnDestroy() override;
  void OnActivate(int state, plat::Window* other, bool minimized) override;
  void CloseWith(int result);
  void ApplyMinTrackSize();

  uint16_t cancelled_ = 1;
  CQdButtonField* acceptField_ = nullptr;
  CQdButtonField* cancelField_ = nullptr;

 private:
  std::vector<IObserver*> observers_;
  plat::Rect minTrack_;
  bool modeless_ = false;
  int templateId_;
  std::function<void()> onOpen_, onAccept_, onCancel_;
  bool selfDelete_ = false;
  // The cursor when the dialog was made, current again once it is gone.
  plat::SavedCursor savedCursor_;
};

class CModelessOwner : public CQdFormDialog::IObserver {
 public:
  explicit CModelessOwner(CQdFormDialog* dialog);
  ~CModelessOwner() override;
  bool Create(plat::Window* parent);
  void OnDialogDestroyed() override { dialog_ = nullptr; }
  CQdFormDialog* GetDialog() const { return dialog_; }

 private:
  CQdFormDialog* dialog_;
};

class CMessageFormDlg : public CQdFormDialog {
 public:
  // withStatusBar false: a small form whose grid or fields say what they
  // need themselves; no bar is added below its template.
  CMessageFormDlg(plat::Window* parent, int templateId, bool readOnly = false, bool visibleAtStart = true,
                  bool withStatusBar = true);
  bool InitFields() override;
  void ShowStatusText(const CStr& text) override;
  void OnFieldError(CQdField* field) override;
  void OnFieldErrorCleared(CQdField* field) override;
  bool CanAccept() override;
  plat::StatusBar& GetStatusBar() { return statusBar_; }
  static constexpr int kBarHeight = 23;

 private:
  bool readOnly_;
  bool visibleAtStart_;
  bool withStatusBar_;
  plat::StatusBar statusBar_;
};

class CQdPostErrorDlg : public CQdFormDialog {
 public:
  CQdPostErrorDlg(plat::Window* parent, const CStr& message, bool kind, bool showCancel, const CStr& acceptCaption = {},
                  const CStr& cancelCaption = {});
  enum : int { kMessageId = 1007, kTemplateKind = 1259, kTemplateOther = 1263 };

 protected:
  bool OnInitDialog() override;

 private:
  CStr message_;
  CStr acceptCaption_, cancelCaption_;
  bool showCancel_;
};
