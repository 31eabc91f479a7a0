// CInstrumentSettingsStep: the whole state of the instrument at its place in
// the program — gases and flows, the five valves, reflux, heated zones,
// sample temperature control and the detector filament. Variant 0 (code 119)
// stands after an experiment; the closing variant (code 120) ends every
// program and cannot be removed. Its description names only what it changes
// against the state in force before it.
#pragma once
#include "chemi/dynamic/program/TvorStep.h"

namespace NFlowTvor {

class CInstrumentSettingsStep : public TTvorStep<CInstrumentSettingsStep> {
 public:
  enum : unsigned { IDS_NAME = 22809, IDS_NAME_CLOSING = 22385, IDS_NOTHING_CHANGED = 22832 };
  explicit CInstrumentSettingsStep(CCoordSubset* owner, bool closing = false);

  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint16_t GetTypeCode() const override { return closing_ ? kCodeClosingSettings : kCodeSettings; }
  std::unique_ptr<CTaskConfig::CConfigurator> CreateConfigurator() const override;
  CStr GetNameId() const override { return CStr(closing_ ? IDS_NAME_CLOSING : IDS_NAME); }
  bool HasEditor() const override { return true; }
  bool IsTermination() const override { return closing_; }
  bool CanRemove(const CChemLibTaskList&, int) const override { return !closing_; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  void CollectGases(CGasDescriptionSet& set) const override;
  bool IsOutsideModelLimits() const override;
  CStr DescribeParameters(const CChemLibTaskList& list, int index) const override;
  CStr BuildDescriptionList(const CChemLibTaskList& list, int index) const override {
    return DescribeParameters(list, index);
  }
  bool Edit(const SStepEditRequest& request) override;

  // The state in force before position index: a new step (closing when the
  // position is the last) given the settings of the steps in front of it.
  std::unique_ptr<CInstrumentSettingsStep> BuildStateBefore(const CChemLibTaskList& list, int index) const;

  void SetPrimaryGas(const GasDescription& g) override { primaryGas = g; }
  void SetPrimaryFlow(DFlowRate100 f) override { primaryFlow = f; }
  void SetPrimaryFlow2(DFlowRate100 f) override { primaryFlow2 = f; }
  void SetPrimaryFlow3(DFlowRate100 f) override { primaryFlow3 = f; }
  void SetSeparateFlow(bool on, DFlowRate100 f) override {
    separateFlag = on ? 1 : 0;
    separateFlow = f;
  }
  void SetLoopGas(const GasDescription& g) override { loopGas = g; }
  void SetLoopFlow(const CLoopFlow& f) override { loopFlow = f; }
  void SetAuxiliaryGas(const GasDescription& g) override { auxiliaryGas = g; }
  void SetAuxiliaryFlow(DFlowRate100 f) override { auxiliaryFlow = f; }
  void SetVaporValve(uint16_t v) override { vaporValve = v; }
  void SetBlendValve(uint16_t v) override { blendValve = v; }
  void SetLoopValve(uint16_t v) override { loopValve = v; }
  void SetAnalysisValve(uint16_t v) override { analysisValve = v; }
  void SetTrapValve(uint16_t v) override { trapValve = v; }
  void SetReflux(DRefluxTemp r, DFlaskTemp f, bool on) override {
    refluxTemp = r;
    flaskTemp = f;
    refluxFlag = on ? 1 : 0;
  }
  void SetZoneTemp2(DZoneTemp z) override { zoneTemp2 = z; }
  void SetZoneTemps(DZoneTemp z, DZoneTempTCD_Tvor t) override {
    zoneTemp = z;
    tcdZoneTemp = t;
  }
  void SetTempControlState(uint16_t state, uint16_t) override { tempControlState = state; }
  void SetSampleTemp(DSampleTempTvor t, DTaskHeatingRate r) override {
    sampleTemp = t;
    heatingRate = r;
  }
  void SetFilamentOn(bool on) override { filamentFlag = on ? 1 : 0; }
  void SetFilamentMode(uint16_t m) override { filamentMode = m; }
  void SetFilamentTemp(DFilamentTempTvor t) override { filamentTemp = t; }
  void SetFilamentCurrent(DFilamentCurrent c) override { filamentCurrent = c; }

  void CopyFields(const CInstrumentSettingsStep& o);
  std::unique_ptr<CInstrumentSettingsStep> MakeSibling(CCoordSubset* owner) const {
    return std::make_unique<CInstrumentSettingsStep>(owner, false);
  }
  bool IsClosing() const { return closing_; }

  GasDescription primaryGas;
  DFlowRate100 primaryFlow, primaryFlow2, primaryFlow3;
  uint16_t separateFlag = 0;
  DFlowRate100 separateFlow;
  GasDescription loopGas;
  CLoopFlow loopFlow;
  GasDescription auxiliaryGas;
  DFlowRate100 auxiliaryFlow;
  uint16_t vaporValve = 0, blendValve = 0, loopValve = 0, analysisValve = 1, trapValve = 0;
  DRefluxTemp refluxTemp;
  DFlaskTemp flaskTemp;
  uint16_t refluxFlag = 1;
  DZoneTemp zoneTemp, zoneTemp2;
  DSampleTempTvor sampleTemp;
  DTaskHeatingRate heatingRate;
  uint16_t tempControlState = 1;
  DZoneTempTCD_Tvor tcdZoneTemp;
  uint16_t filamentFlag = 0, filamentMode = 1;
  DFilamentTempTvor filamentTemp;
  DFilamentCurrent filamentCurrent;

 protected:
  void PushSettings(CTvorTask& target) const override;

 private:
  bool closing_;
};

}  // namespace NFlowTvor
