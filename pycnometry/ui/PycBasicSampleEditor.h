// The main page of a pycnometer sample, method or default sample: what a
// user fills before an analysis on one page. Sample id and method, the
// sample mass (also from a connected balance while the mass field has the
// focus), the sample log, the report check list (standard analyses), the
// sample cup where the user chooses it, the material and geometry pages,
// the analysis conditions taken from a conditions file and the take-over of
// another sample's set-up. The method's page adds where its samples go, the
// default sample's its sequence and file-name template.
#pragma once
#include "forms/QdFormDialog.h"
#include <functional>

#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/SubEditor.h"
#include "pycnometry/PycQuantities.h"
#include "services/ui/CommBalance.h"

class CCupProperties;
class CFileSelectComboField;
class CFileSpec;
template <class T>
class CQdNumericEditField;
struct zEvent;

namespace NPyc {

class CSampleZiri;
class CSampleInfoZiri;
class CPycReportCheckList;

// The cup of the sample: the cup file chosen in a combo (its mass and
// density read from it) and the cup mass. Only while the instrument leaves
// the cup to the user and the program shows cups; hidden otherwise.
class CCupSelector : public CSubEditor {
 public:
  enum : int { IDC_LABEL = 301, IDC_TITLE = 302, IDC_EDIT = 303, IDC_MASS_LABEL = 305, IDC_MASS = 306, IDC_MASS_UNIT = 307 };
  CCupSelector(CQdEditor* owner, CCupProperties& cup, bool enabled);
  void DisableAll() override;
  CFileSelectComboField* GetCombo() const { return combo_; }
  // The cup in its own dialog (button 303); accepted, the page shows it.
  void EditCupInDialog();

 private:
  CQdEditor* owner_;
  CCupProperties& cup_;
  CFileSelectComboField* combo_ = nullptr;
  CStr displayName_;
};

// The cup of a sample in a dialog of its own: its title, mass and density.
// Cancel gives the cup back as it was.
class CCupPropertiesModalEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD = 23019,
    IDC_TITLE = 304,
    IDC_MASS_LABEL = 305,
    IDC_MASS = 306,
    IDC_DENSITY_LABEL = 307,
    IDC_DENSITY = 308,
    IDC_MASS_UNIT = 309,
    IDC_DENSITY_UNIT = 310
  };
  CCupPropertiesModalEditor(plat::Window* parent, CCupProperties& cup);

 private:
  CCupProperties& cup_;
};

class CBasicSampleEditor : public SmpInfoEditorBase, public CCommBalanceEvH {
 public:
  enum : int { IDD_SAMPLE = 23013, IDD_DEFAULT_SAMPLE = 23014, IDD_METHOD = 23015 };
  enum : int {
    IDC_MASS = 1111,
    IDC_MASS_LABEL = 4032,
    IDC_MASS_UNIT = 4062,
    IDC_SAMPLE_LOG = 501,
    IDC_REPORTS_LABEL = 202,
    IDC_REPORTS = 1221,
    IDC_MATERIAL = 221,
    IDC_GEOMETRY = 222,
    IDC_TAKE_OVER = 1200,
    IDC_REPORT_OPTIONS = 1216,
  };
  enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_OVER = 2429 };
  static constexpr uint16_t kTakeOverMask = 7;
  static constexpr int kOptionFoam = 7168;
  static constexpr int kOptionCup = 7169;

  CBasicSampleEditor(int templateId, CContainer* parent, CSampleZiri& sample);
  ~CBasicSampleEditor() override;

  // A balance reading: taken only while the mass field has the focus.
  void OnReading(double value) override;
  void UpdateFields() override;

  // The set-up (information, conditions, report options) of another sample
  // file; a file that does not read leaves all three as they were and logs
  // its error with the path.
  bool ImportSetupFromSampleFile(const CFileSpec& file);

  CQdNumericEditField<double>* GetMassField() const { return massField_; }
  CPycReportCheckList* GetReportList() const { return reports_; }
  CCupSelector* GetCupSelector() const { return cup_; }

  // Tests answer the file choice of the take-over button.
  using FileChooser = std::function<bool(CFileSpec& out)>;
  static void SetFileChooserForTests(FileChooser chooser);

 protected:
  void Finish();
  CSampleZiri& sample_;

 private:
  void ApplyTechnique();
  int OnMassChanged(zEvent*);
  int OnSampleLog(zEvent*);
  int OnTakeOver(zEvent*);
  int OnReportOptionsChosen(zEvent*);

  CSampleInfoZiri& info_;
  DPycSampleMass mass_;
  CQdNumericEditField<double>* massField_ = nullptr;
  CPycReportCheckList* reports_ = nullptr;
  CCupSelector* cup_ = nullptr;
  CFileSelectComboField* reportOptions_ = nullptr;
  CStr reportOptionsShown_;
};

class CBasicMethodEditor : public CBasicSampleEditor {
 public:
  CBasicMethodEditor(CContainer* parent, CSampleZiri& method);
};

class CBasicDefaultMethodEditor : public CBasicSampleEditor {
 public:
  CBasicDefaultMethodEditor(CContainer* parent, CSampleZiri& defaultSample);
};

// The main page of the sample, method or default sample; false when its
// template is missing.
bool CreateBasicSampleEditor(CSampleZiri& sample, CContainer* parent);

}  // namespace NPyc
