// CPeakIntOptsDlg: the modal form (template 21010) of the peak-integration
// settings — minimum height, smoothing width, sensitivity, skim and
// cluster-gap percentages, minimum area, baseline slope and baseline mode.
// It edits a working copy; the settings change only when the user confirms.
#pragma once
#include "chemi/dynamic/PeakRecords.h"
#include "forms/QdFormDialog.h"

class CPeakIntOptsDlg : public CMessageFormDlg {
 public:
  enum : int {
    IDD_TEMPLATE = 21010,
    IDC_HEIGHT = 100,
    IDC_SMOOTHING = 101,
    IDC_SENSITIVITY = 102,
    IDC_SKIM = 103,
    IDC_CLUSTER = 104,
    IDC_AREA = 105,
    IDC_SLOPE = 106,
    IDC_BASELINE_SHARED = 107,
    IDC_BASELINE_OWN = 108,
    IDC_HEIGHT_UNIT = 109,
    IDC_SENSITIVITY_UNIT = 111,
    IDC_AREA_UNIT = 114,
    IDC_SLOPE_UNIT = 115,
  };
  CPeakIntOptsDlg(plat::Window* parent, CIntegrationOptions& options, bool readOnly);
  bool CanAccept() override;
  CIntegrationOptions& GetWorkingCopy() { return working_; }

 protected:
  bool OnInitDialog() override;

 private:
  CIntegrationOptions& options_;
  CIntegrationOptions working_;
};

// Runs the form over the main window; true when the user confirmed (the
// options then hold the new settings).
bool EditIntegrationOptions(CIntegrationOptions& options, bool readOnly);
// The report options' integration button opens the form.
void InstallIntegrationOptionsDialog();
