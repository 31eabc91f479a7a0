// CBaselineEditor: the modal form (template 21046) of the six baseline
// limits of a dose or wait step — acceleration and duration of a change,
// slope and duration of a stable baseline, acceleration and duration of its
// return — each in the user's units. Read-only shows them without allowing
// changes.
#pragma once
#include "chemi/dynamic/BaselineOptions.h"
#include "forms/QdFormDialog.h"

class CBaselineEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD_TEMPLATE = 21046,
    IDC_ACCEL_CHANGE = 100,
    IDC_DURATION_CHANGE = 101,
    IDC_SLOPE = 102,
    IDC_DURATION_STABLE = 103,
    IDC_ACCEL_RETURN = 104,
    IDC_DURATION_RETURN = 105,
    IDC_SLOPE_UNIT = 106,
    IDC_DURATION_STABLE_UNIT = 107,
    IDC_ACCEL_CHANGE_UNIT = 108,
    IDC_DURATION_CHANGE_UNIT = 109,
    IDC_ACCEL_RETURN_UNIT = 110,
    IDC_DURATION_RETURN_UNIT = 111,
  };
  CBaselineEditor(plat::Window* parent, CBaselineOptions& options, bool readOnly);
  // The fields edit a working copy (they store as the focus leaves them);
  // the options take it only when the user confirms.
  bool CanAccept() override;

 private:
  CBaselineOptions& options_;
  CBaselineOptions working_;
};

// Makes CBaselineOptions::Edit run the form.
void InstallBaselineEditor();
