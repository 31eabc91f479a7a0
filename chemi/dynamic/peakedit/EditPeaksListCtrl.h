// CEditPeaksListCtrl: the peak editor's list of the current experiment's
// integrated peaks: number, start, stop and centre (time or temperature),
// height, area (the calibrated quantity when a calibration applies) and the
// change of area against the row before, in percent.
#pragma once
#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"

class CEditPeaksListCtrl : public CPeakTableListCtrl {
 public:
  enum : unsigned {
    IDS_COL_PEAK = 22600,
    IDS_COL_START = 22601,
    IDS_COL_STOP = 22602,
    IDS_COL_CENTRE = 22603,
    IDS_COL_HEIGHT = 22604,
    IDS_COL_AREA = 22605,
    IDS_COL_QUANTITY = 22606,
    IDS_COL_CHANGE = 22607
  };
  using CPeakTableListCtrl::CPeakTableListCtrl;

  void Fill(int selectRow) override;
  std::vector<CStr> GetColumnTitles() const override;
  // The titles for an x axis of time or temperature, a height shown as a
  // flow rate, an amount shown as a quantity, a detector's (not a mass
  // spectrometer's) signal.
  static std::vector<CStr> ColumnTitles(bool timeAxis, bool flow, bool calibrated, bool detector);
  std::vector<CStr> GetRowTexts(int row) const override;

  // The height and area values a row shows.
  double HeightValue(int row) const;
  double AreaValue(int row) const;
};
