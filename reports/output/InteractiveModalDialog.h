// CInteractiveModalDialog: the base of the option dialogs that a report
// opens over its interactive editor. The dialog opens at the mouse pointer
// (where the user asked for it) but always wholly on the screen.
#pragma once
#include "forms/QdFormDialog.h"

class CInteractiveModalDialog : public CMessageFormDlg {
 public:
  CInteractiveModalDialog(plat::Window* parent, int templateId);
  bool InitFields() override;
  // The position it was given, for owners and tests.
  plat::Point GetPlacedAt() const { return placed_; }

 private:
  plat::Point placed_;
};
