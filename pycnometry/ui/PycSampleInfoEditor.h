// The information page of a pycnometer sample: the common texts and method,
// the sample mass (which a connected balance fills while the mass field has
// the focus), the take-over of information, conditions and report options
// from another sample file, the sample log, and the buttons that open the
// material-properties and sample-geometry pages.
#pragma once
#include "documents/ui/SmpInfoEditorBase.h"
#include "pycnometry/PycQuantities.h"
#include "services/ui/CommBalance.h"

class CFileSpec;
class CQdField;
template <class T>
class CQdNumericEditField;
struct zEvent;

namespace NPyc {

class CSampleZiri;
class CSampleInfoZiri;

class CSampleInfoZiriEditor : public SmpInfoEditorBase, public CCommBalanceEvH {
 public:
  enum : int { IDD = 23000, IDD_DEFAULT_SAMPLE = 23016, IDD_METHOD = 23017, IDC_MASS = 1111, IDC_MASS_LABEL = 1110, IDC_MASS_UNIT = 1112, IDC_TAKE_OVER = 1200,
               IDC_SAMPLE_LOG = 501, IDC_MATERIAL = 221, IDC_GEOMETRY = 222 };
  enum : unsigned { IDS_OPEN_SAMPLE = 1613, IDS_TAKE_OVER = 2429 };
  // Analysing, analysed or otherwise locked samples take nothing over.
  static constexpr uint16_t kTakeOverMask = 7;

  // The page of a sample, a method or the default sample (by the document).
  CSampleInfoZiriEditor(CContainer* parent, CSampleZiri& sample);
  static int TemplateFor(const CSampleZiri& sample);
  ~CSampleInfoZiriEditor() override;

  // A balance reading: taken only while the mass field has the focus.
  void OnReading(double value) override;

  // The information, conditions and report options of another sample file.
  // A file that does not read leaves all three as they were and logs its
  // error with the path; false then.
  bool TakeOverFrom(const CFileSpec& file);

  CQdNumericEditField<double>* GetMassField() const { return massField_; }
  const DPycSampleMass& GetMassQuantity() const { return mass_; }

 private:
  int OnMassChanged(zEvent*);
  int OnTakeOver(zEvent*);
  int OnSampleLog(zEvent*);
  int OnMaterial(zEvent*);
  int OnGeometry(zEvent*);

  CSampleZiri& sample_;
  CSampleInfoZiri& info_;
  DPycSampleMass mass_;
  CQdNumericEditField<double>* massField_ = nullptr;
};

// The information page of the sample, method or default sample; false when
// its template is missing.
bool CreatePycSampleInfoPage(CSampleZiri& sample, CContainer* parent);

}  // namespace NPyc
