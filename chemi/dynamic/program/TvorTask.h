// The steps of the three-model instrument family (models Novk 0, Ruvk 1,
// Tvor 2): the family base CTvorTask with the setters through which a step
// hands the instrument settings it implies to a later step (the settings in
// force at a position are replayed from the steps in front of it), the loop
// flow held in two ranges, and the description and placement helpers.
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/program/StepFields.h"
#include "chemi/dynamic/program/StepQuantities.h"

namespace NFlowTvor {

enum EModelWord : uint16_t { kNovk = 0, kRuvk = 1, kTvor = 2 };

// How the detector filament is set: by its current or by its temperature
// (the editors always set it by temperature).
enum EFilamentMode : uint16_t { kFilamentByCurrent = 0, kFilamentByTemperature = 1 };
// How a dose is injected: through the loop or as a pulse at the port.
enum EInjectionType : uint16_t { kInjectLoop = 0, kInjectPulse = 1 };

enum : uint16_t {
  kCodeGasCal = 100,
  kCodeLoopCal = 101,
  kCodeExperiment = 102,
  kCodeDose = 108,
  kCodeStartRecord = 109,
  kCodeStopRecord = 110,
  kCodeStartRepeat = 111,
  kCodeStopRepeat = 112,
  kCodeTempRamp = 114,
  kCodeWait = 115,
  kCodeVaporCal = 116,
  kCodeVaporCalFlow = 117,
  kCodeTrapRegeneration = 118,
  kCodeSettings = 119,
  kCodeClosingSettings = 120,
  kCodeZeroMFC = 121,
};

// The loop flow in the two ranges: DFlowRate100 (models Ruvk and Tvor) and
// DFlowRate20 (model Novk); editors keep both equal.
class CLoopFlow : public CDataContainer {
 public:
  CLoopFlow() = default;
  CLoopFlow(const CLoopFlow& o) : CDataContainer(o), flow100(o.flow100), flow20(o.flow20) {}
  CLoopFlow& operator=(const CLoopFlow& o) {
    CDataContainer::operator=(o);
    flow100 = o.flow100;
    flow20 = o.flow20;
    return *this;
  }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The quantity of the model's range.
  TStepQuantity<double>& ForModel(uint16_t model);
  const TStepQuantity<double>& ForModel(uint16_t model) const;
  // Copies the model's range into the other one.
  void MakeConsistent(uint16_t model);

  DFlowRate100 flow100;
  DFlowRate20 flow20;
};

// Mass-flow controllers 0-5 per model.
bool IsControllerAvailable(uint16_t model, int controller);

// What a step sets on the instrument, as values. A line is given a gas
// mnemonic, a flow and whether the line is in use; an answer a step does
// not give leaves the caller's value as it was.
class CTaskConfig {
 public:
  class ILine {
   public:
    virtual ~ILine() = default;
    virtual void Set(const CStr& gas, double flow, bool enabled) = 0;
  };
  // A line that keeps what it was given.
  struct SLine : ILine {
    void Set(const CStr& g, double f, bool e) override {
      gas = g;
      flow = f;
      enabled = e;
      given = true;
    }
    CStr gas;
    double flow = 0;
    bool enabled = false;
    bool given = false;
  };
  // The plain configurator, of the record and repeat markers: it answers
  // nothing.
  class CConfigurator {
   public:
    virtual ~CConfigurator() = default;
    virtual void GetPrimaryLines(ILine& first, ILine& second, ILine& third) const {}
    virtual void GetSeparateLine(ILine& line, bool& separate) const {}
    virtual void GetLoopLine(ILine& line) const {}
    virtual void GetAuxiliaryLine(ILine& line) const {}
    virtual CStr GetVaporGasName() const { return CStr(); }
    virtual void GetWord(uint16_t& out) const {}
    virtual void GetFlag(bool& out) const {}
    virtual void GetFirstValue(double& out) const {}
    virtual void GetSecondValue(double& out) const {}
    virtual void GetSecondWord(uint16_t& out) const {}
    virtual void GetLoopValve(uint16_t& out) const {}
    virtual void GetBlendValve(uint16_t& out) const {}
    virtual void GetVaporValve(uint16_t& out) const {}
    virtual bool HasInstrumentSettings() const { return false; }
    virtual int GetTempControlState() const { return 2; }
  };
  // The calibrations' configurators: three words more, 0 each.
  class CCalibrationConfigurator : public CConfigurator {
   public:
    virtual uint16_t GetFirstCalibrationWord() const { return 0; }
    virtual uint16_t GetSecondCalibrationWord() const { return 0; }
    virtual uint16_t GetThirdCalibrationWord() const { return 0; }
  };
  virtual ~CTaskConfig() = default;
  // A new configurator bound to this step (it must not outlive the step).
  virtual std::unique_ptr<CConfigurator> CreateConfigurator() const { return std::make_unique<CConfigurator>(); }
};

class CTvorTask : public CChemLibTaskBase, public CTaskConfig {
 public:
  using CChemLibTaskBase::CChemLibTaskBase;

