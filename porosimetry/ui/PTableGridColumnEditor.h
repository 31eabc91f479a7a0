// The two small dialogs of the pressure-table grid: the column value that a
// column command sets into the selected rows or every row (the increment,
// the points per decade, the stop volume or the scan rate), and the points
// spread on a log scale between two pressures after the current row.
#pragma once
#include <cstddef>

#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "porosimetry/PoroQuantities.h"

class CPTableGridColumnEditor : public CMessageFormDlg {
 public:
  enum : int { IDD = 1370, IDC_LABEL = 2599, IDC_UNIT = 2600, IDC_VALUE = 2601 };
  enum : unsigned { IDS_INCREMENT = 19994, IDS_PER_DECADE = 19995, IDS_VOLUME = 19996, IDS_SCAN_RATE = 19997,
                    IDS_TITLE_SELECTED = 3086, IDS_TITLE_ALL = 3087 };

  // text: the clicked cell's text in, the entered text out (on OK). The
  // scan-rate column edits the rate of the scan mode (1: by intrusion).
  CPTableGridColumnEditor(plat::Window* parent, CStr* text, int column, unsigned scanMode, const CStr& title);
  bool HasValueField() const { return hasField_; }

 private:
  CStr* text_;
  CStr label_;
  CStr title_;
  DJaxtilPressureIncrement increment_;
  UPointsPerDecade perDecade_;
  DSpecificIntVol volume_;
  DIntrScanRate intrusionRate_;
  DPressScanRate pressureRate_;
  bool hasField_ = false;
};

// True (text replaced) only on OK.
bool EditPTableGridColumnValue(plat::Window* parent, int column, unsigned scanMode, bool allRows, CStr& text);

class CPTableInsertPointsDlg : public CMessageFormDlg {
 public:
  enum : int { IDD = 19016, IDC_FROM_LABEL = 101, IDC_FROM = 102, IDC_FROM_UNIT = 103, IDC_TO_LABEL = 104,
               IDC_TO = 105, IDC_TO_UNIT = 106, IDC_COUNT = 107 };
  // Both ends between the fill pressure and the format's maximum; between
  // 2 and 2499 - rows points.
  CPTableInsertPointsDlg(plat::Window* parent, double from, double to, double fillPressure, size_t rows);

  DJaxtilPressure From;
  DJaxtilPressure To;
  unsigned short Count = 3;
};
