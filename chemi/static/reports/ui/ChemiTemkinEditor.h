// The options of the static-chemisorption Temkin report, as the modal
// dialog and as the options page, over one field list: the given monolayer
// uptake and heat of adsorption, the isotherms, the tabular report, the
// Temkin plot (x range in ln of the user's pressure unit) and the isotherm
// plot. A stored heat below its format's minimum shows as that minimum
// when the fields open. A change of a given value or of an isotherm choice
// calls the given recomputation.
#pragma once
#include <functional>

class CChemStatReportType;

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CChemiTemkinReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

namespace NChemiTemkinFields {
enum : int {
  IDD_OPTIONS = 13037, IDD_INTERACTIVE = 13082, IDC_USE_UPTAKE = 100, IDC_UPTAKE = 101, IDC_UPTAKE_UNIT = 102,
  IDC_USE_HEAT = 103, IDC_HEAT = 104, IDC_HEAT_UNIT = 105, IDC_FIRST = 11930, IDC_REPEAT = 11931,
  IDC_DIFFERENCE = 11932, IDC_TABULAR = 11016, IDC_PLOT = 11014, IDC_TP_OVERLAY = 11046, IDC_TP_X_AUTO = 11032,
  IDC_TP_X_MIN = 11034, IDC_TP_X_MIN_UNIT = 11057, IDC_TP_X_MAX = 11035, IDC_TP_X_UNIT = 11051,
  IDC_TP_Y_AUTO = 11033, IDC_TP_Y_MIN = 11036, IDC_TP_Y_MIN_UNIT = 11060, IDC_TP_Y_MAX = 11037,
  IDC_TP_Y_UNIT = 11052, IDC_ISOTHERM_PLOT = 11015, IDC_IP_OVERLAY = 11047, IDC_IP_X_AUTO = 11040,
  IDC_IP_X_MIN = 11042, IDC_IP_X_MIN_UNIT = 11061, IDC_IP_X_MAX = 11043, IDC_IP_X_MAX_UNIT = 11053,
  IDC_IP_Y_AUTO = 11041, IDC_IP_Y_MIN = 11044, IDC_IP_Y_MIN_UNIT = 11062, IDC_IP_Y_MAX = 11045,
  IDC_IP_Y_MAX_UNIT = 11054, IDC_PRESSURES = 14068,
};
}  // namespace NChemiTemkinFields

// interactiveOnly: the given values and the isotherms alone (the
// interactive editor's form).
void AddChemiTemkinFields(CQdFieldContainerBase& container, CQdEditorBase& editor, CChemiTemkinReportType& report,
                          bool interactiveOnly, const std::function<void()>& recalculate);

class CChemiTemkinDlg : public CInteractiveModalDialog {
 public:
  CChemiTemkinDlg(plat::Window* parent, CQdEditorBase* editor, CChemiTemkinReportType& report);
};

class CChemiTemkinEditor : public CQdEditor {
 public:
  CChemiTemkinEditor(CChemiTemkinReportType& report, CContainer* frame);
  CChemiTemkinReportType& GetReportType() const { return report_; }

 private:
  CChemiTemkinReportType& report_;
};

// The Temkin report's options page under its report-list id.
void InstallChemiTemkinEditor();
// The modal options dialog of the report (false for another type).
bool RunChemiTemkinDialog(CChemStatReportType& report, plat::Window* parent, CQdEditorBase* editor, bool* result);
