// The sixteen steps of the "Dobz Dynamic Chemi" family: the calibrations and
// the experiment that open a block, the termination that closes every
// program, the gas-flow, flow-ramp and valve steps, the detector, trigger
// and temperature-ramp steps, dose and wait, and the record and repeat
// markers.
#pragma once
#include <array>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/program/VostrikTask.h"

namespace NFlowVostrik {

// ---------------------------------------------------------------- calibrations

class CGasCalStep : public TVostrikStep<CGasCalStep> {
 public:
  enum : unsigned { IDS_NAME = 22387, IDS_TEXT = 22388 };
  explicit CGasCalStep(CCoordSubset* owner) : TVostrikStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeGasCal; }
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  int GetExperimentType() const override { return 6; }
  CStr GetExperimentName() const override { return label; }
  // Reaches a program only from a stored file.
  bool IsValidAtPosition(const CChemLibTaskList&, int) const override { return false; }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void SetFilamentTemperature(const DFilamentTemp& t) override { filamentTemperature = t; }
  void SetTrigger(bool on) override { trigger = on ? 1 : 0; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CGasCalStep& o);

  CStr label;
  GasDescription firstGas;
  DFlowRateChemL flowRate;
  GasDescription secondGas;
  DActiveGasPctConc concentration;
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature;

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

class CLoopCalStep : public TVostrikStep<CLoopCalStep> {
 public:
  enum : unsigned { IDS_NAME = 22389, IDS_TEXT = 22390 };
  explicit CLoopCalStep(CCoordSubset* owner) : TVostrikStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeLoopCal; }
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  int GetExperimentType() const override { return 8; }
  CStr GetExperimentName() const override { return label; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidBeforeBlock(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  void SetFilamentTemperature(const DFilamentTemp& t) override { filamentTemperature = t; }
  void SetTrigger(bool on) override { trigger = on ? 1 : 0; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CLoopCalStep& o);

  CStr label;
  GasDescription firstGas;
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas;
  DFlowRateChemL secondFlowRate;
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature;
  DHoldTime holdTime;
  uint16_t injectionCount = 3;

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

// ---------------------------------------------------------------- experiment, termination

class CExperimentStep : public TVostrikStep<CExperimentStep> {
 public:
  enum : unsigned { IDS_NAME = 22379, IDS_TEXT = 22380, IDS_TYPE_FIRST = 22086 };
  CExperimentStep(CCoordSubset* owner, std::weak_ptr<MetalTable> source = {});
  uint8_t GetVersion() const override { return 3; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeExperiment; }
  bool HasEditor() const override { return true; }
  bool StartsExperiment() const override { return true; }
  int GetExperimentType() const override;
  CStr GetExperimentName() const override { return label; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidBeforeBlock(list, index);
  }
  CStr GetParameterText() const override;
  CStr BuildDescription() const override { return GetParameterText(); }
  MetalTable* GetMetalTable() override { return &metals; }
  void SetMetalTable(const MetalTable& t) override { metals = t; }
  CReportDataItemBase* AddReportItems(CReportPageData* page, bool titles, int number,
                                      CReportDataItemBase* last) const override;
  void SetDetectorOn(bool on) override { detectorOn = on ? 1 : 0; }
  void SetFilamentTemperature(const DFilamentTemp& t) override { filamentTemperature = t; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CExperimentStep& o);
  std::unique_ptr<CExperimentStep> MakeSibling(CCoordSubset* owner) const {
    return std::make_unique<CExperimentStep>(owner, source_);
  }
  std::shared_ptr<MetalTable> GetMetalTableSource() const { return source_.lock(); }

  CStr label;
  uint16_t experimentType = 0;
  uint16_t detectorOn = 1;
  DFilamentTemp filamentTemperature;
  MetalTable metals;

 protected:
  void CopyWhole(CChemLibTaskBase& target) const override;
  void PushSettings(CVostrikxxTask& t) const override;

 private:
  std::weak_ptr<MetalTable> source_;
};

class CTerminationStep : public TVostrikStep<CTerminationStep> {
 public:
  enum : unsigned { IDS_NAME = 22385, IDS_TEXT = 22386 };
  explicit CTerminationStep(CCoordSubset* owner) : TVostrikStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeTermination; }
  bool HasEditor() const override { return true; }
  bool IsTermination() const override { return true; }
  bool CanRemove(const CChemLibTaskList&, int) const override { return false; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int) const override { return list.IsEmpty(); }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CTerminationStep& o);

  uint16_t optionFlag = 1;
  GasDescription firstGas;
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas;
  DFlowRateChemL secondFlowRate;
  uint16_t detectorOn = 0;
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature;

 protected:
  bool CopiesParameters() const override { return false; }
};

// ---------------------------------------------------------------- gas flow, flow ramp, valves

class CFlowRampStep : public TVostrikStep<CFlowRampStep> {
 public:
  enum : unsigned { IDS_NAME = 22392, IDS_TEXT = 22393 };
  explicit CFlowRampStep(CCoordSubset* owner) : TVostrikStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeFlowRamp; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override { set.Add(gas); }
  CStr GetParameterText() const override;
  void SetTrigger(bool on) override { trigger = on ? 1 : 0; }
  void SetGas(const GasDescription& g) override { gas = g; }
  void SetFlowRate(const DFlowRateChemL& f) override { flowRate = f; }
  void SetTemperatureRamp(const DTaskTemperature& t, const DTaskHeatingRate& r) override {
    targetTemperature = t;
    heatingRate = r;
  }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CFlowRampStep& o);

