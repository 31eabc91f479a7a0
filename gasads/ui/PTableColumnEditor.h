// CPTableColumnEditor: the small dialog through which the target-pressure
// grid's column commands set one value into many rows: the pressure limit
// (column 1, absolute or relative), the dose increment (2) or the
// equilibration interval (3). The value starts from the clicked cell's text,
// is edited in the column's own format and limits, and on OK the field's
// text is the answer. Any other column shows no field.
#pragma once
#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "gasads/GasAdsQuantities.h"

class CPTableColumnEditor : public CMessageFormDlg {
 public:
  enum : int { IDD = 1370, IDC_LABEL = 2599, IDC_UNIT = 2600, IDC_VALUE = 2601 };
  // Titles for the selected rows and for all rows.
  enum : unsigned { IDS_LIMIT = 8244, IDS_DOSE = 8245, IDS_INTERVAL = 8246, IDS_TITLE_SELECTED = 3086,
                    IDS_TITLE_ALL = 3087 };

  // text: the clicked cell's text in, the entered text out (on OK).
  CPTableColumnEditor(plat::Window* parent, CStr* text, int column, bool absolute);

  bool HasValueField() const { return hasField_; }
  void SetTitleText(const CStr& title) { title_ = title; }

 private:
  CStr* text_;
  CStr label_;
  CStr title_;
  DPressureAbs abs_;
  DPressureRel rel_;
  DDoseIncrement dose_;
  UIEquilibrationInterval interval_{5};
  bool hasField_ = false;
};

// The column command's dialog over parent: the title tells whether the
// value goes into the selected rows or all rows. True (and text replaced)
// only on OK.
bool EditPTableColumnValue(plat::Window* parent, int column, bool absolute, bool allRows, CStr& text);
