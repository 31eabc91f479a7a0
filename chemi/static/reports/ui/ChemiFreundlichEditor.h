// The options of the static-chemisorption Freundlich report, as the modal
// dialog and as the options page, over one field list: the monolayer
// capacity that K may be relative to, the isotherms, the tabular report,
// the Freundlich plot (ranges in logarithms of the user's units) and the
// isotherm plot. A change of the capacity or of an isotherm choice calls
// the given recomputation (the interactive editor recomputes at once; the
// dialog and the page only change the data).
#pragma once
#include <functional>

class CChemStatReportType;

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CChemiFreundlichReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

namespace NChemiFreundlichFields {
enum : int {
  IDD_OPTIONS = 13036, IDD_INTERACTIVE = 13081, IDC_USE_CAPACITY = 100, IDC_CAPACITY = 101, IDC_CAPACITY_UNIT = 102,
  IDC_FIRST = 11930, IDC_REPEAT = 11931, IDC_DIFFERENCE = 11932, IDC_TABULAR = 11016, IDC_PLOT = 11014,
  IDC_LP_OVERLAY = 11046, IDC_LP_X_AUTO = 11032, IDC_LP_X_MIN = 11034, IDC_LP_X_MIN_UNIT = 11057,
  IDC_LP_X_MAX = 11035, IDC_LP_X_UNIT = 11051, IDC_LP_Y_AUTO = 11033, IDC_LP_Y_MIN = 11036,
  IDC_LP_Y_MIN_UNIT = 11060, IDC_LP_Y_MAX = 11037, IDC_LP_Y_UNIT = 11052, IDC_ISOTHERM_PLOT = 11015,
  IDC_IP_OVERLAY = 11047, IDC_IP_X_AUTO = 11040, IDC_IP_X_MIN = 11042, IDC_IP_X_MIN_UNIT = 11061,
  IDC_IP_X_MAX = 11043, IDC_IP_X_MAX_UNIT = 11053, IDC_IP_Y_AUTO = 11041, IDC_IP_Y_MIN = 11044,
  IDC_IP_Y_MIN_UNIT = 11062, IDC_IP_Y_MAX = 11045, IDC_IP_Y_MAX_UNIT = 11054, IDC_PRESSURES = 14068,
};
}  // namespace NChemiFreundlichFields

// interactiveOnly: the first group alone (the interactive editor's form).
void AddChemiFreundlichFields(CQdFieldContainerBase& container, CQdEditorBase& editor,
                              CChemiFreundlichReportType& report, bool interactiveOnly,
                              const std::function<void()>& recalculate);

class CChemiFreundlichDlg : public CInteractiveModalDialog {
 public:
  CChemiFreundlichDlg(plat::Window* parent, CQdEditorBase* editor, CChemiFreundlichReportType& report);
};

class CChemiFreundlichEditor : public CQdEditor {
 public:
  CChemiFreundlichEditor(CChemiFreundlichReportType& report, CContainer* frame);
  CChemiFreundlichReportType& GetReportType() const { return report_; }

 private:
  CChemiFreundlichReportType& report_;
};

// The Freundlich report's options page under its report-list id.
void InstallChemiFreundlichEditor();
// The modal options dialog of the report (false for another type).
bool RunChemiFreundlichDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor, bool* result);
