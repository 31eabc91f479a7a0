// CQdField: the base of every form field — one control of a dialog or view
// (or, for a radio group, a run of controls) bound to the data member it
// edits. It knows its control id, validates what the user typed, holds its
// error code and status text, and tells the editor that owns it about focus,
// errors and changes. Show/Enable calls made before the control exists are
// remembered and applied when the field binds to its control.
// UI thread only.
#pragma once
#include <vector>

#include "core/Str.h"

namespace plat {
class Window;
}
class CQdEditorBase;

// String ids of the field error texts.
enum : unsigned {
  IDS_FIELD_ERROR = 1700,          // code 6 and unknown codes
  IDS_FIELD_EMPTY = 1701,          // 1
  IDS_FIELD_OUT_OF_RANGE = 1702,   // 2
  IDS_FIELD_ERROR_3 = 1704,        // 3
  IDS_FIELD_BAD_CHARACTER = 1705,  // 4
  IDS_FIELD_WARNING = 1706,        // 5
  IDS_FIELD_ERROR_7 = 1708,        // 7
  IDS_FIELD_NO_FOLDER = 1709,      // 8
};

class CQdField {
 public:
  explicit CQdField(int controlId, CQdEditorBase* container = nullptr);
  virtual ~CQdField();
  CQdField(const CQdField&) = delete;
  CQdField& operator=(const CQdField&) = delete;

  // Virtual operations, in the order the field kinds override them.
  virtual bool SetContainer(CQdEditorBase* container);
  virtual void SetText(const CStr& text);
  virtual CStr GetText();
  virtual void Enable(bool enable);
  virtual void Disable();
  virtual bool IsEnabled();
  virtual void Show(bool show);
  virtual void Hide();
  virtual bool IsVisible();
  virtual bool IsActive();
  virtual bool HasFocus();
  virtual void SetFocus();
  virtual plat::Window* GetWnd() = 0;
  virtual plat::Window& GetControl() = 0;
  virtual std::vector<plat::Window*> GetWindows();
  virtual bool EnableNotify(bool enable);
  virtual const void* GetDataAddress() const = 0;
  virtual bool Save();
  virtual void Load() {}
  virtual int Validate() { return 0; }
  virtual bool HasError() const { return errorCode_ != 0; }
  virtual void OnSetFocus(plat::Window* previous);
  virtual void OnKillFocus(plat::Window* next);
  // The field takes what was typed into it, as when the focus leaves it, and
  // tells its listeners; the focus stays. A command that acts on the data
  // while a field is being edited (Save All from the menu) runs this first.
  virtual void CommitEdit();
  virtual void SetErrorText(int errorCode);
  virtual void ShowStatusText();
  virtual void MarkModified();
  virtual bool AcceptsMnemonic() const { return true; }
  // The caption the user reads beside the field (its label, or the static
  // text just before it in the form), without mnemonic mark and colon;
  // empty when it has none. Messages about the field name it so.
  virtual CStr GetLabelText();

  // With clear: drop the error (container told). Without: set the code when
  // the field holds none yet (a field in error keeps its first code).
  void SetError(bool clear, int errorCode = 0, bool refresh = true);
  void SetErrorCode(int errorCode) { errorCode_ = errorCode; }
  void SuppressModifiedNotice() { marksModified_ = false; }
  void Invalidate(bool erase = true);
  void ApplyRememberedState();

  int GetControlId() const { return controlId_; }
  CQdEditorBase* GetContainer() const { return container_; }
  int GetErrorCode() const { return errorCode_; }
  const CStr& GetErrorText() const { return errorText_; }
  bool IsNotifyEnabled() const { return notify_; }
  bool IsDirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }
  bool IsStoringEnabled() const { return storingEnabled_; }
  void EnableStoring(bool enable) { storingEnabled_ = enable; }
  bool IsInitialised() const { return initialised_; }
  void SetInitialised(bool done) { initialised_ = done; }
  const CStr& GetTextCache() const { return textCache_; }

  static unsigned ErrorMessageId(int errorCode);

 protected:
  // Validates and stores a changed text (what losing the focus does).
  void TakeEdit();

  CQdEditorBase* container_ = nullptr;
  int controlId_;
  CStr textCache_;
  CStr errorText_;
  int errorCode_ = 0;
  bool notify_ = true;
  bool dirty_ = false;
  bool storingEnabled_ = true;
  bool marksModified_ = true;
  int rememberedVisibility_ = 0;  // 0 never set, 1 shown, 2 hidden
  int rememberedEnabling_ = 0;    // 0 never set, 3 enabled, 4 disabled
  bool initialised_ = false;
};
