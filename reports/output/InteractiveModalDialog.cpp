#include "reports/output/InteractiveModalDialog.h"

#include "platform/ui/ScreenGeometry.h"
#include "reports/output/Interactive.h"

CInteractiveModalDialog::CInteractiveModalDialog(plat::Window* parent, int templateId)
    : CMessageFormDlg(parent, templateId) {}

bool CInteractiveModalDialog::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  const plat::Point pointer = plat::GetCursorScreenPos();
  const plat::Rect screen = plat::GetScreenAreaAt(pointer);
  const plat::Rect r = GetWindowRect();
  placed_ = pointer;
  if (screen.right > screen.left && screen.bottom > screen.top)
    placed_ = CInteractive::PlaceDialogAtPointer(pointer, {r.Width(), r.Height()}, screen);
  MoveWindow(plat::Rect{placed_.x, placed_.y, placed_.x + r.Width(), placed_.y + r.Height()});
  return ok;
}
