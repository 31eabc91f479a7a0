// CQdEditField: the edit-box field. Typed characters pass the character
// filter of its edit style; every valid change fires code 10, leaving the
// field after a change stores it (code 3). Its background shows its state:
// white valid, red in error, yellow with the warning code 5, button face
// when disabled. Optional label and unit statics are enabled and shown
// with it.
//
// Edit style: bits 0x1 ... 0x400 select the character class (IsCharAllowed in core/FmtNum.h);
// 0x10000 an empty text is allowed; 0x20000 upper case; 0x40000 lower case.
#pragma once
#include <memory>
#include <optional>

#include "forms/EventServer.h"
#include "forms/Field.h"
#include "forms/StaticField.h"
#include "platform/ui/Controls.h"

enum : uint32_t { kEditAllowEmpty = 0x10000, kEditUpperCase = 0x20000, kEditLowerCase = 0x40000 };

class CQdEditField : public plat::Edit, public CQdField, public CQdFieldChangedMixin {
 public:
  CQdEditField(int controlId, int labelId = 0, int unitId = 0);
  ~CQdEditField() override;

  // Stores the current text now (after a valid change with update
  // immediately set). Text fields store on leaving only.
  virtual void StoreImmediately() {}
  virtual bool IsCharAllowed(char32_t ch) const;
  // The colour the background is painted in; false: the control's default.
  virtual bool GetBackgroundBrush(plat::Color& color, bool& opaque);

  bool ContainsRejectedChar(const CStr& text) const;
  void SetLabelText(const CStr& text);
  void SetUnitText(const CStr& text);
  void SetBackgroundColor(plat::Color color, bool opaque);
  uint32_t GetEditStyle() const { return editStyle_; }
  CQdStaticField* GetLabel() const { return label_.get(); }
  CQdStaticField* GetUnit() const { return unit_.get(); }

  bool SetContainer(CQdEditorBase* container) override;
  void SetText(const CStr& text) override;
  void Enable(bool enable) override;
  void Show(bool show) override;
  std::vector<plat::Window*> GetWindows() override;
  bool EnableNotify(bool enable) override;
  bool AcceptsMnemonic() const override { return false; }
  void CommitEdit() override;
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }

  bool updateImmediately = false;

 protected:
  void OnTextChange();
  bool OnChar(char32_t ch) override;
  void OnKeyUp(int virtualKey) override;
  bool OnPaste() override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;
  void OnReflectedNotify(int code) override;
  bool OnCtlColor(plat::Color& color) override;

  uint32_t editStyle_ = 0;
  bool notifyOnChange_ = true;

 private:
  int labelId_, unitId_;
  std::unique_ptr<CQdStaticField> label_, unit_;
  std::optional<plat::Color> custom_;
  bool customOpaque_ = true;
};

// CQdTextEditField: an edit field bound to a text member, with a maximum
// length; it stores the text (as typed, not trimmed) on leaving the field.
class CQdTextEditField : public CQdEditField {
 public:
  CQdTextEditField(int controlId, CStr* data, int maxLength, int labelId = 0, int unitId = 0);
  CQdTextEditField(int controlId, CStr* data, int maxLength, uint32_t editStyle, int labelId, int unitId);

  bool SetContainer(CQdEditorBase* container) override;
  const void* GetDataAddress() const override { return data_; }
  bool Save() override;
  void Load() override;
  int Validate() override;
  int GetMaxLength() const { return maxLength_; }

 private:
  CStr* data_;
  int maxLength_;
};
