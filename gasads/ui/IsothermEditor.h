// The option editors of the isotherm report: the form view (IsothermEditor)
// and the modal dialog (CIsothermDlg). Both build one field list
// (CIsothermFields) over the report type's own members: the tabular report
// and its extra columns, the five plots with their branches and overlay
// flag, the quantity basis and the entered surface area. Each plot's
// options button opens that plot's own form (a child window of the
// document frame) or dialog.
//
// InstallIsothermEditors puts the options form, the interactive isotherm
// editor and the dialog in place for report-list id 102.
#pragma once
#include <array>
#include <functional>

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CIsothermReportType;
class CQdCheckField;
class CQdFieldContainerBase;
class CQdField;

enum : int {
  IDC_ISO_TABULAR = 11016, IDC_ISO_LINEAR = 11014, IDC_ISO_LOG = 11310, IDC_ISO_ABS_LINEAR = 11311,
  IDC_ISO_ABS_LOG = 11312, IDC_ISO_COMPOSITION = 11313, IDC_ISO_WEIGHT_COLUMN = 11205, IDC_ISO_ADSORPTION = 11200,
  IDC_ISO_DESORPTION = 11201, IDC_ISO_OVERLAY = 11202, IDC_ISO_ELAPSED_COLUMN = 11203, IDC_ISO_INTERVAL_COLUMN = 11204,
  IDC_ISO_BASIS_GRAM = 11330, IDC_ISO_BASIS_BET = 11331, IDC_ISO_BASIS_ENTERED = 11332, IDC_ISO_AREA = 11325,
  IDC_ISO_AREA_LABEL = 11326, IDC_ISO_AREA_UNIT = 11327, IDC_ISO_PLOT_OPTIONS_FIRST = 11300,
};

// The field list of both hosts and its rules.
class CIsothermFields {
 public:
  // onPlotOptions(i): the options button of plot i (0-4) was clicked.
  void Build(CQdFieldContainerBase& container, CIsothermReportType& report, std::function<void(int)> onPlotOptions);
  // The branch and overlay boxes only while some plot is on; each plot's
  // options button only while that plot is on.
  void UpdatePlotControls();
  // The overlay box speaks for all five plots.
  void OnOverlayChanged();

 private:
  CIsothermReportType* report_ = nullptr;
  std::array<CQdField*, 3> plotDependents_{};
  std::array<CQdField*, 5> plotButtons_{};
};

class IsothermEditor : public CQdEditor {
 public:
  IsothermEditor(CIsothermReportType& report, CContainer* frame);
  void OpenPlotOptions(int plot);
  CIsothermReportType& GetReport() const { return report_; }

 private:
  CIsothermReportType& report_;
  CIsothermFields fields_;
};

class CIsothermDlg : public CInteractiveModalDialog {
 public:
  CIsothermDlg(CQdEditorBase* editor, CIsothermReportType& report);
  bool InitFields() override;
  // The plot's own dialog, run modally over this one; its Cancel restores
  // that plot's settings.
  void RunPlotOptions(int plot);

 private:
  CQdEditorBase* editor_;
  CIsothermReportType& report_;
  CIsothermFields fields_;
};

void InstallIsothermEditors();
