// CSelectCalDlg: what turns the current experiment's signal into
// quantities, reviewed and changed in one dialog — the detector
// calibration of the experiment's instrument, the experiment's name and
// type, the physical injection volume and the ambient and gas values.
// Changing a condition the calibration was made under (ambient pressure,
// concentration, the type) drops the calibration with a warning. On OK the
// choices go into the prepared signal, the experiment and the sample's
// collected data; only the values the user changed are written back.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/peakedit/InjectionGrid.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "forms/QdFormDialog.h"

class CChemLibCollectedData;
class CGasDescriptionComboBox;
class CExperiment;
class CNexilCalibrationDirectory;
class CQdComboBoxField;
class CQdEditorBase;
class CSubsetOptions;
struct zEvent;
namespace NFlowChem {
class CPreparedData;
}

class CSelectCalDlg : public CMessageFormDlg {
 public:
  enum : int {
    IDD = 21016,
    IDC_CALIBRATION = 115,
    IDC_CALIBRATION_LABEL = 116,
    IDC_NAME = 117,
    IDC_TYPE = 118,
    IDC_TYPE_LABEL = 119,
    IDC_CONCENTRATION = 121,
    IDC_SATURATION = 124,
    IDC_CALIBRATE = 126,
    IDC_PRESSURE = 128,
    IDC_TEMPERATURE = 131,
    IDC_INJECTION_VOLUME = 134,
    IDC_CROSS_SECTION = 138,
    IDC_GAS = 140,
    IDC_GAS_LABEL = 141
  };
  enum : unsigned {
    IDS_SAVE_CHANGES = 1710,
    IDS_FIELD_ERROR = 1713,
    IDS_TITLE_DETECTOR = 22654,
    IDS_TITLE_MASS_SPEC = 22655,
    IDS_NO_CALIBRATION = 22656,
    IDS_CALIBRATION_DROPPED = 22977,
    IDS_CHOOSE_GAS = 22658,
    IDS_TYPE_FIRST = 21421,
    IDS_TYPE_ZERO_ENTRY = 22086
  };

  // Which fields the experiment type t leaves open.
  struct SFieldRules {
    bool injectionVolume = false, ambientTemperature = false, ambientPressure = false, concentration = false,
         saturationAndCrossSection = false;
  };
  static bool IsCalibrationType(uint16_t t) { return t == 6 || t == 7 || t == 8 || t == 11; }
  // The types offered for an experiment of type edited (type 3 only with
  // document option 6157).
  static std::vector<uint16_t> TypeList(uint16_t edited, bool option6157);
  // The text of a type's entry in that list: type 0 under the name the
  // plain experiments go by (22086), the others under their type names.
  static CStr TypeEntryText(uint16_t type);
  // gasSelection: the experiment's gas selection under t (6 without one);
  // model2: the sample's instrument has no injection valve of its own;
  // doses: the experiment injects from its loop. Such an experiment of one
  // gas the sample names no share of (selection 3, e.g. an imported gas
  // calibration) still says which share of its dose is active gas: a 10 %
  // blend doses a tenth of the loop.
  static SFieldRules RulesFor(uint16_t t, bool vapour, int gasSelection, bool model2, bool doses = false);
  // Whether a vapour experiment of type t offers its analysis gas: always
  // under gas-handling mode 2, else only with the document's vapour-pulse
  // option 6145.
  static bool OffersAnalysisGas(uint16_t t, bool vapour, uint16_t gasMode, bool option6145);
  // Whether the collected data belong to a flow-chemisorption sample whose
  // instrument model has code 2 (no valve of its own: no injection volume
  // and no gas choice).
  static bool IsModelTwoSample(const CChemLibCollectedData* collected);
  // The experiment's gas that carries the counted uptake under a gas
  // selection: 1 the first (carrier) gas, 2 the second (loop) gas, 0 none.
  static int UptakeGasSlot(int gasSelection);
  // Whether a non-vapour experiment of type t offers that gas.
  static bool OffersUptakeGas(uint16_t t, bool vapour, int gasSelection);

  // directory: the calibrations of the experiment's instrument (may be
  // null: only the entry without calibration); gasMode: the instrument
  // model of the sample's analysis conditions.
  CSelectCalDlg(plat::Window* parent, CQdEditorBase* editor, CNexilCalibrationDirectory* directory,
                NFlowChem::CPreparedData& prepared, std::vector<SInjectionEntry> injections, CExperiment* experiment,
                CChemLibCollectedData* collected, unsigned index, const CSubsetOptions& options, NFlowChem::EModel gasMode);

  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;

  bool IsCalibrationChanged() const { return calibrationChanged_; }
  bool IsConditionsChanged() const { return conditionsChanged_; }
  bool IsGasChanged() const { return gasChanged_; }
  // The injections as the grid holds them (as given until OK).
  const std::vector<SInjectionEntry>& GetInjections() const { return injections_; }
  bool IsSaveRequested() const { return saveRequested_; }
  // The user asked for a calibration from this experiment's peaks; the
  // dialog closed without changes for it.
  bool IsCalibrationFromPeaksRequested() const { return calibrateRequested_; }
  // The mode of that calibration: 0 gas, 1 vapour pulse, 3 vapour flow, 2
  // any other.
  int GetCalibrationMode() const;

 private:
  int OnCalibrationChosen(zEvent*);
  int OnTypeChosen(zEvent*);
  int OnGasChosen(zEvent*);
  int OnFieldChanged(int controlId);
  int OnInjectionVolumeChanged(CQdField& field);
  int OnCalibrate(zEvent*);
  void ChooseCalibration(int entry);
  void DropCalibration();
  void ApplyType(bool userChange);
  double ConcentrationOf(int gasSelection);
  bool HasChanges() const;
  void Write();

  NFlowChem::CPreparedData& prepared_;
  unsigned index_;
  CNexilCalibrationData working_, accepted_;
  std::vector<CNexilCalibrationData> entries_;
  uint16_t type_;
  CStr name_;
  CExperiment* experiment_;
  CQdEditorBase* editor_;
  DPhysicalInjectionVol injectionVolume_;
  DAmbTemp ambientTemperature_;
  DAmbPress ambientPressure_;
  // The ambient pressure the dialog opened with (mmHg).
  double startPressure_ = 0;
  DActiveGasPctConc concentration_;
  DAmbSatPress saturationPressure_;
  DAdsorbateCSArea crossSection_;
  // The vapour an experiment doses, checked against the calibration's.
  GasDescription gas_;
  CChemLibCollectedData* collected_;
  std::vector<uint16_t> types_;
  CQdComboBoxField* calibrationCombo_ = nullptr;
  CQdComboBoxField* typeCombo_ = nullptr;
  CGasDescriptionComboBox* gasCombo_ = nullptr;
  CInjectionGrid* injectionGrid_ = nullptr;
  std::vector<SInjectionEntry> injections_;
  int acceptedEntry_ = -1;
  bool model2_ = false;
  uint16_t gasMode_ = 0;
  bool vapourGas_ = true;
  int gasSlot_ = 3;
  bool option6145_ = false;
  bool calibrationChanged_ = false, conditionsChanged_ = false, saveRequested_ = false, calibrateRequested_ = false,
       gasChanged_ = false;
  bool initialising_ = false;
  std::set<int> changed_;
  CStr startName_;
  uint16_t startType_;
};
