// The steps that act inside an experiment: the dose (an injection and one of
// three hold times), the temperature ramp (a target reached at a rate and
// held, or temperature control switched) and the wait (five kinds).
#pragma once
#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

class CDoseStep : public TTvorStep<CDoseStep> {
 public:
  enum : unsigned { IDS_NAME = 22704 };
  explicit CDoseStep(CCoordSubset* owner) : TTvorStep(owner) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { CopyFields(CDoseStep(nullptr)); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeDose; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return FollowsExperiment(list, index);
  }
  void SetExperimentType(uint16_t t) override { experimentType = t; }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CDoseStep& o);

  uint16_t experimentType = 5;
  uint16_t injectionType = 0;
  uint16_t waitAfterInject = 0;
  DHoldTime hold1, hold2, hold3;

 protected:
  void PushSettings(CTvorTask& t) const override {
    if (injectionType == 0 && experimentType != 3) t.SetLoopValve(0);
  }
};

class CTempRampStep : public TTvorStep<CTempRampStep> {
 public:
  enum : unsigned { IDS_NAME = 22710 };
  explicit CTempRampStep(CCoordSubset* owner) : TTvorStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { CopyFields(CTempRampStep(nullptr)); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeTempRamp; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return FollowsExperiment(list, index);
  }
  void SetTempControlState(uint16_t state, uint16_t second) override {
    rampType = state == 1 || state == 2 ? 2 : second;
  }
  void SetSampleTemp(DSampleTempTvor t, DTaskHeatingRate r) override {
    target = t;
    rate = r;
  }
  void SetHoldTime(DHoldTime h) override { hold = h; }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CTempRampStep& o);

  uint16_t rampType = 0;
  DSampleTempTvor target;
  DTaskHeatingRate rate;
  DHoldTime hold;

 protected:
  void PushSettings(CTvorTask& t) const override;
};

class CWaitStep : public TTvorStep<CWaitStep> {
 public:
  enum : unsigned { IDS_NAME = 22708 };
  explicit CWaitStep(CCoordSubset* owner) : TTvorStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { CopyFields(CWaitStep(nullptr)); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeWait; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return FollowsExperiment(list, index);
  }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void CopyFields(const CWaitStep& o);

  uint16_t waitType = 0;
  CStr text;
  DHoldTime hold1, hold2;
};

}  // namespace NFlowTvor
