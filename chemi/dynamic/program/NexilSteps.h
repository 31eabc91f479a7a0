// Steps of the first-generation family (models "Zorp" and "Jevk"): the
// family base with its configurator and placement rule, the flow step (its
// older layouts read, its embedded pressure-change setting), the
// pressure-change, output and valve steps, and the DDE-command step that
// only older programs hold.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/program/StepFields.h"
#include "chemi/dynamic/program/StepQuantities.h"

namespace NFlowNexil {

using NFlowSteps::ReadQ;
using NFlowSteps::ReadV;
using NFlowSteps::WriteQ;
using NFlowSteps::WriteV;

enum : uint16_t {
  kCodeNewExperiment = 0,
  kCodeZoneTemps = 1,
  kCodeOutput = 2,
  kCodeFlow = 3,
  kCodeTempRamp = 4,
  kCodeWait = 5,
  kCodeDose = 6,
  kCodeStartRec = 7,
  kCodeStopRec = 8,
  kCodeStartRpt = 9,
  kCodeStopRpt = 10,
  kCodeGasLevelCal = 11,
  kCodeLoopCal = 13,
  kCodeDone = 14,
  kCodeServiceTest = 15,
  kCodeDDECommand = 16,
  kCodeValve = 17,
  kCodeVaporCal = 18,
  kCodeChangePressure = 19,
};

enum : int { kOptionPressureChange = 6147, kOptionBlend = 6146 };

// The valve choices of the flow, valve and service-test dialogs, each the
// index of its radio button. A vapour valve at its first position sends the
// gas through the vapour path.
enum EColdTrap : uint16_t { kColdTrapFirst = 0, kColdTrapSecond = 1 };
enum EAnalysis : uint16_t { kAnalysisFirst = 0, kAnalysisSecond = 1 };
enum EInject : uint16_t { kInjectFirst = 0, kInjectSecond = 1 };
enum EVapor : uint16_t { kVaporPath = 0, kGasPath = 1 };
enum EBlend : uint16_t { kBlendFirst = 0, kBlendSecond = 1 };

bool IsExperimentOpenerCode(uint16_t code);
// Inside a sample experiment: after a new-experiment step with no
// calibration in between, never at the start.
bool IsValidInExperiment(const CChemLibTaskList& list, int index);

class CTaskConfig {
 public:
  // The queries a step answers; one it does not answer leaves the caller's
  // value as it was.
  class CConfigurator {
   public:
    virtual ~CConfigurator() = default;
    virtual CStr& GetFirstGas(CStr& out) const { return out; }
    virtual CStr& GetSecondGas(CStr& out) const { return out; }
    virtual CStr& GetThirdGas(CStr& out) const { return out; }
    virtual double& GetPressure(double& out) const { return out; }
    virtual double& GetFirstVapor(double& out) const { return out; }
    virtual double& GetSecondVapor(double& out) const { return out; }
    virtual bool& GetVapor(bool& out) const { return out; }
    virtual bool& GetFlag(bool& out) const { return out; }
    virtual double& GetTemperature(double& out) const { return out; }
    virtual uint16_t& GetWord(uint16_t& out) const { return out; }
  };
  virtual ~CTaskConfig() = default;
  virtual std::unique_ptr<CConfigurator> CreateConfigurator() const { return std::make_unique<CConfigurator>(); }
};

class CNexilTask : public CChemLibTaskBase, public CTaskConfig {
 public:
  using CChemLibTaskBase::CChemLibTaskBase;
  // The family rule: a full copy into a step of the same class, whatever
  // the same-type-only flag says.
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;
};

template <class D>
class TNexilStep : public TChemLibStep<D, CNexilTask> {
 public:
  using TChemLibStep<D, CNexilTask>::TChemLibStep;
};

class CChangePressureStep : public TNexilStep<CChangePressureStep> {
 public:
  enum : unsigned { IDS_NAME = 22350 };
  enum ESetPressureType : uint16_t { kNoPressure = 0, kSetPressure = 1 };
  enum EValvePos : uint16_t { kValveFirst = 0, kValveSecond = 1 };
  explicit CChangePressureStep(CCoordSubset* owner) : TNexilStep(owner) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeChangePressure; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CChangePressureStep& o) {
    pressureType = o.pressureType;
    valvePosition = o.valvePosition;
    pressure = o.pressure;
  }

