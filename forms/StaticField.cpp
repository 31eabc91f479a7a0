#include "forms/StaticField.h"

#include "forms/EditorBase.h"

bool CQdStaticField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  if (!textCache_.IsEmpty()) SetText(textCache_);
  return true;
}
