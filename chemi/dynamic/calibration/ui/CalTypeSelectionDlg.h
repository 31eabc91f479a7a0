// The calibration-type dialogs: every experiment of the chosen samples in a
// check list, the kinds of calibration experiment the instrument runs as
// radio buttons, and only the experiments of the chosen kind and detector
// signal enabled. Three templates: user/gas/vapour pulse, user/gas, and
// user/gas/vapour pulse/vapour flow.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "chemi/dynamic/calibration/ui/CalibrationCalculators.h"
#include "forms/QdFormDialog.h"

class CExperiment;
class CExperimentList;
class CFlowChemSample;
class CQdCheckListBoxField;
class CQdRadioField;
struct zEvent;

class CCalTypeSelectionBaseDlg : public CQdFormDialog {
 public:
  using Guid = std::array<uint8_t, 16>;
  enum ESignalType : short { kTcd = 0, kMassSpec = 1 };
  enum : int { IDC_EXPERIMENTS = 112, IDC_SIGNAL_TCD = 104, IDC_SIGNAL_MASS = 105 };

  CCalTypeSelectionBaseDlg(int templateId, const std::vector<std::shared_ptr<CFlowChemSample>>& samples,
                           CExperimentList* output);
  ~CCalTypeSelectionBaseDlg() override;

  // Fixes the kind to the calibration's type and disables the kind choice.
  virtual void SetCalibrationType(uint16_t calibrationType) {}
  uint16_t GetCalibrationType() const;
  void FixMassSpecSignal();
  // Fixes the signal to the detector of the unit being calibrated (0 the
  // thermal-conductivity detector, 1 the mass spectrometer) and disables
  // the signal choice.
  void FixSignal(short signal);
  const std::map<Guid, SExperimentFunctions>& GetFunctionMap() const { return functions_; }
  short GetKind() const { return kind_; }

  bool InitFields() override;
  bool CanAccept() override;
  void RefreshExperimentList();

 protected:
  // The derived dialogs' radio buttons choose the kind.
  CQdRadioField* AddKindRadio(short& member, int firstId, int lastId, short kinds);
  void SetKind(short kind, CQdRadioField* radio, short& member, short radioValue);
  short kind_ = 0;
  std::vector<CQdRadioField*> fixed_;

 private:
  int OnChecked(zEvent*);
  void UpdateOkButton();

  std::map<uint16_t, std::vector<CExperiment*>> groups_;
  std::map<Guid, SExperimentFunctions> functions_;
  std::vector<Guid> rows_;
  CQdCheckListBoxField* list_ = nullptr;
  CQdRadioField* signalRadio_ = nullptr;
  CExperimentList* output_;
  short signal_ = kTcd;
  uint16_t groupKey_ = 0;
};

// user, gas, vapour pulse
class CCalTypeNexilxx : public CCalTypeSelectionBaseDlg {
 public:
  enum : int { IDD = 21015 };
  // The values of the kind radio (radio value v is kind v).
  enum ECalTypeNexilxx : short { kUser = 0, kGas = 1, kVaporPulse = 2 };
  CCalTypeNexilxx(const std::vector<std::shared_ptr<CFlowChemSample>>& samples, CExperimentList* output);
  void SetCalibrationType(uint16_t calibrationType) override;

 private:
  short value_ = 0;
  CQdRadioField* radio_ = nullptr;
};

// user, gas
class CCalTypeNoVapor : public CCalTypeSelectionBaseDlg {
 public:
  enum : int { IDD = 21101 };
  enum ECalTypeNoVapor : short { kUser = 0, kGas = 1 };
  CCalTypeNoVapor(const std::vector<std::shared_ptr<CFlowChemSample>>& samples, CExperimentList* output);
  void SetCalibrationType(uint16_t calibrationType) override;

 private:
  short value_ = 0;
  CQdRadioField* radio_ = nullptr;
};

// user, gas, vapour pulse, vapour flow
class CCalTypeVaporPulseFlow : public CCalTypeSelectionBaseDlg {
 public:
  enum : int { IDD = 21119 };
  CCalTypeVaporPulseFlow(const std::vector<std::shared_ptr<CFlowChemSample>>& samples, CExperimentList* output);
  void SetCalibrationType(uint16_t calibrationType) override;

 private:
  short value_ = 0;
  CQdRadioField* radio_ = nullptr;
};

// The dialog that fits the first sample's document options.
std::unique_ptr<CCalTypeSelectionBaseDlg> CreateCalTypeDialog(
    const std::vector<std::shared_ptr<CFlowChemSample>>& samples, CExperimentList* output, bool massSpec);
