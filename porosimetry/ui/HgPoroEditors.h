// The editor pages of the porosimetry documents. A sample, a method and the
// default sample show their sample information (with the assembly mass and
// the status choice), then the analysis conditions with the pressure-table
// grid, the penetrometer and the report options; a file of analysis
// conditions, of a penetrometer or of report options shows its own page.
// Pages are keyed by their template id.
#pragma once
#include <cstdint>
#include <functional>

#include "documents/ui/PerGramImportNote.h"
#include "documents/ui/SampleIDEditor.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"
#include "documents/SampleMass.h"
#include "forms/QdNumericEditField.h"
#include "reports/framework/ui/ExportOptions.h"

class CCoordSubset;
class CFileSpec;
class CQdFieldContainerBase;
class CFileSelectComboField;
class CJaxtilSample;
class CJaxtilSampleInfo;
class CJaxtilAnalysisCond;
class CJaxtilPenetrometerProp;
class CJaxtilReportOptions;
class CPTableGrid;
class CQdRadioField;
class CQdButtonField;
class CBaseReport;
struct zEvent;

class CJaxtilReportParams;

namespace NHgPoroUi {

class CReportCheckListBoxField;

enum : int {
  IDD_SAMPLE_INFO = 19000, IDD_DEFAULT_SAMPLE = 19001, IDD_METHOD = 19099, IDD_ANALYSIS_CONDITIONS = 19010,
  IDD_PENETROMETER = 19017, IDD_REPORT_OPTIONS = 19018,
};
enum : unsigned {
  IDS_PAGE_CONDITIONS = 19140, IDS_PAGE_PENETROMETER = 19141, IDS_PAGE_REPORT_OPTIONS = 19142,
  IDS_PAGE_METHOD = 19143, IDS_BLANK_TITLE = 19050, IDS_BLANK_ACTION = 2421,
};
// The sample-status masks of the pages' fields.
// The assembly mass: locked while the sample is new (nothing weighed yet)
// and while its analysis is unfinished; typed for entered data and after
// filling. The one-page editor and the information page share it.
constexpr uint16_t kAssemblyMassMask = 10;
constexpr uint16_t kStatusChoiceMask = 50;
constexpr uint16_t kSettingsMask = 54;
constexpr uint16_t kHighPressureMask = 6;
constexpr uint16_t kGridMask = 4;

// The file kinds of the family's own record files.
constexpr int32_t kConditionsKind = 4;
constexpr int32_t kReportOptionsKind = 6;
constexpr int32_t kMaterialKind = 12;
constexpr int32_t kPenetrometerKind = 45;

// Whether the page's dialog template has the control.
bool PageHas(const CQdEditor& page, int controlId);

// The sample mass on the family's own control (with its label and unit):
// typed in the user's mass unit, never below 0, and written into the
// information's mass record as soon as it changes, since the pages edit the
// record in place. A page without the control gets no field. On a sample
// whose volumes were imported per gram the first change tells the user
// that those stay per gram.
class CHgSampleMassSubEditor : public CSubEditor {
 public:
  enum : int { IDC_SAMPLE_MASS = 1110, IDC_LABEL = 4032, IDC_UNIT = 4062 };
  enum : unsigned { IDS_PER_GRAM_IMPORT = 20114, IDS_PER_GRAM_CORRECTION = 26801 };
  CHgSampleMassSubEditor(CQdEditor& page, CJaxtilSampleInfo& info);
  void Refresh() override;
  CQdField* GetField() const { return field_; }

