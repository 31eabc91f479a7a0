// CInteractiveModalDialog: the base of the option dialogs that a report
// opens over its interactive editor. The dialog opens at the mouse pointer
// (where the user asked for it) but always wholly on the screen. It edits
// the report's own record: on OK the editor is marked modified, and on OK
// or Cancel (after the record was put back) the editor's fields show the
// record as it now is.
#pragma once
#include "forms/QdFormDialog.h"

class CDataContainer;
class CQdEditorBase;

class CInteractiveModalDialog : public CMessageFormDlg {
 public:
  CInteractiveModalDialog(plat::Window* parent, int templateId);
  // editor: the form editor the dialog opens over; data: the record the
  // dialog edits, restored when the user cancels. Without a parent the
  // dialog belongs to the main window.
  CInteractiveModalDialog(CQdEditorBase* editor, int templateId, CDataContainer* data);
  CInteractiveModalDialog(plat::Window* parent, CQdEditorBase* editor, int templateId, CDataContainer* data);
  bool InitFields() override;
  // Moves the dialog to the mouse pointer, kept wholly on its screen.
  void OnShowAtCursor();
  bool CanAccept() override;
  bool CanCancel() override;
  void RevertData() override;
  // The position it was given, for owners and tests.
  plat::Point GetPlacedAt() const { return placed_; }
  CQdEditorBase* GetEditor() const { return editor_; }
  CDataContainer* GetData() const { return data_; }

 private:
  CQdEditorBase* editor_ = nullptr;
  CDataContainer* data_ = nullptr;
  plat::Point placed_;
};
