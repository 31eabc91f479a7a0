// The acquisition settings of a sample whose data came from a mass
// spectrometer (template 21097). They stand in for the step program: the
// sample has no instrument program, only the settings its mass-spectrometer
// experiments were recorded under. The fields edit working copies; each
// change goes at once to every mass-spectrometer experiment linked to the
// sample's first experiment (the name to the first experiment itself, the
// ambient values to the collected data), without an undo copy.
#pragma once
#include <cstdint>
#include <memory>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/Str.h"
#include "forms/QdEditor.h"

class CChemLibCollectedData;
class CExperiment;
class CExperimentList;
class CFlowChemSample;
class CQdComboBoxField;
class CQdField;
class CQdRadioField;
struct zEvent;

namespace NFlowChem {

class CMSAnlCondEditor : public CQdEditor {
 public:
  enum : int {
    IDD_TEMPLATE = 21097,
    IDC_AMBIENT_PRESSURE = 102,
    IDC_AMBIENT_TEMPERATURE = 103,
    IDC_INJECTION_VOLUME = 104,
    IDC_TEMPERATURE = 107,
    IDC_TYPE = 110,
    IDC_GAS1 = 111,
    IDC_FLOW_RATE = 112,
    IDC_GAS2 = 115,
    IDC_INJECT_LOOP = 116,
    IDC_INJECT_PULSE = 117,
    IDC_NAME = 118,
  };
  // The type whose injections the settings describe (the pulse type); the
  // injection fields mean nothing for the others.
  static constexpr int kPulseType = 4;
  enum EInjectType : int32_t { kLoop = 0, kPulse = 1 };

  CMSAnlCondEditor(CContainer* frame, CFlowChemSample& sample);
  ~CMSAnlCondEditor() override;

  // Whether the sample's data came from a mass spectrometer: its first
  // experiment has linked mass-spectrometer experiments and no points of
  // its own (never on the breakthrough instrument).
  static bool AppliesTo(const CFlowChemSample& sample);

  int OnNameChanged(zEvent*);
  int OnInjectionVolumeChanged(zEvent*);
  int OnTemperatureChanged(zEvent*);
  int OnTypeChanged(zEvent*);
  int OnGas1Changed(zEvent*);
  int OnGas2Changed(zEvent*);
  int OnFlowRateChanged(zEvent*);
  int OnAmbientTemperatureChanged(zEvent*);
  int OnAmbientPressureChanged(zEvent*);
  int OnInjectTypeChanged(zEvent*);
  int UpdateFieldStates();

  // The working values, for tests.
  const DPhysicalInjectionVol& GetInjectionVolume() const { return injectionVolume_; }
  EInjectType GetInjectType() const { return static_cast<EInjectType>(injectType_); }
  size_t GetListedCount() const;

 private:
  uint32_t InjectStatus() const { return injectType_ == kPulse ? 2u : 1u; }

  std::unique_ptr<CExperimentList> list_;
  CChemLibCollectedData* data_ = nullptr;
  CExperiment* first_ = nullptr;
  CQdComboBoxField* type_ = nullptr;
  GasDescription gas1_;
  GasDescription gas2_;
  DPhysicalInjectionVol injectionVolume_;
  DMeasuredTemp temperature_;
  DAmbTemp ambientTemperature_;
  DAmbPress ambientPressure_;
  DFlowRateChemL flowRate_;
  CStr name_;
  int injectType_ = kLoop;  // an EInjectType, bound to the radio group
};

}  // namespace NFlowChem