  // The settings a later step receives; a step stores those it keeps.
  virtual void SetExperimentType(uint16_t) {}
  virtual void SetPrimaryGas(const GasDescription&) {}
  virtual void SetPrimaryFlow(DFlowRate100) {}
  virtual void SetPrimaryFlow2(DFlowRate100) {}
  virtual void SetPrimaryFlow3(DFlowRate100) {}
  virtual void SetSeparateFlow(bool, DFlowRate100) {}
  virtual void SetLoopGas(const GasDescription&) {}
  virtual void SetLoopFlow(const CLoopFlow&) {}
  virtual void SetOneWordSetting(uint16_t) {}
  virtual void SetVaporGas(const GasDescription&) {}
  virtual void SetAuxiliaryGas(const GasDescription&) {}
  virtual void SetAuxiliaryFlow(DFlowRate100) {}
  virtual void SetVaporValve(uint16_t) {}
  virtual void SetBlendValve(uint16_t) {}
  virtual void SetLoopValve(uint16_t) {}
  virtual void SetAnalysisValve(uint16_t) {}
  virtual void SetTrapValve(uint16_t) {}
  virtual void SetReflux(DRefluxTemp, DFlaskTemp, bool) {}
  virtual void SetZoneTemp2(DZoneTemp) {}
  virtual void SetZoneTemps(DZoneTemp, DZoneTempTCD_Tvor) {}
  virtual void SetTempControlState(uint16_t, uint16_t) {}
  virtual void SetSampleTemp(DSampleTempTvor, DTaskHeatingRate) {}
  virtual void SetHoldTime(DHoldTime) {}
  virtual void SetFilamentOn(bool) {}
  virtual void SetFilamentMode(uint16_t) {}
  virtual void SetFilamentTemp(DFilamentTempTvor) {}
  virtual void SetFilamentCurrent(DFilamentCurrent) {}
  virtual void SetRecordFlag(bool) {}

  // The family rule: a full copy into a step of the same code; else, with
  // the flag clear, the settings this step implies go through the setters.
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;

 protected:
  virtual void PushSettings(CTvorTask& target) const {}
};

// Description helpers.
const CStr& LineFeed();
CStr FormatStepHeader(const CStr& ownName, const CStr& fallback);
CStr FormatGasFlow(const GasDescription& gas, const TFormattedNumeric<double>& flow, bool withUnit);
CStr FormatGasLine(unsigned labelId, const GasDescription& gas, const TFormattedNumeric<double>& flow);
CStr FormatFilamentLine(uint16_t mode, const TFormattedNumeric<double>& temperature,
                        const TFormattedNumeric<double>& current);
CStr FormatZoneTemps(uint16_t model, const TFormattedNumeric<double>& zone, const TFormattedNumeric<double>& tcd);
CStr FormatFlagLine(bool flag);
// A unit-less count or a value as its format shows it, a blank, its unit.
CStr FormatValueAndLabel(const CFmtNum& fmt, double value);

// Placement helpers.
bool IsCalibrationOrExperimentCode(uint16_t code);
bool IsOpenerPosition(const CChemLibTaskList& list, int index);
bool FollowsExperiment(const CChemLibTaskList& list, int index);

// Binary forms shared by the step bodies.
using NFlowSteps::ReadGas;
using NFlowSteps::ReadQ;
using NFlowSteps::ReadV;
using NFlowSteps::WriteGas;
using NFlowSteps::WriteQ;
using NFlowSteps::WriteV;

}  // namespace NFlowTvor
