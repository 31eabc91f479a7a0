// The calibration steps: each opens a calibration experiment. The gas
// calibration mixes a primary and a loop gas to a target concentration of
// active gas; the loop calibration doses the loop gas in injections; the
// vapor calibration (two variants on two codes) steps a vapor through reflux
// and flask temperatures; the zero-MFC step names the flow controllers to
// be zeroed.
#pragma once
#include <array>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

// The two flows of a gas calibration's mixture: P through the primary
// line, L through the loop line, for the primary flow F and target T (%).
struct SGasCalMixture {
  double x = 0, primary = 0, loop = 0;
};
SGasCalMixture ComputeGasCalMixture(double primaryConcentration, double loopConcentration, double targetPercent,
                                    double primaryFlow);

// The fields the three gas calibrations share.
struct SCalibrationCommon {
  CStr name;
  GasDescription primaryGas;
  DFlowRate100 primaryFlow;
  GasDescription loopGas;
  DZoneTemp zoneTemp;
  DZoneTempTCD_Tvor tcdZoneTemp;
  uint16_t filamentMode = 1;
  DFilamentTempTvor filamentTemp;
  DFilamentCurrent filamentCurrent;
};

class CGasCalStep : public TTvorStep<CGasCalStep> {
 public:
  enum : unsigned { IDS_NAME = 22387 };
  explicit CGasCalStep(CCoordSubset* owner) : TTvorStep(owner) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { CopyFields(CGasCalStep(nullptr)); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeGasCal; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return c.name; }
  int GetExperimentType() const override { return 6; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsOpenerPosition(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(c.primaryGas);
    set.Add(c.loopGas);
  }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CGasCalStep& o) {
    c = o.c;
    target = o.target;
    recordFlag = o.recordFlag;
  }

  SCalibrationCommon c;
  DActiveGasPctConc target;
  uint8_t recordFlag = 1;

 protected:
  void PushSettings(CTvorTask& t) const override;
};

class CLoopCalStep : public TTvorStep<CLoopCalStep> {
 public:
  enum : unsigned { IDS_NAME = 22389 };
  explicit CLoopCalStep(CCoordSubset* owner) : TTvorStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { CopyFields(CLoopCalStep(nullptr)); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeLoopCal; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return c.name; }
  int GetExperimentType() const override { return 8; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsOpenerPosition(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(c.primaryGas);
    set.Add(c.loopGas);
  }
  bool IsOutsideModelLimits() const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CLoopCalStep& o) {
    c = o.c;
    loopFlow = o.loopFlow;
    injections = o.injections;
  }

  SCalibrationCommon c;
  CLoopFlow loopFlow;
  UInjectionCount injections;

 protected:
  void PushSettings(CTvorTask& t) const override;
};

class CVaporCalStep : public TTvorStep<CVaporCalStep> {
 public:
  enum : unsigned { IDS_NAME = 22806, IDS_NAME_FLOW = 22807 };
  CVaporCalStep(CCoordSubset* owner, uint32_t variant = 0);
  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return variant_ ? kCodeVaporCalFlow : kCodeVaporCal; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  CStr GetNameId() const override { return CStr(variant_ ? IDS_NAME_FLOW : IDS_NAME); }
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return c.name; }
  int GetExperimentType() const override { return variant_ ? 11 : 7; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return GetModel() == kTvor && IsOpenerPosition(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(c.primaryGas);
    set.Add(c.loopGas);
    set.Add(vaporGas);
  }
  bool IsOutsideModelLimits() const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CVaporCalStep& o);
  std::unique_ptr<CVaporCalStep> MakeSibling(CCoordSubset* owner) const {
    return std::make_unique<CVaporCalStep>(owner, 0);
  }
  uint32_t GetVariant() const { return variant_; }

  SCalibrationCommon c;
  CLoopFlow loopFlow;
  GasDescription vaporGas;
  DRefluxTemp refluxStart, refluxEnd;
  DFlaskTemp flaskStart, flaskEnd;
  UVaporSteps vaporSteps;
  uint8_t recordFlag = 1;

 protected:
  void PushSettings(CTvorTask& t) const override;

 private:
  uint32_t variant_;
};

class CZeroMFCStep : public TTvorStep<CZeroMFCStep> {
 public:
  enum : unsigned { IDS_NAME = 21012, IDS_TEXT = 21013 };
  explicit CZeroMFCStep(CCoordSubset* owner) : TTvorStep(owner), name(CStr(IDS_NAME)) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { flags = {}; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeZeroMFC; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  CStr GetExperimentName() const override { return name; }
  int GetExperimentType() const override { return 15; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsOpenerPosition(list, index);
  }
  bool IsOutsideModelLimits() const override;
  bool IsControllerSelected(int index) const { return index >= 0 && index < 6 && flags[index] != 0; }
  bool CopyParametersTo(CChemLibTaskBase& other, bool) const override;
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CZeroMFCStep& o) {
    name = o.name;
    flags = o.flags;
  }

  CStr name;
  std::array<uint16_t, 6> flags{};
};

}  // namespace NFlowTvor
