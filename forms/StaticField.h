// CQdStaticField: a label whose text a form sets. It never takes part in
// focus handling and edits no data.
#pragma once
#include "forms/Field.h"
#include "platform/ui/Controls.h"

class CQdStaticField : public plat::Static, public CQdField {
 public:
  explicit CQdStaticField(int controlId) : CQdField(controlId) {}
  CQdStaticField(int controlId, const CStr& text) : CQdField(controlId) { CQdField::SetText(text); }

  bool SetContainer(CQdEditorBase* container) override;
  bool IsActive() override { return false; }
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
  const void* GetDataAddress() const override { return nullptr; }
};
