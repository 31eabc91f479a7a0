// The option editors of the differential hysteresis report: the options
// form (CDiffHysteresisReportEditor: DFT model, regularisation and the five
// outputs), the outputs dialog (CDiffHysteresisReportDlg) and the
// interactive editor (CDiffHysteresisInteractive: the map, the series
// distributions and the series' isotherms, recomputed on every change of
// the model, the regularisation, the series shown or the two view boxes).
//
// All three hear the model and regularisation editors through
// CDiffHysteresisBaseEditor: each of its notifications ends in
// OnSettingsChanged, which only the interactive editor answers (it
// recalculates).
#pragma once
#include <memory>

#include "adsorptive/ModelSpecChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractiveModalDialog.h"

class CDiffHysteresisReport;
class CDFTModelSpecEdit;
class CDFTRegularizationEdit;
class CQdEditorBase;
class CQdComboBoxField;

enum : int {
  IDC_HYST_SUMMARY = 100, IDC_HYST_SERIES_OUT = 101, IDC_HYST_DENSITY_OUT = 102, IDC_HYST_INCREMENT_OUT = 103,
  IDC_HYST_CONTOUR_OUT = 104,
  // The interactive form: the series shown (the same id as the summary box,
  // which that form lacks) and the two view boxes.
  IDC_HYST_SERIES = 100, IDC_HYST_CONTOURS = 105, IDC_HYST_LEGEND = 106,
  IDC_HYST_MODEL_TYPE = 111, IDC_HYST_GEOMETRY = 112, IDC_HYST_GEOMETRY_LABEL = 113, IDC_HYST_MODEL = 114,
};

class CDiffHysteresisBaseEditor : public CModelSpecChangeNotify {
 public:
  virtual void OnSettingsChanged() {}
  void OnModelChanged() override { OnSettingsChanged(); }
  void OnRegularizationValueChanged() override { OnSettingsChanged(); }
  void OnRegularizationChanged() override { OnSettingsChanged(); }
};

struct SDiffHysteresisFields {
  CDFTModelSpecEdit* model = nullptr;
  CDFTRegularizationEdit* regularization = nullptr;
};

// The fields of the given template: the model and regularisation editors
// (not on the outputs dialog 5105) and the five output boxes (not on the
// interactive form 5104). The model list is narrowed to the sample that
// owns the report's options, when there is one.
SDiffHysteresisFields AddDiffHysteresisFields(CQdEditorBase& editor, CDiffHysteresisReport& report, int templateId,
                                              CModelSpecChangeNotify* notify);

class CDiffHysteresisReportEditor : public CQdEditor, public CDiffHysteresisBaseEditor {
 public:
  enum : int { IDD = 5103, IDD_INTERACTIVE = 5104 };
  CDiffHysteresisReportEditor(CDiffHysteresisReport& report, CContainer* frame);
  CDiffHysteresisReport& GetReport() const { return report_; }
  const SDiffHysteresisFields& GetFields() const { return fields_; }

 private:
  CDiffHysteresisReport& report_;
  SDiffHysteresisFields fields_;
};

class CDiffHysteresisReportDlg : public CInteractiveModalDialog, public CDiffHysteresisBaseEditor {
 public:
  enum : int { IDD = 5105 };
  CDiffHysteresisReportDlg(CQdEditorBase* editor, CDiffHysteresisReport& report);

 private:
  CDiffHysteresisReport& report_;
};

// The interactive part without its window host. Panes: 0 the contour map
// (the density map while the contour box is clear, which runs no contour
// script), 2 the series distributions, 3 the isotherms of the series shown.
// Selection 0 shows every series; s shows series s - 1 and s with the
// difference of row s - 1.
class CDiffHysteresisInteractive : public CInteractiveReport, public CDiffHysteresisBaseEditor {
 public:
  CDiffHysteresisInteractive(plat::Window* host, CDiffHysteresisReport& report, std::shared_ptr<GADList> data,
                             ISettingsAccess* settings, SHooks hooks = {});
  // The form's fields on the host's container (template 5104): model,
  // regularisation, the series combo and the two boxes.
  void AddFields(CQdEditorBase& form);
  // Makes the panes and computes once.
  void Start();

  void OnSettingsChanged() override { Recalculate(); }
  void Recalculate() override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override { BuildGraph(pane, graph); }
  void FillSeriesCombo();
  void AddIsothermCurves(CReportGraphData& graph) const;
  static void SetupIsothermAxes(CReportGraphData& graph);

  int GetSeriesSelection() const { return selection_; }
  bool GetContourCheck() const { return contour_; }
  bool GetLegendCheck() const { return legend_; }
  int GetRecalculations() const { return recalcs_; }
  CQdComboBoxField* GetSeriesCombo() const { return combo_; }
  CDiffHysteresisReport& GetReport() const { return report_; }

 private:
  void SetupGraph(int pane, CReportGraphData& graph);
  CDiffHysteresisReport& report_;
  int selection_ = 0;
  bool contour_ = true;
  bool legend_ = false;
  CQdComboBoxField* combo_ = nullptr;
  int recalcs_ = 0;
};

// The editors of list id 128: the options form (5103) in the frame the
// report-options page gives, the interactive editor (5104) as a page of the
// sample's document frame, and the outputs dialog (5105).
void InstallDiffHysteresisEditors();
