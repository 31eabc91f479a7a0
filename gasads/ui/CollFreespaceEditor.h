// CGasCollFreespaceEditor: the form of the collected free space of one
// analysis — the method, the entered warm and cold free space, the
// non-ideality handling and, on the narrow-factor models, the correction.
// Measured values are shown, never edited. A derived interactive editor
// recomputes its isotherm in OnFreeSpaceEdited.
#pragma once
#include <memory>
#include "forms/QdEditor.h"
#include "gasads/GasCollFreespace.h"

class CGasAdsCollectedData;
class CQdRadioField;
class CQdStaticField;
struct zEvent;
template <class T>
class CQdNumericEditField;

class CGasCollFreespaceEditor : public CQdEditor {
 public:
  enum : int {
    IDD_FREESPACE = 5455,
    IDD_FREESPACE_NARROW = 5462,
    IDC_METHOD_FIRST = 100,
    IDC_METHOD_LAST = 104,
    IDC_METHOD_LAST_NARROW = 107,
    IDC_WARM = 108,
    IDC_WARM_LABEL = 109,
    IDC_WARM_UNIT = 110,
    IDC_COLD = 111,
    IDC_COLD_LABEL = 112,
    IDC_COLD_UNIT = 113,
    IDC_MEASURED_COLD = 115,
    IDC_MEASURED_WARM = 116,
    IDC_FACTOR = 118,
    IDC_FACTOR_LABEL = 119,
    IDC_PORT_VOLUME = 137,
    IDC_CORRECTION = 139,
    IDC_CORRECTION_LABEL = 140,
    IDC_CORRECTION_UNIT = 141,
    IDC_SOURCE = 11940,
    IDC_MODE_OFF = 11943,
    IDC_MODE_ON = 11944,
    IDC_SOURCE_CHECK = 11945,
    IDC_SOURCE_LABEL = 11946,
  };
  enum : unsigned {
    IDS_MEASURED_WARM = 8185,
    IDS_MEASURED_COLD = 8186,
    IDS_WARM_ALT = 8187,
    IDS_COLD_ALT = 8188,
    IDS_NOTHING_MEASURED = 8195,
    IDS_FIXED_FACTOR = 6621,
    IDS_PORT_VOLUME = 7020,
  };

  // data: the collected data the record belongs to (may be null);
  // layoutId: a template of the same fields with more controls (an editor
  // built on this page), 0 for the record's own.
  CGasCollFreespaceEditor(CGasCollFreespace* record, CContainer* frame, const CFileSpec& file,
                          CGasAdsCollectedData* data = nullptr, int layoutId = 0);
  ~CGasCollFreespaceEditor() override;

  bool InitFields() override;
  void RefreshMeasuredTexts();
  void ShowCompressibilitySource();
  void EnableInteractiveChoices();
  double GetEnteredCold() const { return record_ ? record_->enteredCold.GetValue() : 0.0; }
  double GetEnteredWarm() const { return record_ ? record_->enteredWarm.GetValue() : 0.0; }
  void ShiftControl(int id, int leftDelta, int rightDelta);
  bool IsLayoutAdjusted() const { return adjusted_; }
  CQdRadioField* GetMethodField() const { return method_; }

 protected:
  virtual void OnFreeSpaceEdited() {}

 private:
  void ApplyMethodChoices();
  int OnFreeSpaceChanged(zEvent*);
  int OnNonIdealityModeChanged(zEvent*);
  int OnSourceChanged(zEvent*);
  bool Narrow() const { return narrow_; }
  // Before a change of the page takes effect on per-gram rows whose doses
  // stand for another mass than the sample's: the doses are derived again
  // for the sample's mass with the free space as it was, so that the change
  // counts for the sample that was weighed.
  void KeepPerGramQuantities();
  void KeepAppliedState();

  CGasCollFreespace* record_;
  CGasAdsCollectedData* data_;
  int templateId_;
  bool narrow_;
  CQdRadioField* method_ = nullptr;
  CQdNumericEditField<double>* warm_ = nullptr;
  CQdNumericEditField<double>* cold_ = nullptr;
  CQdRadioField* mode_ = nullptr;
  CQdNumericEditField<double>* factor_ = nullptr;
  CQdStaticField* measuredCold_ = nullptr;
  CQdStaticField* measuredWarm_ = nullptr;
  bool adjusted_ = false;
  // The free space the reduction last computed with.
  std::unique_ptr<CGasCollFreespace> applied_;
  int16_t appliedCorrection_ = 0;
};
