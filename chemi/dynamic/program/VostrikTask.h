// The steps of the single-instrument family of the "Dobz Dynamic Chemi"
// generation: the family base CVostrikxxTask with the settings a step hands
// on to a step inserted after it, the configurator through which the
// experiments query what a step sets (gases, flows, detector, valves), and
// the placement rules shared by the family's steps.
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/program/StepFields.h"
#include "chemi/dynamic/program/StepQuantities.h"

namespace NFlowVostrik {

enum : uint16_t {
  kCodeGasCal = 100,
  kCodeLoopCal = 101,
  kCodeExperiment = 102,
  kCodeTermination = 103,
  kCodeFlowRamp = 104,
  kCodeGasFlow = 105,
  kCodeSetDetector = 106,
  kCodeSetValves = 107,
  kCodeDose = 108,
  kCodeStartRecord = 109,
  kCodeStopRecord = 110,
  kCodeStartRepeat = 111,
  kCodeStopRepeat = 112,
  kCodeSetTrigger = 113,
  kCodeTempRamp = 114,
  kCodeWait = 115,
};

enum EColdTrapSel : uint16_t { kColdTrapOff = 0, kColdTrapOn = 1 };
enum ELoopValveSel : uint16_t { kLoopValveOff = 0, kLoopValveOn = 1 };

// A radio choice as stored: the index of the chosen button, one not below
// the number of buttons reads as the first.
template <class T>
T BoundedChoice(T stored, unsigned buttons) {
  return stored < buttons ? stored : T(0);
}

class CTaskConfig {
 public:
  // What a step sets, asked by the experiments; the plain configurator
  // (bound to no step) answers nothing.
  class CConfigurator {
   public:
    virtual ~CConfigurator() = default;
    virtual bool GetGasMnemonic(CStr&) const { return false; }
    virtual void GetSecondGasMnemonic(CStr&) const {}
    virtual void GetFlowRate(double&) const {}
    virtual void GetSecondFlowRate(double&) const {}
    virtual bool GetDetectorOn(bool&) const { return false; }
    virtual bool IsThirdValveOn() const { return false; }
    virtual bool IsLoopSelected() const { return false; }
    virtual bool SetsGases() const { return false; }
    virtual bool TestSecondGas(bool) const { return SetsGases(); }
    virtual bool TestGas(bool) const { return SetsGases(); }
  };
  virtual ~CTaskConfig() = default;
  // A new configurator bound to this step (it must not outlive the step).
  virtual std::unique_ptr<CConfigurator> CreateConfigurator() const { return std::make_unique<CConfigurator>(); }
};

class CVostrikxxTask : public CChemLibTaskBase, public CTaskConfig {
 public:
  using CChemLibTaskBase::CChemLibTaskBase;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override { return is.good(); }
  bool Write(std::ostream& os) override { return os.good(); }

  // The settings a later step receives; a step keeps those it stores.
  virtual void SetDetectorOn(bool) {}
  virtual void SetFilamentTemperature(const DFilamentTemp&) {}
  virtual void SetTrigger(bool) {}
  virtual void SetGas(const GasDescription&) {}
  virtual void SetFlowRate(const DFlowRateChemL&) {}
  virtual void SetValves(uint16_t coldTrap, uint16_t loopValve, uint16_t thirdValve) {}
  virtual void SetTemperatureRamp(const DTaskTemperature&, const DTaskHeatingRate&) {}

  // A full copy into a step of the same class (true); otherwise, unless
  // only that copy is asked for, the settings this step implies go through
  // the target's setters (false, so the replay goes on).
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;

 protected:
  virtual bool CopiesParameters() const { return true; }
  virtual void CopyWhole(CChemLibTaskBase& target) const { target.AssignFrom(*this); }
  virtual void PushSettings(CVostrikxxTask&) const {}
};

// The family's making and copying, as every family's (TChemLibStep).
template <class D>
class TVostrikStep : public TChemLibStep<D, CVostrikxxTask> {
 public:
  using TChemLibStep<D, CVostrikxxTask>::TChemLibStep;
};

// Placement: steps that stand inside an experiment (after an experiment
// step, with no calibration in between) and steps that open a block (at
// the start or in front of a calibration, experiment or termination step).
bool IsValidAfterExperiment(const CChemLibTaskList& list, int index);
bool IsValidBeforeBlock(const CChemLibTaskList& list, int index);
bool IsBlockCode(uint16_t code);  // 100-103

// The 10348/10349 text of a flag.
CStr OnOffText(uint16_t flag);
bool IsBlank(const CStr& s);

// Binary forms of the bodies.
void ReadText(std::istream& is, CStr& s);
void WriteText(std::ostream& os, const CStr& s);
using NFlowSteps::ReadGas;
using NFlowSteps::ReadQ;
using NFlowSteps::ReadV;
using NFlowSteps::WriteGas;
using NFlowSteps::WriteQ;
using NFlowSteps::WriteV;

}  // namespace NFlowVostrik
