// The options form of the manually entered isotherm report: which of its
// four pages are produced, the value its second page compares with (only
// while that page is on) and whether the pages draw the overlays. The
// fields store straight into the report; there are no other handlers.
#pragma once
#include "forms/QdEditor.h"

class CManuIsothermReport;

enum : int {
  IDD_MANU_ISOTHERM_OPTIONS = 5172,
  IDC_MANU_PAGE_1 = 11451, IDC_MANU_PAGE_2 = 11452, IDC_MANU_PAGE_3 = 11453, IDC_MANU_PAGE_4 = 11454,
  IDC_MANU_VALUE = 11455, IDC_MANU_VALUE_LABEL = 11456, IDC_MANU_VALUE_UNIT = 11457, IDC_MANU_OVERLAYS = 11460,
};

class CManuIsothermEditor : public CQdEditor {
 public:
  static constexpr double kMinValue = 10, kMaxValue = 2000;
  CManuIsothermEditor(CManuIsothermReport& report, CContainer* frame);
};

void InstallManuIsothermEditors();
