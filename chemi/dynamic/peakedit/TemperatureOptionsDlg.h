// CTemperatureOptionsDlg: the peak editor's temperature options of the
// current experiment — whether its recorded temperature is replaced by a
// straight line over a time range, and that range (minutes of the
// experiment). It edits copies; the panel writes them into the experiment
// and recomputes the peak temperatures when the user confirms.
#pragma once
#include "forms/QdFormDialog.h"

class CTemperatureOptionsDlg : public CMessageFormDlg {
 public:
  enum : int { IDD_TEMPERATURE_OPTIONS = 21090, IDC_INTERPOLATE = 134, IDC_RANGE_START = 140, IDC_RANGE_END = 141 };
  enum : unsigned { IDS_EMPTY_RANGE = 22645 };

  CTemperatureOptionsDlg(plat::Window* parent, bool interpolate, double start, double end);

  bool CanAccept() override;
  bool IsInterpolating() const { return interpolate_; }
  double GetStart() const { return start_; }
  double GetEnd() const { return end_; }

 private:
  bool interpolate_;
  double start_, end_;
};
