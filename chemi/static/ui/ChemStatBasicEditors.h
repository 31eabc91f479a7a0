// The one-page (overview) editors of a static-chemisorption sample, method
// and default sample, and the information pages of the method and the
// default sample.
//
// The overview shows the sample panel: user texts 1 and 2, the mass, the
// metal table, copy-from-sample and sample-log buttons, and one combo each
// for the degas conditions (when the model degasses and the user shows
// them), the report-options file and the analysis-conditions file. The
// sample's overview adds the method combo (choosing a method takes its
// set-up over), the method's the naming of its samples, the default
// sample's its sequence and file-name template.
#pragma once
#include <cstdint>

#include "documents/ui/SampleIDEditor.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/SubEditor.h"

class CChemStatReportOptions;
class CChemStatSample;
class CChemStatSampleSubEditor;
class CFileSelectComboField;
class CQdRadioField;
struct zEvent;

// The report panel of the overview: one combo of report-options files
// ("*.RPO"), bound to the options' title. A chosen file's report settings
// are taken over whole; one that does not read reports its error and
// leaves the settings as they were.
class CChemStatNoviceReportsSubEditor : public CSubEditor {
 public:
  enum : int { IDC_REPORT_OPTIONS = 10009, kRpoFileKind = 4 };
  CChemStatNoviceReportsSubEditor(CQdEditorBase* parent, CChemStatReportOptions& options);

  int OnFileChosen(zEvent* event);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CChemStatReportOptions& options_;
  CStr displayName_;
  CFileSelectComboField* combo_ = nullptr;
};

class CChemStatBasicSampleEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDD_SAMPLE = 13043, IDD_DEFAULT = 13045, IDD_METHOD = 13047 };
  enum : int { IDC_DEGAS = 10003, IDC_DEGAS_TEXT = 10002, IDC_DEGAS_LABEL = 10001 };
  enum : unsigned { IDS_PAGE_TITLE = 13043 };

  CChemStatBasicSampleEditor(int templateId, CContainer* parent, CChemStatSample& sample);

  CChemStatSampleSubEditor* GetSampleSubEditor() const { return sampleSub_; }
  CChemStatNoviceReportsSubEditor* GetReportsSubEditor() const { return reportsSub_; }
  CSubEditor* GetConditionsSubEditor() const { return conditionsSub_; }
  CSubEditor* GetDegasSubEditor() const { return degasSub_; }
  CChemStatSample& GetSample() const { return sample_; }

 private:
  // The sample panel: the sample sub-editor (texts, mass, metal table,
  // copy-from-sample, sample log), the degas, report-options and
  // analysis-conditions combos.
  void AddSamplePanel();

  CChemStatSample& sample_;
  CChemStatSampleSubEditor* sampleSub_ = nullptr;
  CChemStatNoviceReportsSubEditor* reportsSub_ = nullptr;
  CSubEditor* conditionsSub_ = nullptr;
  CSubEditor* degasSub_ = nullptr;
};

// The overview of a method (13047): the sample panel with the naming of the
// samples made from it.
class CChemStatBasicMethodEditor : public CChemStatBasicSampleEditor {
 public:
  CChemStatBasicMethodEditor(CContainer* parent, CChemStatSample& method)
      : CChemStatBasicSampleEditor(IDD_METHOD, parent, method) {}
};

// The overview of the default sample (13045): its sequence and file-name
// template, then the sample panel.
class CChemStatBasicDefaultEditor : public CChemStatBasicSampleEditor {
 public:
  CChemStatBasicDefaultEditor(CContainer* parent, CChemStatSample& sample)
      : CChemStatBasicSampleEditor(IDD_DEFAULT, parent, sample) {}
};

// The information page of the default sample (template 13044) and of the
// method (13046): captions and texts with their hide switches, the naming of
// new samples, the mass, the sample sub-editor's buttons and the data kind.
// A method always holds data to be analysed (kind 0, not offered); on the
// default sample the kind asks the holders of the file to change the status
// (4 entered, 8 to be analysed) and goes back when one refuses.
class CChemStatDefaultSmpInfoEditor : public SampleIDEditor {
 public:
  enum : int { IDD_DEFAULT = 13044, IDD_METHOD = 13046, IDC_KIND_ANALYSED = 1074, IDC_KIND_ENTERED = 1075 };
  enum : unsigned { IDS_KIND_REFUSED = 1810 };

  CChemStatDefaultSmpInfoEditor(int templateId, CContainer* parent, CChemStatSample& sample);
  bool IsMethodMode() const { return method_; }
  CQdRadioField* GetDataKindField() const { return kind_; }
  CChemStatSampleSubEditor* GetSampleSubEditor() const { return sub_; }
  // The radio group's click: the status asked of the hub, the kind put back
  // when that is refused.
  void OnKindClicked();

 private:
  CChemStatSample& sample_;
  bool method_;
  uint16_t kindShown_ = 0;
  CQdRadioField* kind_ = nullptr;
  CChemStatSampleSubEditor* sub_ = nullptr;
};

// The overview of the sample, method or default sample; false when its
// template cannot be made.
bool CreateChemStatBasicEditor(CChemStatSample& sample, CContainer* parent);
// The information page of a sample (13042), of the default sample (13044)
// and of a method (13046) with the naming of the samples made from it;
// false when the template cannot be made (message 1771 is logged).
bool EditSampleInformation(CContainer* parent, CChemStatSample& sample);
bool EditDefaultSampleInformation(CContainer* parent, CChemStatSample& sample, NewSampleIDControl& naming);
bool EditMethodInformation(CContainer* parent, CChemStatSample& sample, NewSampleIDControl& naming);
// The one of the three that fits the document.
bool CreateChemStatInformationPage(CChemStatSample& sample, CContainer* parent);
