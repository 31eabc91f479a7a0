// The options of the static-chemisorption isotherm report, as the modal
// dialog a report opens over its interactive editor and as the options page
// of the report options, over one field list. A logarithmic pressure axis
// cannot start at zero: switching to it moves a zero minimum to 1e-4, and
// switching back to linear returns that 1e-4 to zero.
#pragma once
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CChemiIsothermReport;
class CQdEditorBase;
class CQdFieldContainerBase;
template <class T>
class CQdNumericEditField;

namespace NChemiIsothermFields {
enum : int {
  IDD_OPTIONS = 13031, IDC_TABLE = 11016, IDC_GRAPH = 11014, IDC_X_AUTO = 11032, IDC_Y_AUTO = 11033,
  IDC_X_MIN = 11034, IDC_X_MAX = 11035, IDC_Y_MIN = 11036, IDC_Y_MAX = 11037, IDC_X_MIN_UNIT = 11057,
  IDC_X_MAX_UNIT = 11051, IDC_Y_MIN_UNIT = 11060, IDC_Y_MAX_UNIT = 11052, IDC_AXIS_LOG = 11055, IDC_AXIS_LINEAR = 11056,
  IDC_SHOW_FIRST = 101, IDC_SHOW_REPEAT = 102, IDC_LINES = 11030, IDC_POINTS = 11031, IDC_OVERLAY = 11046,
};
// The smallest pressure a logarithmic axis starts at (stored unit).
constexpr double kLogAxisMinimum = 1e-4;
constexpr double kAxisMaximum = 1000;
}  // namespace NChemiIsothermFields

// The fields on a container; answers the x-minimum field (null when the
// template has none).
CQdNumericEditField<double>* AddChemiIsothermFields(CQdFieldContainerBase& container, CQdEditorBase& editor,
                                                    CChemiIsothermReport& report);
// The x-minimum's limits and value for the chosen pressure axis; the
// fields are reloaded when the value changed.
void OnChemiPressureAxisChanged(CQdEditorBase& editor, CQdNumericEditField<double>* xMin, CChemiIsothermReport& report);

class CChemiIsothermDlg : public CInteractiveModalDialog {
 public:
  CChemiIsothermDlg(plat::Window* parent, CQdEditorBase* editor, CChemiIsothermReport& report);
  bool InitFields() override;
  void UpdateFields() override;

 private:
  CChemiIsothermReport& report_;
  CQdNumericEditField<double>* xMin_ = nullptr;
  bool adjusting_ = false;
};

class CChemiIsothermEditor : public CQdEditor {
 public:
  CChemiIsothermEditor(CChemiIsothermReport& report, CContainer* frame);
  CChemiIsothermReport& GetReportType() const { return report_; }

 private:
  CChemiIsothermReport& report_;
  CQdNumericEditField<double>* xMin_ = nullptr;
};

// The isotherm's options page under its report-list id.
void InstallChemiIsothermEditor();
