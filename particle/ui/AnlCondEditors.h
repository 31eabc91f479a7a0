// The editors of the analysis conditions of a particle sample, method or
// conditions file: the full page (CVedezeAnlCondEditor) with the live
// estimates of the largest size, the Reynolds number and the analysis time,
// the instrument list and the material-properties update that reduces
// every test again; the short panel of the sample's first page
// (CVedezeAnlCondNoviceSubEditor); the update dialog
// (CVedezeUpdateMtrlPropEditor) with its baseline choice
// (CSelectBaselineDlg); and the page of the analysis options
// (CAnlOptionsEditor) with their short panel.
#pragma once
#include <cstdint>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdComboField.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "forms/SubEditor.h"
#include "particle/ParticleQuantities.h"
#include "particle/SampleProperties.h"

class CContainer;
class CQdButtonField;
class CQdCheckField;
class CQdField;
class CSampleListSubEditor;
struct zEvent;

namespace NPartlib {

class CLiquidListSubEditor;
class CVedezeAnalysisCond;
class CVedezeAnalysisOptions;
class CVedezeCollectedData;
struct SAnlCondInputs;

enum : int {
  IDD_ANL_OPTIONS = 24054,
  IDD_ANL_COND = 24055,
  IDD_UPDATE_MATERIAL = 24056,
  IDD_SELECT_BASELINE = 24057,
  IDC_COND_FILE = 6755,
  IDC_COND_TYPE = 6757,
  IDC_COND_START = 6759,
  IDC_COND_END = 6762,
  IDC_COND_INSTRUMENT = 6766,
  IDC_COND_REYNOLDS = 6768,
  IDC_COND_LARGEST = 6769,
  IDC_COND_TIME = 6770,
  IDC_COND_UPDATE = 6771,
  IDC_COND_REYNOLDS_NOTE = 6765,
  IDC_COND_LARGEST_NOTE = 6772,
  IDC_NOVICE_COND_FILE = 6620,
  IDC_NOVICE_MATERIAL = 6626,
  IDC_NOVICE_LIQUID = 6628,
  IDC_NOVICE_TESTS = 6640,
  IDC_NOVICE_RINSE = 6642,
  IDC_UPDATE_BASELINE = 6773,
  IDC_BASELINE_DATE = 6775,
  IDC_BASELINE_INTENSITY = 6776,
  IDC_BASELINE_USE = 6777,
  IDC_BASELINE_CHOICE = 6778,
};
enum : unsigned {
  IDS_COND_PAGE = 18262,
  IDS_OPTIONS_PAGE = 18347,
  IDS_BASELINE_OF = 18232,
  IDS_CONFIRM_REDUCE_ALL = 18271,
  IDS_INSTRUMENT_DEFAULT = 18272,
  IDS_INSTRUMENT_NAMED = 18273,
  IDS_REYNOLDS_NOTE = 18275,
  IDS_REYNOLDS_NOTE_RADIUS = 18276,
  IDS_LARGEST_NOTE = 18277,
  IDS_LARGEST_NOTE_RADIUS = 18278,
};

// The estimates' inputs from the conditions at a cell temperature.
SAnlCondInputs EstimateInputs(const CVedezeAnalysisCond& cond, double cellTemperature);

// The configured instruments with their cell temperatures; the first entry
// is the standard cell without a name.
class CInstListComboField : public CQdComboBoxField {
 public:
  struct SEntry {
    DVedezeCellTemperature temperature;
    CStr name;
  };
  CInstListComboField(int controlId, CStr& name, DVedezeCellTemperature& temperature);
  const void* GetDataAddress() const override { return &name_; }
  void Load() override;
  bool Save() override;
  // The chosen entry (the first instrument while none is) into the bound
  // name and temperature.
  void ApplySelection();
  const std::vector<SEntry>& Entries() const { return entries_; }

 private:
  CStr& name_;
  DVedezeCellTemperature& temperature_;
  std::vector<SEntry> entries_;
};

class CVedezeAnlCondEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  CVedezeAnlCondEditor(CContainer* parent, CVedezeAnalysisCond& cond, CVedezeCollectedData* data);
  ~CVedezeAnlCondEditor() override;

  void UpdateFields() override;
  void SetModified(bool modified) override;
  void OnUnitSelectionChange() override;
  void UpdateEstimates();
  int OnFileChosen(zEvent*);
  int OnUpdateMaterial(zEvent*);
  // Loads the conditions (with their options and liquid) from a file; a
  // file that does not read changes nothing and is reported once.
  bool LoadFrom(const CFileSpec& file);

 private:
  void SetUnitTexts();

  CVedezeAnalysisCond& cond_;
  CVedezeCollectedData* data_;
  DVedezeCellTemperature cellTemperature_;
  CSamplePropList library_;
  CQdComboBoxField* file_ = nullptr;
  CInstListComboField* instruments_ = nullptr;
  CQdButtonField* update_ = nullptr;
  CSampleListSubEditor* materials_ = nullptr;
  CLiquidListSubEditor* liquids_ = nullptr;
  CStr instrumentText_;
  // The description the combo showed before a file was chosen: a browse
  // entry's choice names the file in the record at once.
  CStr shownDescription_;
};

class CVedezeAnlCondNoviceSubEditor : public CSubEditor {
 public:
  CVedezeAnlCondNoviceSubEditor(CQdEditor* editor, CVedezeAnalysisCond& cond, void* data);
  void Refresh() override;
  int OnFileChosen(zEvent*);

 private:
  CQdEditor* editor_;
  CVedezeAnalysisCond& cond_;
  void* data_;
  CQdComboBoxField* file_ = nullptr;
  CStr shownDescription_;
};

class CVedezeUpdateMtrlPropEditor : public CMessageFormDlg {
 public:
  CVedezeUpdateMtrlPropEditor(plat::Window* parent, CVedezeAnalysisCond& cond, CVedezeCollectedData& data);
  ~CVedezeUpdateMtrlPropEditor() override;
  bool CanAccept() override;
  void EnableAccept();

 private:
  CVedezeAnalysisCond& cond_;
  CVedezeCollectedData& data_;
  CSamplePropList library_;
  DVedezeCellTemperature cellTemperature_;
  CStr instrumentText_;
};

class CSelectBaselineDlg : public CMessageFormDlg {
 public:
  CSelectBaselineDlg(plat::Window* parent, CVedezeCollectedData& data);
  bool CanAccept() override;
  void OnSelection();
  void RefreshTexts();
  void UpdateFields() override;

 protected:
  bool OnInitDialog() override;

 private:
  CVedezeCollectedData& data_;
  bool use_ = false;
  CQdCheckField* check_ = nullptr;
  CQdComboBoxField* combo_ = nullptr;
};

class CAnlOptionsEditor : public CQdEditor {
 public:
  CAnlOptionsEditor(CContainer* parent, CVedezeAnalysisOptions& options, CVedezeCollectedData* data);
  void UpdateFields() override;
  void SetModified(bool modified) override;
  void ApplyRules();

 private:
  CVedezeAnalysisOptions& options_;
  CVedezeCollectedData* data_;
};

// The number of tests and the rinse switch on the sample's first page.
void AddAnlOptsNoviceFields(CQdFieldContainerBase& form, CVedezeAnalysisOptions& options);

// The conditions' page with the options' page after it; false when the
// first could not be made.
bool CreateAnlCondEditors(CContainer* parent, CVedezeAnalysisCond& cond, CVedezeCollectedData* data);

}  // namespace NPartlib
