// The information pages of pycnometer documents: the sample's (on the
// common sample-information page) and that of methods and the default
// sample (on the naming page). Both add the sample mass (which a connected
// balance fills while the mass field has the focus), the user parameters,
// the take-over of information, conditions and report options from another
// sample file, the sample log, the cup and the buttons that open the
// material-properties and sample-geometry pages.
#pragma once
#include <functional>
#include <utility>

#include "documents/ui/SampleIDEditor.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/SubEditor.h"
#include "pycnometry/PycQuantities.h"
#include "services/ui/CommBalance.h"

class CFileSpec;
class CQdButtonField;
class CQdEditor;
class CQdField;
template <class T>
class CQdNumericEditField;
struct zEvent;

namespace NPyc {

class CSampleZiri;
class CSampleInfoZiri;

// What both pages add to their base page, and the balance readings for the
// mass field.
template <class Base>
class TPycInfoPage : public Base, public CCommBalanceEvH {
 public:
  enum : int { IDC_MASS = 1111, IDC_MASS_LABEL = 1110, IDC_MASS_UNIT = 1112, IDC_TAKE_OVER = 1200,
               IDC_SAMPLE_LOG = 501, IDC_MATERIAL = 221, IDC_GEOMETRY = 222 };
  enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_OVER = 2429 };
  // Analysing, analysed or otherwise locked samples take nothing over.
  static constexpr uint16_t kTakeOverMask = 7;

  ~TPycInfoPage() override;

  // A balance reading: taken only while the mass field has the focus.
  void OnReading(double value) override;

  // The information, conditions and report options of another sample file.
  // A file that does not read leaves all three as they were and logs its
  // error with the path; false then.
  bool TakeOverFrom(const CFileSpec& file);

  CQdNumericEditField<double>* GetMassField() const { return massField_; }
  const DPycSampleMass& GetMassQuantity() const { return mass_; }
  CSampleZiri& GetSample() const { return sample_; }

 protected:
  template <class... A>
  TPycInfoPage(CSampleZiri& sample, CSampleInfoZiri& info, A&&... baseArgs)
      : Base(std::forward<A>(baseArgs)...), sample_(sample), info_(info), mass_(InitialMass(info)) {}
  // The pycnometer's fields, their binding and the balance; the take-over
  // is locked by the sample's status when asked.
  void BuildPycFields(bool lockTakeOverByStatus);

 private:
  static double InitialMass(const CSampleInfoZiri& info);
  int OnMassChanged(zEvent*);
  int OnTakeOver(zEvent*);
  int OnSampleLog(zEvent*);

  CSampleZiri& sample_;
  CSampleInfoZiri& info_;
  DPycSampleMass mass_;
  CQdNumericEditField<double>* massField_ = nullptr;
};

// The page of a sample file.
class CSampleInfoZiriEditor : public TPycInfoPage<SmpInfoEditorBase> {
 public:
  enum : int { IDD = 23000, IDD_DEFAULT_SAMPLE = 23016, IDD_METHOD = 23017 };
  CSampleInfoZiriEditor(CContainer* parent, CSampleZiri& sample);
  // The page template of a document: the sample's, the method's or the
  // default sample's.
  static int TemplateFor(const CSampleZiri& sample);
};

// The page of a method (template 23017) or of the default sample (23016).
class CDefSampleInfoEditorZiri : public TPycInfoPage<SampleIDEditor> {
 public:
  enum : int { IDD_DEFAULT_SAMPLE = 23016, IDD_METHOD = 23017 };
  CDefSampleInfoEditorZiri(int templateId, CContainer* parent, CSampleZiri& document);
};

// A button of the page that opens one page of the information beside the
// owning page (an open one is shown again).
class CNoviceInfoPageButton : public CSubEditor {
 public:
  CQdButtonField* GetButton() const { return button_; }

 protected:
  CNoviceInfoPageButton(CQdEditor* owner, int buttonId, std::function<void(CQdEditor& owner)> open);

 private:
  int OnClicked(zEvent*);
  CQdEditor* owner_;
  std::function<void(CQdEditor& owner)> open_;
  CQdButtonField* button_ = nullptr;
};

// The material properties' button.
class CNoviceMatParamSubEditor : public CNoviceInfoPageButton {
 public:
  enum : int { IDC_BUTTON = 221 };
  CNoviceMatParamSubEditor(CQdEditor* owner, CSampleInfoZiri& info);
};

// The sample geometry's button.
class CNoviceSampleGeomSubEditor : public CNoviceInfoPageButton {
 public:
  enum : int { IDC_BUTTON = 222 };
  CNoviceSampleGeomSubEditor(CQdEditor* owner, CSampleInfoZiri& info);
};

// The information page of the sample, method or default sample; false when
// its template is missing or no window or document is given.
bool CreatePycSampleInfoPage(CSampleZiri& sample, CContainer* parent);

}  // namespace NPyc