  GasDescription gas;
  DFlowRateChemL flowRate;
  DTaskDuration duration;
  DTaskTemperature targetTemperature;
  DTaskHeatingRate heatingRate;
  uint16_t trigger = 0;

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

class CGasFlowStep : public TVostrikStep<CGasFlowStep> {
 public:
  enum : unsigned { IDS_NAME = 22394, IDS_TEXT = 22395 };
  explicit CGasFlowStep(CCoordSubset* owner) : TVostrikStep(owner) { Reset(); }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeGasFlow; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  void SetGas(const GasDescription& g) override { firstGas = g; }
  void SetFlowRate(const DFlowRateChemL& f) override { firstFlowRate = f; }
  void SetValves(uint16_t trap, uint16_t loop, uint16_t third) override {
    coldTrap = trap;
    loopValve = loop;
    thirdValve = third;
  }
  // What the editor makes of a blend: the third valve open, the loop
  // closed and the second flow the share of the mix percentage.
  void ApplyBlending();
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CGasFlowStep& o);

  uint16_t blending = 0;
  DGasMixPercent mixPercentage;
  GasDescription firstGas;
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas;
  DFlowRateChemL secondFlowRate;
  uint16_t coldTrap = 0;
  uint16_t loopValve = 0;
  uint16_t thirdValve = 0;

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

class CSetValvesStep : public TVostrikStep<CSetValvesStep> {
 public:
  enum : unsigned { IDS_NAME = 22398, IDS_TEXT = 22399, IDS_TRAP_FIRST = 22722, IDS_LOOP_FIRST = 22724 };
  explicit CSetValvesStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { coldTrap = loopValve = thirdValve = 0; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeSetValves; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void SetValves(uint16_t trap, uint16_t loop, uint16_t third) override {
    coldTrap = trap;
    loopValve = loop;
    thirdValve = third;
  }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CSetValvesStep& o) {
    coldTrap = o.coldTrap;
    loopValve = o.loopValve;
    thirdValve = o.thirdValve;
  }

  uint16_t coldTrap = 0;
  uint16_t loopValve = 0;
  uint16_t thirdValve = 0;

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetValves(coldTrap, loopValve, thirdValve); }
};

// ---------------------------------------------------------------- detector, trigger, ramp

class CSetDetectorStep : public TVostrikStep<CSetDetectorStep> {
 public:
  enum : unsigned { IDS_NAME = 22396, IDS_TEXT = 22397 };
  explicit CSetDetectorStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeSetDetector; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void SetDetectorOn(bool on) override { detectorOn = on ? 1 : 0; }
  void SetFilamentTemperature(const DFilamentTemp& t) override { filamentTemperature = t; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CSetDetectorStep& o) {
    detectorOn = o.detectorOn;
    filamentTemperature = o.filamentTemperature;
  }

  uint16_t detectorOn = 1;
  DFilamentTemp filamentTemperature;

 protected:
  void PushSettings(CVostrikxxTask& t) const override {
    t.SetDetectorOn(detectorOn != 0);
    t.SetFilamentTemperature(filamentTemperature);
  }
};

class CSetTriggerStep : public TVostrikStep<CSetTriggerStep> {
 public:
  enum : unsigned { IDS_NAME = 22702, IDS_TEXT = 22703 };
  explicit CSetTriggerStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { trigger = 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeSetTrigger; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void SetTrigger(bool on) override { trigger = on ? 1 : 0; }
  void CopyFields(const CSetTriggerStep& o) { trigger = o.trigger; }

  uint16_t trigger = 1;

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetTrigger(trigger != 0); }
};