  uint16_t pressureType = 0;
  uint16_t valvePosition = 1;
  DMFCPressureFlowing pressure;
};

class CFlow : public TNexilStep<CFlow> {
 public:
  enum : unsigned { IDS_NAME = 22290, IDS_TEXT = 22292, IDS_GASES = 22294, IDS_GASES_PRESSURE = 22295 };
  explicit CFlow(CCoordSubset* owner);
  uint8_t GetVersion() const override { return 10; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeFlow; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(thirdGas);
    set.Add(secondGas);
  }
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;
  CStr GetGasText() const;
  CStr GetValveText() const;
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CFlow& o);

  uint16_t reserved = 0;
  uint16_t thirdSecondRateFlag = 0;
  uint16_t coldTrap = 1;
  uint16_t analysis = 0;
  uint16_t inject = 0;
  uint16_t vapor = 1;
  uint16_t blend = 0;
  GasDescription firstGas, secondGas, thirdGas;
  UFlowRate firstRate, secondRate, thirdRate, thirdSecondRate;
  UGasPercent firstPercent, secondPercent;
  uint16_t percentFlag = 0;
  CChangePressureStep pressureChange;
  // Whether the pressure-change variant was on when the step was made; the
  // description follows it.
  bool pressureVariant = false;
};

class COutput : public TNexilStep<COutput> {
 public:
  enum : unsigned { IDS_NAME = 22280, IDS_TEXT = 22281, IDS_SET = 22283, IDS_CLEAR = 22284 };
  explicit COutput(CCoordSubset* owner) : TNexilStep(owner) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { outputs.fill(1); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeOutput; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void CopyFields(const COutput& o) { outputs = o.outputs; }

  std::array<uint16_t, 8> outputs{1, 1, 1, 1, 1, 1, 1, 1};
};

class CValve : public TNexilStep<CValve> {
 public:
  enum : unsigned { IDS_NAME = 22330, IDS_TEXT = 22331 };
  explicit CValve(CCoordSubset* owner) : TNexilStep(owner) {}
  uint8_t GetVersion() const override { return 4; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeValve; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidInExperiment(list, index);
  }
  // Onto a flow step the valve positions go only when more than a copy of
  // the same kind is asked for: a copy "of the same kind only" that
  // answered success would stop the search for the flow step in front.
  bool CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const override;
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CValve& o) {
    coldTrap = o.coldTrap;
    analysis = o.analysis;
    inject = o.inject;
    vapor = o.vapor;
  }

  uint16_t coldTrap = 1;
  uint16_t analysis = 0;
  uint16_t inject = 0;
  uint16_t vapor = 1;
};

// A command of older programs: never offered, no parameters. Its stored
// body is kept as read and written back unchanged, so an older program
// saved again loses nothing.
class CDDECommand : public TNexilStep<CDDECommand> {
 public:
  enum : unsigned { IDS_NAME = 22245 };
  enum : size_t { kBodySize = 370 };
  explicit CDDECommand(CCoordSubset* owner) : TNexilStep(owner) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { body_.assign(kBodySize, '\0'); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeDDECommand; }
  bool IsValidAtPosition(const CChemLibTaskList&, int) const override { return false; }
  bool CopyParametersTo(CChemLibTaskBase&, bool) const override { return false; }
  void CopyFields(const CDDECommand& o) { body_ = o.body_; }
  const std::string& GetBody() const { return body_; }

 private:
  std::string body_ = std::string(kBodySize, '\0');
};

}  // namespace NFlowNexil
