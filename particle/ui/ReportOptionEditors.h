// The editors of the particle report options: the shared options (basis,
// test, comparison files) on the sample's Report Options page, and the
// pages that open from its report list: the columns and table options of
// the four size tables, the plot, axes and overlay of the distribution and
// number graphs, and the overlay of the baseline graph. Each page edits the
// live report; the document saves it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdComboField.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"
#include "particle/ReportVariables.h"

class CBaseReportDesc;
class CContainer;
class CFileSelectComboField;
class CGraphAxisOptions;
class CGraphAxisSubEditor;
class CParticleReport;
class CRptListSubEditor;
class CQdButtonField;
class CQdCheckField;
class CQdCheckListBoxField;
class CQdRadioField;
class CTestDataList;
class CTestDataListBox;
class CVedezeReportList;
class CFileSpec;
struct zEvent;

namespace NPartlib {

class CBaseTable;
class CGraphOpt;
class CNumberGraphDesc;
class CPartReportOpt;
class CReferenceFileTable;
class CRowGraphDesc;
class CTableOpt;
class CVedezeBaselineGraph;

enum : int {
  IDD_REPORT_DESC = 24009,
  IDD_ROW_GRAPH = 24019,
  IDD_BASELINE_GRAPH = 24071,
  IDD_LIMIT_FILES = 1101,
  IDD_REFERENCE_FILE = 1102,
};
enum : unsigned { IDS_EDITOR_TITLE = 15917, IDS_REPORT_OPTIONS_PAGE = 15866 };

// A combo of the nine overlay kinds of a row graph (or the five of a number
// graph), bound to a u16: entry i shows string base + 2i.
class COverlayTypeCombo : public CQdComboBoxField {
 public:
  COverlayTypeCombo(int controlId, uint16_t* value, unsigned baseId, unsigned count);
  const void* GetDataAddress() const override { return value_; }
  void Load() override;
  bool Save() override;

 private:
  uint16_t* value_;
  unsigned base_;
  unsigned count_;
};

CQdComboBoxField* AddOverlayTypeField(CQdFieldContainerBase& form, int controlId, uint16_t& value);

// The shared options: the basis (volume is never offered), the test shown,
// and the buttons of the reference and limit files and of the overlays.
class CReportOptSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_BASIS_FIRST = 6115,
    IDC_BASIS_LAST = 6118,
    IDC_TEST = 6119,
    IDC_NOTE = 6120,
    IDC_REFERENCE = 6121,
    IDC_SPEC = 6122,
    IDC_OVERLAYS = 6123,
  };
  CReportOptSubEditor(CQdEditor* form, CPartReportOpt& options, const CTestDataList* tests);
  static CReportOptSubEditor* Create(CQdEditor* form, CPartReportOpt& options, const CTestDataList* tests);
  // After the form loaded its fields: the volume button hidden and off.
  void OnSubEditorHook() override;

  // Runs the overlay chooser over the options' eight overlay entries.
  bool ChooseOverlayFiles();
  CQdRadioField* GetBasisField() const { return basis_; }

 private:
  CQdEditor* form_;
  CPartReportOpt& options_;
  CQdRadioField* basis_ = nullptr;
};

// The fields of a graph's plot type, x-axis kind, overlay and four axes.
struct SGraphFields {
  uint16_t* plotType = nullptr;
  uint16_t* xKind = nullptr;
  uint16_t* overlay = nullptr;
  unsigned overlayBase = 15390;
  unsigned overlayCount = 9;
  // Size, phi, settling velocity, value axis.
  std::array<CGraphAxisOptions*, 4> axes{};
};

class CGraphOptSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_PLOT_FIRST = 6063,
    IDC_PLOT_LAST = 6064,
    IDC_OVERLAY = 6065,
    IDC_SIZE_AXIS = 6066,
    IDC_PHI_AXIS = 6071,
    IDC_VELOCITY_AXIS = 6076,
    IDC_VALUE_AXIS = 6081,
    IDC_AUTOSCALE = 6086,
    IDC_XKIND_FIRST = 6088,
    IDC_XKIND_LAST = 6090,
  };
  CGraphOptSubEditor(CQdEditor* form, const SGraphFields& fields);
  static CGraphOptSubEditor* Create(CQdEditor* form, CGraphOpt& options);
  static CGraphOptSubEditor* Create(CQdEditor* form, CNumberGraphDesc& graph);

  // Once the fields are loaded: the three x axes' own autoscale boxes
  // hidden (the common one stands for them), the current kind's group shown.
  void OnInit();
  void ShowXAxisGroup();
  void SyncAutoscale();

 private:
  CQdEditor* form_;
  SGraphFields fields_;
  std::array<CGraphAxisSubEditor*, 4> axes_{};
  CQdCheckField* autoscale_ = nullptr;
};

