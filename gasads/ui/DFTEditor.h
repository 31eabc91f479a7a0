// The option editors of the DFT report types (pore size, surface energy,
// dual model). One field-building mixin, CDFTBaseReportEditor, serves every
// host: the options form view (CDFTReportEditor), the sub-report selection
// dialog (CDFTReportDlg, template 5468) and the interactive editors
// (DFTInteractiveEditor.h). The host's template decides which fields exist:
//   - model choice 111-114 and regularisation 10010-10013 everywhere but 5468;
//   - pressures button 122, sub-report list 120 and its options button 121 on
//     the options templates and 5468;
//   - second model choice 141-144, browse/clear/open second sample 125, 126,
//     128 and the sample names 123 and 129 on the dual-model templates;
//   - the branch radio 132-134 on the pore-size templates.
// The mixin hears the model and regularisation sub-editors and tells its
// host through three hooks; the plain form view and the dialog only keep the
// report's results honest (a new model discards them).
#pragma once
#include <cstdint>
#include <functional>

#include "adsorptive/ModelSpecChangeNotify.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CDFTReportType;
class CDFTSubReport;
class GAD;
class CDFTModelSpecEdit;
class CDFTRegularizationEdit;
class CQdButtonField;
class CQdCheckListBoxField;
class CQdRadioField;
struct SDFTSecondSample;

enum : int {
  IDD_DFT_PORE_OPTIONS = 5284, IDD_DFT_ENERGY_OPTIONS = 5285, IDD_DFT_DUAL_OPTIONS = 5467, IDD_DFT_SUBREPORTS = 5468,
  IDD_DFT_SINGLE_INTERACTIVE = 5470, IDD_DFT_DUAL_INTERACTIVE = 5469,
};
enum : int {
  IDC_DFT_MODEL_TYPE = 111, IDC_DFT_MODEL_GEOMETRY = 112, IDC_DFT_MODEL_GEOMETRY_LABEL = 113, IDC_DFT_MODEL = 114,
  IDC_DFT_SUBREPORTS = 120, IDC_DFT_SUBREPORT_OPTIONS = 121, IDC_DFT_PRESSURES = 122, IDC_DFT_FIRST_NAME = 123,
  IDC_DFT_BROWSE_SECOND = 125, IDC_DFT_CLEAR_SECOND = 126, IDC_DFT_OPEN_SECOND = 128, IDC_DFT_SECOND_NAME = 129,
  IDC_DFT_ISO_FIRST = 130, IDC_DFT_ISO_SECOND = 131, IDC_DFT_BRANCH_ADS = 132, IDC_DFT_BRANCH_DES = 133,
  IDC_DFT_BRANCH_BOTH = 134, IDC_DFT_BRANCH_GROUP = 135, IDC_DFT_MODEL2_TYPE = 141, IDC_DFT_MODEL2_GEOMETRY = 142,
  IDC_DFT_MODEL2_GEOMETRY_LABEL = 143, IDC_DFT_MODEL2 = 144, IDC_DFT_MODEL2_LABEL = 145,
};
enum : unsigned { IDS_DFT_OPEN_SAMPLE = 1613, IDS_DFT_NO_SECOND = 7389 };

class CDFTBaseReportEditor : public CModelSpecChangeNotify {
 public:
  // Chooses a sample file for the second sample; false when cancelled.
  // Empty: the program's file selector over the samples folder.
  using FileChooser = std::function<bool(CStr& path)>;
  // Opens a sample file in a window of its own; false when none was shown.
  using SampleOpener = std::function<bool(const CStr& path)>;

  CDFTBaseReportEditor(CQdEditorBase& host, CDFTReportType& report, int templateId);
  ~CDFTBaseReportEditor() override;

  // Builds the fields the host's template carries (once, from the host's
  // constructor).
  void BuildFields();
  // The first model choice lists the models of this sample's adsorptive and
  // temperature.
  void TellSample(const GAD* data);
  // The part of the host's InitFields that follows the container's own.
  void InitDFTFields(bool formView);
  void FillSubReportList();
  int OnSubReportSelected();
  int OnSubReportChecked();
  virtual int EditSelectedSubReport() { return 1; }
  virtual void OnReportPressures();
  int BrowseSecondSample();
  int ClearSecondSample();
  bool OpenSecondSample();
  virtual void SetSecondSample(const CStr& path);
  // Control 123 (the report's own sample), then 129 and the second-sample
  // enable states from the stored second-sample path.
  void ShowSampleNames();

  // The sub-editors' notifications: a new model discards the results, an
  // edited user value drops the scan entries from the user's own (14) on.
  void OnModelChanged() override;
  void OnRegularizationValueChanged() override;
  void OnRegularizationChanged() override { OnRegularizationSelected(); }
  // The hosts' reactions.
  virtual void OnModelSpecChanged() {}
  virtual void OnRegularizationEdited() {}
  virtual void OnRegularizationSelected() {}
  virtual int BranchChanged() { return 1; }

  static FileChooser& SecondSampleChooser();
  static SampleOpener& SecondSampleWindowOpener();

  CDFTReportType& GetDFTReport() const { return dft_; }
  int GetTemplateId() const { return templateId_; }
  CQdCheckListBoxField* GetSubReportList() const { return subReports_; }
  CDFTModelSpecEdit* GetModelEdit() const { return model_; }
  CDFTModelSpecEdit* GetSecondModelEdit() const { return secondModel_; }
  CDFTRegularizationEdit* GetRegularizationEdit() const { return regularization_; }
  bool IsSecondSampleLoaded() const { return secondLoaded_; }

 protected:
  // Fills 129, the second model choice and the enable states from a load.
  void ShowSecondSample(const SDFTSecondSample& second);
  int SelectedRow() const;
  // The sub-report of the selected row when it has options, else null.
  CDFTSubReport* SelectedSubReportWithOptions() const;

  CQdEditorBase& host_;
  CDFTReportType& dft_;
  int templateId_;
  CQdCheckListBoxField* subReports_ = nullptr;
  CQdButtonField* subReportOptions_ = nullptr;
  CDFTModelSpecEdit* secondModel_ = nullptr;
  CDFTModelSpecEdit* model_ = nullptr;
  CQdButtonField* openSecond_ = nullptr;
  CQdButtonField* clearSecond_ = nullptr;
  CDFTRegularizationEdit* regularization_ = nullptr;
  CQdRadioField* branch_ = nullptr;
  bool secondLoaded_ = false;
  CStr firstName_;
};

// The options form view (templates 5284, 5285, 5467).
class CDFTReportEditor : public CQdEditor, public CDFTBaseReportEditor {
 public:
  CDFTReportEditor(int templateId, CDFTReportType& report, CContainer* frame);
  bool InitFields() override;
  int EditSelectedSubReport() override;
  void SetSecondSample(const CStr& path) override;
};

// The modal sub-report selection dialog (template 5468), opened over an
// editor; OK marks that editor modified.
class CDFTReportDlg : public CInteractiveModalDialog, public CDFTBaseReportEditor {
 public:
  CDFTReportDlg(int templateId, CQdEditorBase* owner, CDFTReportType& report);
  bool InitFields() override;
  int EditSelectedSubReport() override;
  CQdEditorBase* GetOwner() const { return owner_; }

 private:
  CQdEditorBase* owner_;
};

// The options form, the interactive editors and the dialog for the three
// DFT list ids (118, 119, 125).
void InstallDFTEditors();