 private:
  CJaxtilSampleInfo& info_;
  DSampleMass shown_;
  // A mass changed on a sample whose volumes were imported per gram: the
  // user is told once what the change does to them.
  CPerGramImportNote note_;
  CQdNumericEditField<double>* field_ = nullptr;
};
// A child page of the page's document window opened by it (once: a second
// call shows the open one); make builds the page in the child. Null when
// there is no document window or the template cannot be made.
CQdEditor* OpenChildPage(CQdEditor& opener, int templateId, const std::function<CQdEditor*(CContainer* child)>& make);

// A combo over the files of a kind (control id), bound to the record's
// name, showing the record's file by its display name.
CFileSelectComboField* AddKindCombo(CQdFieldContainerBase& into, int controlId, int32_t kind, CStr& bound,
                                    const CStr& shown);
// The record takes the chosen file's values: the page's document refreshes
// and is modified. A file that does not load leaves the record as it was
// and reports the file's error with its path; false then.
bool LoadRecordFrom(CQdEditor& page, CCoordSubset& record, const CFileSpec& chosen);
bool LoadChosenFile(CQdEditor& page, CFileSelectComboField& combo, CCoordSubset& record, CStr& description);
// A kind combo whose chosen file the record loads (then `after` runs).
CFileSelectComboField* AddRecordFileCombo(CQdFieldContainerBase& into, CQdEditor& page, int controlId, int32_t kind,
                                          CCoordSubset& record, CStr& description, std::function<void()> after = {});
// The penetrometer file chosen in a combo (control id) over the
// penetrometer files, loaded into the record; shared by the pages that pick
// one.
CFileSelectComboField* AddPenetrometerCombo(CQdFieldContainerBase& into, CQdEditor& page, int controlId,
                                            CJaxtilPenetrometerProp& record, std::function<void()> after = {});
// After the penetrometer constant may have changed (typed, or with another
// penetrometer file): the sample's entered points keep their volumes, and
// the user is told so once.
void KeepEnteredVolumes(CQdEditor& page, CJaxtilPenetrometerProp& record);
enum : unsigned { IDS_ENTERED_VOLUMES_KEPT = 26800 };

class CHgPoroSampleInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDC_ASSEMBLY_MASS = 1102, IDC_ASSEMBLY_LABEL = 1103, IDC_ASSEMBLY_UNIT = 1104,
               IDC_CHOICE_FIRST = 1074, IDC_CHOICE_LAST = 1075, IDC_PENETROMETER = 1107, IDC_MATERIAL = 1105,
               IDC_TAKE_METHOD = 1200, IDC_SAMPLE_LOG = 1017 };
  enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_METHOD = 2429 };
  CHgPoroSampleInfoEditor(CContainer* parent, CJaxtilSampleInfo* info);
  int OnStatusChoice(zEvent*);
};

// The method's and the default sample's page: naming and identifier, mass,
// assembly mass; in a method the status choice is 0 and cannot change.
class CHgPoroDefaultMethodEditor : public SampleIDEditor {
 public:
  CHgPoroDefaultMethodEditor(int templateId, CContainer* parent, CJaxtilSample* sample, bool method);
  int OnStatusChoice(zEvent*);

 private:
  CJaxtilSample* sample_;
  CJaxtilSampleInfo* info_;
};

class CPenPropEditor : public CQdEditor {
 public:
  enum : int {
    IDC_DESCRIPTION = 101, IDC_CONSTANT = 103, IDC_MASS = 106, IDC_VOLUME = 109, IDC_STEM = 112, IDC_HEAD = 115,
    IDC_CORRECTION_FIRST = 2322, IDC_CORRECTION_LAST = 2324, IDC_BROWSE = 2325, IDC_BLANK_TEXT = 2326,
  };
  CPenPropEditor(CContainer* parent, CJaxtilPenetrometerProp* record);
  int OnCorrection(zEvent*);
  // The blank run from the sample file chosen (or given, for a script that
  // has no file dialog to answer).
  bool TakeBlankFrom(const CFileSpec& file);
  void UpdateFields() override;
  // The record read again behind the page (another holder wrote it): the
  // page shows its new values.
  void OnDataNewValueNotify(const CHrxKey& key) override;
  const CHrxKey& GetRecordKey() const { return recordKey_; }

 private:
  void OnBrowse();
  void UpdateBlankText();
  CJaxtilPenetrometerProp* record_;
  CHrxKey recordKey_;
};

