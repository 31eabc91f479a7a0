// The dialog in which the user picks the standard sieves of the sieve
// reports: every standard sieve in a check list, ticked when selected.
// It edits a copy; the selection changes only when the user accepts.
#pragma once
#include "forms/QdFormDialog.h"
#include "particle/StdSieveTable.h"

class CQdCheckListBoxField;

enum : unsigned {
  IDS_SIEVE_SIZES_DIAMETER = 15603,
  IDS_SIEVE_SIZES_RADIUS = 15604,
};

// The text of standard sieve i: its opening in the user's size unit, whole
// (rounded down), then its designation.
CStr SieveItemText(unsigned standardIndex);

class CSieveSizesDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 24003, IDC_SIEVES = 6101, IDC_UNIT_TEXT = 6102, IDC_NOTE = 6103 };
  CSieveSizesDlg(plat::Window* parent, CSelectedSieves& selection);
  bool InitFields() override;
  bool CanAccept() override;

 private:
  void Fill();
  CSelectedSieves& selection_;
  CQdCheckListBoxField* list_ = nullptr;
};

// Runs the dialog modally; true when the user accepted (the selection then
// holds the ticked sieves).
bool EditSelectedSievesInDialog(CSelectedSieves& selection, plat::Window* parent);
