// CSPCReportOptEditor: the page of an SPC document (template 1384): the
// report-options core of CROBaseEditor (report list, report options,
// settings file) with the SPC document's own controls: the variables
// (1218, the family's dialog), the sample files (1238), the report command
// (1343, enabled while the sample list yields a file), the recalculation
// (1241) and point-label (1219) switches and the destination. Each family
// derives its SPC editor from it and supplies the variables dialog.
#pragma once
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CSPCReportOpt;
class CReportDestSubEditor;
class CQdButtonField;

class CSPCReportOptEditor : public CROBaseEditor {
 public:
  enum : int {
    IDD_SPC_OPTIONS = 1384,
    IDC_EDIT_VARIABLES = 1218,
    IDC_LABEL_POINTS = 1219,
    IDC_SAMPLE_FILES = 1238,
    IDC_RECALCULATE = 1241,
    IDC_GENERATE = 1343,
  };
  enum : unsigned { IDS_SELECT_SAMPLES_TITLE = 2286 };

  CSPCReportOptEditor(int templateId, CSPCReportOpt* options, CContainer* frame);
  ~CSPCReportOptEditor() override;

  // The family's variables dialog and its follow-up (Refresh, SetModified).
  virtual int OnEditVariables(zEvent* e) = 0;
  int OnSelectSampleFiles(zEvent* e);
  int OnGenerateReport(zEvent* e);
  // Equal graph sets renumbered, then the common refresh.
  void UpdateFields() override;
  // Another SPC file's settings: asked first while records are present; the
  // records are dropped (they belong to the other file's samples).
  bool LoadSettingsFile(const CFileSpec& file) override;

  CSPCReportOpt* GetSPCOptions() const { return spc_; }
  CReportDestSubEditor* GetDestinationEditor() const { return destination_; }
  CQdButtonField* GetReportButton() const { return report_; }

 protected:
  // For the families' OnEditVariables: refresh and mark modified.
  void AfterVariablesEdited();

 private:
  CSPCReportOpt* spc_;
  CReportDestSubEditor* destination_ = nullptr;
  CQdButtonField* report_ = nullptr;
};

// The option pages of the SPC report types (graph sets, tabular report)
// open in the child window a report-options editor gives them.
void InstallSPCReportEditors();

// The families' edit-options step of an SPC document: the family's editor on
// template 1384 in the document's frame (which owns it), its fields set up
// once more after construction; false when the template cannot be measured
// (nothing is made then).
template <class TEditor, class TOptions>
bool OpenSPCOptionsEditor(TOptions& options, plat::Window* parent) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame || !GetDialogTemplateSize(CSPCReportOptEditor::IDD_SPC_OPTIONS).created) return false;
  auto* editor = new TEditor(CSPCReportOptEditor::IDD_SPC_OPTIONS, &options, frame);
  editor->InitFields();
  return true;
}