// The table options: trim (6060) and sorting (6061, 6062).
void AddTableOptFields(CQdFieldContainerBase& form, CTableOpt& options);

// A column slot of a table chosen from the table's dictionary by name.
class CColumnComboBox : public CQdComboBoxField {
 public:
  CColumnComboBox(int controlId, CRowVariable* slot, const std::vector<CRowVariable>& dictionary,
                  const uint16_t* basis);
  const void* GetDataAddress() const override { return slot_; }
  void Load() override;
  bool Save() override;
  static CStr EntryName(const CRowVariable& variable, uint16_t basis);

 private:
  CRowVariable* slot_;
  const std::vector<CRowVariable>& dictionary_;
  const uint16_t* basis_;
};

// A page of a report's options in a child window of the document's window.
// The page edits the live report; the document keeps the file and saves.
class CParticleReportPage : public CQdEditor {
 public:
  CParticleReportPage(int templateId, CContainer* frame, CParticleReport& report);
  CParticleReport& GetReport() const { return report_; }

 private:
  CParticleReport& report_;
};

class CBaseTableEditor : public CParticleReportPage {
 public:
  enum : int { IDC_TRIM = 6060, IDC_FIRST_COLUMN = 6080, IDC_ROW_BUTTONS = 101 };
  CBaseTableEditor(CContainer* frame, CBaseTable& table);
  CBaseTable& GetTable() const { return table_; }

 private:
  CBaseTable& table_;
  uint16_t basis_ = 3;
};

class CRowGraphEditor : public CParticleReportPage {
 public:
  CRowGraphEditor(CContainer* frame, CRowGraphDesc& graph);
  CGraphOptSubEditor* GetGraphFields() const { return fields_; }

 private:
  CGraphOptSubEditor* fields_ = nullptr;
};

class CNumGraphEditor : public CParticleReportPage {
 public:
  CNumGraphEditor(CContainer* frame, CNumberGraphDesc& graph);

 private:
  CGraphOptSubEditor* fields_ = nullptr;
};

class CVedezeBaselineGraphEditor : public CParticleReportPage {
 public:
  enum : int { IDC_OVERLAY_FIRST = 7104, IDC_OVERLAY_LAST = 7107 };
  CVedezeBaselineGraphEditor(CContainer* frame, CVedezeBaselineGraph& graph);
};

// The reference list (one file) or the limit list (two) in a page of its
// own in the document's window; shown again when it is open already.
bool OpenReferenceTableEditor(CQdEditor& owner, CReferenceFileTable& list, bool limits);

// The Report Options page of a particle sample, method or default sample:
// the options file to take everything from, the shared options and the
// check list of the reports with the button that opens a report's options
// (the list follows the user's units by itself).
class CReportDescEditor : public CQdEditor {
 public:
  enum : int { IDC_FILE = 6101, IDC_EDIT_REPORT = 6026, IDC_REPORTS = 1221 };
  CReportDescEditor(CContainer* frame, CBaseReportDesc& record, const CTestDataList* tests, int templateId = 0);
  void UpdateFields() override;
  void SetModified(bool modified) override;
  int OnReportFileChosen(zEvent* e);
  // Opens the options of the report on the list's current line.
  int OnEditReport(zEvent* e);
  CParticleReport* CurrentReport();
  CRptListSubEditor* GetReportList() const { return reports_; }

 private:
  void FillReports();

  CBaseReportDesc& record_;
  CFileSelectComboField* file_ = nullptr;
  CRptListSubEditor* reports_ = nullptr;
  // The description the combo showed before a file was chosen.
  CStr shownDescription_;
};

// The report options file of the sample's first page: choosing one takes
// the whole record from it.
class CNoviceRepOptSubEditor : public CSubEditor {
 public:
  enum : int { IDC_FILE = 6027 };
  CNoviceRepOptSubEditor(CQdEditor* editor, CBaseReportDesc& record);
  int OnReportFileChosen(zEvent* e);
  void Refresh() override;

 private:
  CQdEditor* editor_;
  CBaseReportDesc& record_;
  CFileSelectComboField* file_ = nullptr;
  CStr shownDescription_;
};

// The whole record from a report options file; a file that does not read
// changes nothing and is reported once.
bool LoadReportDescFrom(CBaseReportDesc& record, const CFileSpec& file);

// The editor of each report type, installed as the reports' opener.
bool OpenParticleReportEditor(CParticleReport& report, CContainer* container);
// A window of options opened from a page is made as large as its last
// page needs (within the screen's usual room), so no control starts
// hidden behind its edges.
void FitChildToPage(CContainer& child);
void InstallParticleReportEditors();

}  // namespace NPartlib