class CAnlCondEditor : public CQdEditor {
 public:
  enum : int {
    IDC_DESCRIPTION = 101, IDC_ADVANCING = 1275, IDC_RECEDING = 1276,
    IDC_LOW_TYPE_FIRST = 1250, IDC_LOW_TYPE_LAST = 1251, IDC_LOW_INTERVAL = 1252, IDC_LOW_RATE = 1254,
    IDC_HIGH_MODE_FIRST = 1262, IDC_HIGH_MODE_LAST = 1263, IDC_HIGH_TYPE_FIRST = 1260, IDC_HIGH_TYPE_LAST = 1261,
    IDC_HIGH_INTERVAL = 1264, IDC_HIGH_RATE = 1266, IDC_SCAN_FIRST = 1268, IDC_SCAN_LAST = 1269,
    IDC_USE_INTERVAL = 1300, IDC_INTERVAL = 1301, IDC_REVERBERI_OFF = 3140, IDC_REVERBERI_ON = 3141,
    IDC_GRID = 1273, IDC_MERCURY = 1274, IDC_EVACUATION = 103, IDC_SETTINGS_TEXT = 1277, IDC_REVERBERI_RANGE = 3142,
  };
  enum : unsigned { IDS_ADVANCING = 20005, IDS_RECEDING = 20006 };
  CAnlCondEditor(CContainer* parent, CJaxtilAnalysisCond* record);
  int OnHighPressure(zEvent*);
  int OnScanMode(zEvent*);
  int OnReverberi(zEvent*);
  void UpdateFields() override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  CPTableGrid* GetGrid() const { return grid_; }

 private:
  void OnMercury();
  void OnEvacuation();
  void OnReverberiRange();
  void ApplyStatusToGrid(SampleStatus status);
  void UpdateHighPressureFields();
  void UpdateContactAngles();
  CJaxtilAnalysisCond* record_;
  CPTableGrid* grid_ = nullptr;
};

// The buttons of the report options' page for the report parameters'
// files: the overlay samples of the pore graphs (103), and the reference
// file (101) and the two limit files (102) the reduction compares with,
// each table on a page of its own beside.
class CReptParmsSubEditor : public CSubEditor {
 public:
  enum : int { IDC_REFERENCE = 101, IDC_LIMITS = 102, IDC_OVERLAYS = 103 };
  enum : unsigned { IDS_REFERENCE_TITLE = 19051, IDS_LIMITS_TITLE = 19052 };
  CReptParmsSubEditor(CQdEditor& editor, CJaxtilReportParams& params);
  // The overlay chooser; true (and the page marked) when the user chose.
  bool ChooseOverlays();
  CQdEditor* OpenFileTable(bool limits);

 private:
  CQdEditor& editor_;
  CJaxtilReportParams& params_;
};

// Creates the sub-editor inside editor and adds it to editor's sub-editors.
CReptParmsSubEditor* CreateReptParmsSubEditor(CJaxtilReportParams* params, CQdEditor* editor);

// The report options' page: the options' name, the report parameters and
// the check list of the reports with the button that edits the selected
// report's options (a double click does the same).
class CReportOptsEditor : public CQdEditor {
 public:
  enum : int { IDC_DESCRIPTION = 139, IDC_KEEP = 104, IDC_SMOOTH = 105, IDC_CORRECT = 2340,
               IDC_SOURCE_FIRST = 2341, IDC_SOURCE_LAST = 2343, IDC_REPORTS = 2233, IDC_EDIT_REPORT = 2234,
               IDC_INTRUSION = 539 };
  enum : unsigned { IDS_NO_OPTIONS_EDITOR = 19655 };
  CReportOptsEditor(CContainer* parent, CJaxtilReportOptions* record);
  CReportCheckListBoxField* GetCheckList() const { return reports_; }
  void EditSelectedReport();
  // The intrusion options page of the list's primary pore graph, opened once.
  CQdEditor* OpenIntrusionOptions();
  void UpdateFields() override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

 private:
  CBaseReport* SelectedReport() const;
  bool ListIsKeptAsStored() const;
  void UpdateEditButton();
  CJaxtilReportOptions* record_;
  CReportCheckListBoxField* reports_ = nullptr;
  CQdButtonField* edit_ = nullptr;
  CQdButtonField* intrusion_ = nullptr;
};

// A sample's, method's or default sample's pages in order; true when all opened.
bool CreateSamplePages(CJaxtilSample& sample, CContainer* parent);

}  // namespace NHgPoroUi

// The pages of the family's documents in the document container.
void InstallHgPoroEditors();

// The family's export: the export options on their porosimetry dialog,
// with no title of its own.
NExportOptions::ExportFn GetHgPoroExportFn();
