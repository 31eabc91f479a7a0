// The options of the static-chemisorption Langmuir report, as the modal
// dialog and as the options page, over one field list. The Langmuir plot's
// axis ranges are those of the form in use: the plain form's fields are
// shown for a plain report, the dissociative form's for a dissociative one.
// The dissociative plot follows the Langmuir plot's overlay and automatic
// scales.
#pragma once
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CChemiLangmuirReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

namespace NChemiLangmuirFields {
enum : int {
  IDD_OPTIONS = 13035, IDC_DISSOCIATIVE = 11934, IDC_FIRST = 11930, IDC_REPEAT = 11931, IDC_DIFFERENCE = 11932,
  IDC_TABULAR = 11016, IDC_LANGMUIR_PLOT = 11014, IDC_LP_OVERLAY = 11046, IDC_LP_X_AUTO = 11032,
  IDC_LP_X_MIN = 11034, IDC_LP_X_MAX = 11035, IDC_LP_X_MIN_UNIT = 11057, IDC_LP_X_MAX_UNIT = 11051,
  IDC_DP_X_MIN = 11038, IDC_DP_X_MAX = 11039, IDC_DP_X_MAX_UNIT = 11055, IDC_LP_Y_AUTO = 11033,
  IDC_LP_Y_MIN = 11036, IDC_LP_Y_MAX = 11037, IDC_LP_Y_MIN_UNIT = 11060, IDC_LP_Y_MAX_UNIT = 11052,
  IDC_DP_Y_MIN = 11048, IDC_DP_Y_MAX = 11049, IDC_DP_Y_MAX_UNIT = 11056, IDC_ISOTHERM_PLOT = 11015,
  IDC_IP_OVERLAY = 11047, IDC_IP_X_AUTO = 11040, IDC_IP_Y_AUTO = 11041, IDC_IP_X_MIN = 11042, IDC_IP_X_MAX = 11043,
  IDC_IP_Y_MIN = 11044, IDC_IP_Y_MAX = 11045, IDC_IP_X_MIN_UNIT = 11061, IDC_IP_X_MAX_UNIT = 11053,
  IDC_IP_Y_MIN_UNIT = 11062, IDC_IP_Y_MAX_UNIT = 11054, IDC_PRESSURES = 14068,
};
}  // namespace NChemiLangmuirFields

void AddChemiLangmuirFields(CQdFieldContainerBase& container, CQdEditorBase& editor, CChemiLangmuirReportType& report);
// Shows the axis fields of the form in use.
void OnChemiLangmuirDissociativeChanged(CQdFieldContainerBase& container, const CChemiLangmuirReportType& report);

class CChemiLangmuirReportDlg : public CInteractiveModalDialog {
 public:
  CChemiLangmuirReportDlg(plat::Window* parent, CQdEditorBase* editor, CChemiLangmuirReportType& report);
  bool InitFields() override;

 private:
  CChemiLangmuirReportType& report_;
};

class CChemiLangmuirEditor : public CQdEditor {
 public:
  CChemiLangmuirEditor(CChemiLangmuirReportType& report, CContainer* frame);
  CChemiLangmuirReportType& GetReportType() const { return report_; }

 private:
  CChemiLangmuirReportType& report_;
};

// The Langmuir report's options page under its report-list id.
void InstallChemiLangmuirEditor();