class CTempRampStep : public TVostrikStep<CTempRampStep> {
 public:
  enum : unsigned { IDS_NAME = 22710, IDS_TEXT = 22711, IDS_TEXT_TYPE_ONLY = 22833, IDS_TYPE_FIRST = 22732 };
  enum ERampType : uint16_t { kRampFirst = 0, kRampSecond = 1, kRampNoValues = 2 };
  explicit CTempRampStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeTempRamp; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void SetTemperatureRamp(const DTaskTemperature& t, const DTaskHeatingRate& r) override {
    targetTemperature = t;
    heatingRate = r;
  }
  void CopyFields(const CTempRampStep& o);

  uint16_t rampType = 0;
  DTaskTemperature targetTemperature;
  DTaskHeatingRate heatingRate;
  DHoldTime holdTime;

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetTemperatureRamp(targetTemperature, heatingRate); }
};

// ---------------------------------------------------------------- dose, wait

class CDoseStep : public TVostrikStep<CDoseStep> {
 public:
  enum : unsigned { IDS_NAME = 22704, IDS_TEXT = 22705, IDS_INJECT_FIRST = 22740, IDS_WAIT_FIRST = 22743 };
  enum EInjectType : uint16_t { kInjectLoop = 0, kInjectOther = 1 };
  enum EWaitAfterInject : uint16_t { kWaitFirst = 0, kWaitSecond = 1, kWaitThird = 2 };
  explicit CDoseStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeDose; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
  void CopyFields(const CDoseStep& o);

  uint16_t injectionType = 0;
  uint16_t waitAfterInjection = 0;
  std::array<DHoldTime, 3> holdTimes{};
};

class CWaitStep : public TVostrikStep<CWaitStep> {
 public:
  enum : unsigned { IDS_NAME = 22708, IDS_TEXT = 22709, IDS_KIND_FIRST = 22735 };
  enum EWaitType : uint32_t { kWaitTime = 0, kWaitMessage = 1, kWaitSecond = 2, kWaitThird = 3, kWaitFourth = 4 };
  explicit CWaitStep(CCoordSubset* owner) : TVostrikStep(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t GetTypeCode() const override { return kCodeWait; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
  CStr GetParameterText() const override;
  void CopyFields(const CWaitStep& o);

  uint32_t waitType = 0;
  CStr message;
  DHoldTime firstHoldTime;
  DHoldTime secondHoldTime;
};

// ---------------------------------------------------------------- markers

class CStopRecord;

class CStartRecordStep
    : public TStartMarker<CStartRecordStep, CVostrikxxTask, CStopRecord, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22700, IDS_TEXT = 22701 };
  explicit CStartRecordStep(CCoordSubset* owner) : TStartMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override { interval = DSampleIntervalFast(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
  void CopyFields(const CStartRecordStep& o) { interval = o.interval; }

  DSampleIntervalFast interval;
};

class CStopRecord : public TStopMarker<CStopRecord, CVostrikxxTask, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22713 };
  explicit CStopRecord(CCoordSubset* owner) : TStopMarker(owner) {}
  CStr GetParameterText() const override { return CStr(u"  ") + GetNameId(); }
  CStr BuildDescription() const override { return GetNameId(); }

 protected:
  bool CopiesParameters() const override { return false; }
};

class CStopRepeat;

class CStartRepeatStep
    : public TStartMarker<CStartRepeatStep, CVostrikxxTask, CStopRepeat, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22706, IDS_TEXT = 22707, IDS_RULE_FIRST = 22728 };
  enum ERepeatType : uint16_t { kRepeatFirst = 0, kRepeatLast = 3 };
  explicit CStartRepeatStep(CCoordSubset* owner) : TStartMarker(owner) {}
  uint8_t GetVersion() const override { return 1; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
  void CopyFields(const CStartRepeatStep& o) {
    repeatType = o.repeatType;
    counts = o.counts;
  }

  uint16_t repeatType = 2;
  std::array<uint16_t, 4> counts{20, 20, 20, 20};
};

class CStopRepeat : public TStopMarker<CStopRepeat, CVostrikxxTask, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22712 };
  explicit CStopRepeat(CCoordSubset* owner) : TStopMarker(owner) {}
  CStr GetParameterText() const override { return CStr(u"  ") + GetNameId(); }
  CStr BuildDescription() const override { return GetNameId(); }

 protected:
  bool CopiesParameters() const override { return false; }
};

// The family's prototypes in their order, the termination step first.
void AddVostrikPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals);

}  // namespace NFlowVostrik
