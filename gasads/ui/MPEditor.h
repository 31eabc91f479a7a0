// The options form view of the MP micropore report (CMPEditor): the
// thickness equation (Halsey or Harkins and Jura) and its editor, the
// report pressures, the outputs (tabular report and four plots) with their
// editors: the column dialog, and per plot a plot-settings page (the
// micropore plot editor with the MP plot kinds), each in a child window of
// the document frame that a second request shows again. The report has no
// dialog and no interactive editor.
#pragma once
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"

class CMPMethodReportType;
class CQdCheckListBoxField;
struct SMicroPlotKinds;

enum : int {
  IDD_MP_OPTIONS = 5144,
  IDC_MP_OUTPUTS = 11007, IDC_MP_EDIT_EQUATION = 11010, IDC_MP_EDIT_OUTPUT = 11011, IDC_MP_PRESSURES = 11020,
  IDC_MP_HALSEY = 11140, IDC_MP_HARKINS = 11141,
  // The plot pages' ids: 5146 + the output row.
  IDD_MP_PLOT_PAGE_BASE = 5146,
};
enum : unsigned { IDS_MP_TABULAR_ROW = 5960 };

// The MP plots: kinds 2 to 5 (pore volume, dV/dr, surface area, dS/dr).
const SMicroPlotKinds& MPPlotKinds();

class CMPEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  CMPEditor(CMPMethodReportType& report, CContainer* frame);
  ~CMPEditor() override;
  // The tabular report, then one row per plot of a known kind; the texts of
  // the derivative plots carry the pore-dimension unit.
  void FillOutputList();
  void OnOutputChecked();
  void EditSelectedOutput();
  void EditThicknessEquation();
  void OnUnitSelectionChange() override { FillOutputList(); }
  CQdCheckListBoxField* GetOutputList() const { return outputs_; }
  int GetLastChild() const { return lastChild_; }

 private:
  CMPMethodReportType& mp_;
  CQdCheckListBoxField* outputs_ = nullptr;
  int lastChild_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Registers the options form for the MP report's list id.
void InstallMPEditors();
