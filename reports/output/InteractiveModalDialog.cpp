#include "reports/output/InteractiveModalDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/ScreenGeometry.h"
#include "reports/output/Interactive.h"

CInteractiveModalDialog::CInteractiveModalDialog(plat::Window* parent, int templateId)
    : CMessageFormDlg(parent, templateId) {}

CInteractiveModalDialog::CInteractiveModalDialog(CQdEditorBase* editor, int templateId, CDataContainer* data)
    : CInteractiveModalDialog(plat::GetMainWindow(), editor, templateId, data) {}

CInteractiveModalDialog::CInteractiveModalDialog(plat::Window* parent, CQdEditorBase* editor, int templateId,
                                                 CDataContainer* data)
    : CMessageFormDlg(parent, templateId), editor_(editor), data_(data) {
  if (data_) TrackData(*data_);
}

bool CInteractiveModalDialog::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  OnShowAtCursor();
  return ok;
}

void CInteractiveModalDialog::OnShowAtCursor() {
  const plat::Point pointer = plat::GetCursorScreenPos();
  const plat::Rect screen = plat::GetScreenAreaAt(pointer);
  const plat::Rect r = GetWindowRect();
  placed_ = pointer;
  if (screen.right > screen.left && screen.bottom > screen.top)
    placed_ = CInteractive::PlaceDialogAtPointer(pointer, {r.Width(), r.Height()}, screen);
  MoveWindow(plat::Rect{placed_.x, placed_.y, placed_.x + r.Width(), placed_.y + r.Height()});
}

bool CInteractiveModalDialog::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (editor_) {
    editor_->SetModified(true);
    editor_->UpdateFields();
  }
  return true;
}

bool CInteractiveModalDialog::CanCancel() { return CMessageFormDlg::CanCancel(); }

void CInteractiveModalDialog::RevertData() {
  // The editor is refreshed only after the record is back, so that its
  // fields never show the values the user has just cancelled.
  CMessageFormDlg::RevertData();
  if (editor_) editor_->UpdateFields();
}
