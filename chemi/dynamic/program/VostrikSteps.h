// The sixteen steps of the "Dobz Dynamic Chemi" family: the calibrations and
// the experiment that open a block, the termination that closes every
// program, the gas-flow, flow-ramp and valve steps, the detector, trigger
// and temperature-ramp steps, dose and wait, and the record and repeat
// markers. Each step's stored fields are a struct of their own (StepBody.h):
// their initial values and their order in the record stand there once.
#pragma once
#include <array>
#include <memory>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/program/StepBody.h"
#include "chemi/dynamic/program/VostrikTask.h"

namespace NFlowVostrik {

// The family's strings in the step bodies.
struct SVostrikText {
  static void Read(std::istream& is, CStr& s) { ReadText(is, s); }
  static void Write(std::ostream& os, const CStr& s) { WriteText(os, s); }
};

// A step of the family whose record is the field struct Body.
template <class Step, class Body>
using TVostrikBody = NFlowSteps::TBodyStep<Step, Body, SVostrikText>;

// Most of the family's steps: stored as version 1, edited in a dialog and
// placed inside an experiment; a step says what it does otherwise.
template <class D, class Body, uint16_t kCode>
class TVostrikBodyStep : public TVostrikBody<TVostrikStep<D>, Body> {
 public:
  using TVostrikBody<TVostrikStep<D>, Body>::TVostrikBody;
  uint8_t GetVersion() const override { return 1; }
  uint16_t GetTypeCode() const override { return kCode; }
  bool HasEditor() const override { return true; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidAfterExperiment(list, index);
  }
};

// The calibrations: each opens an experiment of its type, named by its
// label, with a first and a second gas; it turns the detector on and gives
// its filament temperature and trigger to the steps after it.
template <class D, class Body, uint16_t kCode, int kExperimentType>
class TVostrikCalibration : public TVostrikBodyStep<D, Body, kCode> {
 public:
  using TVostrikBodyStep<D, Body, kCode>::TVostrikBodyStep;
  bool StartsExperiment() const override { return true; }
  int GetExperimentType() const override { return kExperimentType; }
  CStr GetExperimentName() const override { return this->label; }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(this->firstGas);
    set.Add(this->secondGas);
  }
  CStr BuildDescription() const override { return this->GetParameterText(); }
  void SetFilamentTemperature(const DFilamentTemp& t) override { this->filamentTemperature = t; }
  void SetTrigger(bool on) override { this->trigger = on ? 1 : 0; }

 protected:
  void PushSettings(CVostrikxxTask& t) const override {
    t.SetDetectorOn(true);
    t.SetFilamentTemperature(this->filamentTemperature);
    t.SetTrigger(this->trigger != 0);
  }
};

// A stored concentration that shows as a limit of its format is that limit.
void HoldToShownLimits(DActiveGasPctConc& concentration);

// ---------------------------------------------------------------- calibrations

struct SGasCalFields {
  CStr label;
  GasDescription firstGas = GasDescription::Default();
  DFlowRateChemL flowRate = DFlowRateChemL(10.0);
  GasDescription secondGas = GasDescription::Default();
  DActiveGasPctConc concentration = DActiveGasPctConc(10.0);
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature = DFilamentTemp(50.0);

  template <class Io>
  void Stored(Io& io) {
    io.Text(label);
    io.Gas(firstGas);
    io.Quantity(flowRate);
    io.Gas(secondGas);
    io.Quantity(concentration);
    io.AfterRead([this] { HoldToShownLimits(concentration); });
    io.Constant(uint16_t{1});
    io.Value(trigger);
    io.Quantity(filamentTemperature);
  }
};

class CGasCalStep : public TVostrikCalibration<CGasCalStep, SGasCalFields, kCodeGasCal, 6> {
 public:
  enum : unsigned { IDS_NAME = 22387, IDS_TEXT = 22388 };
  using TVostrikCalibration::TVostrikCalibration;
  // Reaches a program only from a stored file.
  bool IsValidAtPosition(const CChemLibTaskList&, int) const override { return false; }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
};

struct SLoopCalFields {
  CStr label;
  GasDescription firstGas = GasDescription::Default();
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas = GasDescription::Default();
  DFlowRateChemL secondFlowRate;
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature;
  DHoldTime holdTime;
  uint16_t injectionCount = 3;

  template <class Io>
  void Stored(Io& io) {
    io.Text(label);
    io.Gas(firstGas);
    io.Quantity(firstFlowRate);
    io.Gas(secondGas);
    io.Quantity(secondFlowRate);
    io.Constant(uint16_t{1});
    io.Value(trigger);
    io.Quantity(filamentTemperature);
    io.Quantity(holdTime);
    io.Value(injectionCount);
  }
};

class CLoopCalStep : public TVostrikCalibration<CLoopCalStep, SLoopCalFields, kCodeLoopCal, 8> {
 public:
  enum : unsigned { IDS_NAME = 22389, IDS_TEXT = 22390 };
  using TVostrikCalibration::TVostrikCalibration;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override {
    return IsValidBeforeBlock(list, index);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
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

struct STerminationFields {
  uint16_t optionFlag = 1;
  GasDescription firstGas = GasDescription::Default();
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas = GasDescription::Default();
  DFlowRateChemL secondFlowRate;
  uint16_t detectorOn = 0;
  uint16_t trigger = 0;
  DFilamentTemp filamentTemperature;

  template <class Io>
  void Stored(Io& io) {
    io.Value(optionFlag);
    io.Gas(firstGas);
    io.Quantity(firstFlowRate);
    io.Gas(secondGas);
    io.Quantity(secondFlowRate);
    io.Value(detectorOn);
    io.Value(trigger);
    io.Quantity(filamentTemperature);
  }
};

class CTerminationStep : public TVostrikBodyStep<CTerminationStep, STerminationFields, kCodeTermination> {
 public:
  enum : unsigned { IDS_NAME = 22385, IDS_TEXT = 22386 };
  using TVostrikBodyStep::TVostrikBodyStep;
  bool IsTermination() const override { return true; }
  bool CanRemove(const CChemLibTaskList&, int) const override { return false; }
  bool IsValidAtPosition(const CChemLibTaskList& list, int) const override { return list.IsEmpty(); }
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

 protected:
  bool CopiesParameters() const override { return false; }
};

// ---------------------------------------------------------------- gas flow, flow ramp, valves

struct SFlowRampFields {
  GasDescription gas = GasDescription::Default();
  DFlowRateChemL flowRate;
  DTaskDuration duration;
  DTaskTemperature targetTemperature;
  DTaskHeatingRate heatingRate;
  uint16_t trigger = 0;

  template <class Io>
  void Stored(Io& io) {
    io.Gas(gas);
    io.Quantity(flowRate);
    io.Quantity(duration);
    io.Quantity(targetTemperature);
    io.Quantity(heatingRate);
    io.Value(trigger);
  }
};

class CFlowRampStep : public TVostrikBodyStep<CFlowRampStep, SFlowRampFields, kCodeFlowRamp> {
 public:
  enum : unsigned { IDS_NAME = 22392, IDS_TEXT = 22393 };
  using TVostrikBodyStep::TVostrikBodyStep;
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

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

// The valve words as the gas-flow and valve steps store them.
struct SValveFields {
  uint16_t coldTrap = 0;
  uint16_t loopValve = 0;
  uint16_t thirdValve = 0;

  template <class Io>
  void Stored(Io& io) {
    io.Value(coldTrap);
    io.Value(loopValve);
    io.Value(thirdValve);
  }
  void SetValveWords(uint16_t trap, uint16_t loop, uint16_t third) {
    coldTrap = trap;
    loopValve = loop;
    thirdValve = third;
  }
};

struct SGasFlowFields : SValveFields {
  uint16_t blending = 0;
  DGasMixPercent mixPercentage;
  GasDescription firstGas = GasDescription::Default();
  DFlowRateChemL firstFlowRate;
  GasDescription secondGas = GasDescription::Default();
  DFlowRateChemL secondFlowRate;

  template <class Io>
  void Stored(Io& io) {
    io.Value(blending);
    io.Quantity(mixPercentage);
    io.Gas(firstGas);
    io.Quantity(firstFlowRate);
    io.Gas(secondGas);
    io.Quantity(secondFlowRate);
    SValveFields::Stored(io);
  }
};

class CGasFlowStep : public TVostrikBodyStep<CGasFlowStep, SGasFlowFields, kCodeGasFlow> {
 public:
  enum : unsigned { IDS_NAME = 22394, IDS_TEXT = 22395 };
  using TVostrikBodyStep::TVostrikBodyStep;
  void CollectGases(CGasDescriptionSet& set) const override {
    set.Add(firstGas);
    set.Add(secondGas);
  }
  CStr GetParameterText() const override;
  void SetGas(const GasDescription& g) override { firstGas = g; }
  void SetFlowRate(const DFlowRateChemL& f) override { firstFlowRate = f; }
  void SetValves(uint16_t trap, uint16_t loop, uint16_t third) override { SetValveWords(trap, loop, third); }
  // What the editor makes of a blend: the third valve open, the loop
  // closed and the second flow the share of the mix percentage.
  void ApplyBlending();
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

 protected:
  void PushSettings(CVostrikxxTask& t) const override;
};

class CSetValvesStep : public TVostrikBodyStep<CSetValvesStep, SValveFields, kCodeSetValves> {
 public:
  enum : unsigned { IDS_NAME = 22398, IDS_TEXT = 22399, IDS_TRAP_FIRST = 22722, IDS_LOOP_FIRST = 22724 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
  void SetValves(uint16_t trap, uint16_t loop, uint16_t third) override { SetValveWords(trap, loop, third); }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetValves(coldTrap, loopValve, thirdValve); }
};

// ---------------------------------------------------------------- detector, trigger, ramp

struct SSetDetectorFields {
  uint16_t detectorOn = 1;
  DFilamentTemp filamentTemperature;

  template <class Io>
  void Stored(Io& io) {
    io.Value(detectorOn);
    io.Quantity(filamentTemperature);
  }
};

class CSetDetectorStep : public TVostrikBodyStep<CSetDetectorStep, SSetDetectorFields, kCodeSetDetector> {
 public:
  enum : unsigned { IDS_NAME = 22396, IDS_TEXT = 22397 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
  void SetDetectorOn(bool on) override { detectorOn = on ? 1 : 0; }
  void SetFilamentTemperature(const DFilamentTemp& t) override { filamentTemperature = t; }
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;

 protected:
  void PushSettings(CVostrikxxTask& t) const override {
    t.SetDetectorOn(detectorOn != 0);
    t.SetFilamentTemperature(filamentTemperature);
  }
};

struct SSetTriggerFields {
  uint16_t trigger = 1;

  template <class Io>
  void Stored(Io& io) {
    io.Value(trigger);
  }
};

class CSetTriggerStep : public TVostrikBodyStep<CSetTriggerStep, SSetTriggerFields, kCodeSetTrigger> {
 public:
  enum : unsigned { IDS_NAME = 22702, IDS_TEXT = 22703 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
  void SetTrigger(bool on) override { trigger = on ? 1 : 0; }

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetTrigger(trigger != 0); }
};

struct STempRampFields {
  uint16_t rampType = 0;
  DTaskTemperature targetTemperature;
  DTaskHeatingRate heatingRate;
  DHoldTime holdTime;

  template <class Io>
  void Stored(Io& io) {
    io.Value(rampType);
    io.Quantity(targetTemperature);
    io.Quantity(heatingRate);
    io.Quantity(holdTime);
  }
};

class CTempRampStep : public TVostrikBodyStep<CTempRampStep, STempRampFields, kCodeTempRamp> {
 public:
  enum : unsigned { IDS_NAME = 22710, IDS_TEXT = 22711, IDS_TEXT_TYPE_ONLY = 22833, IDS_TYPE_FIRST = 22732 };
  enum ERampType : uint16_t { kRampFirst = 0, kRampSecond = 1, kRampNoValues = 2 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
  void SetTemperatureRamp(const DTaskTemperature& t, const DTaskHeatingRate& r) override {
    targetTemperature = t;
    heatingRate = r;
  }

 protected:
  void PushSettings(CVostrikxxTask& t) const override { t.SetTemperatureRamp(targetTemperature, heatingRate); }
};

// ---------------------------------------------------------------- dose, wait

struct SDoseFields {
  uint16_t injectionType = 0;
  uint16_t waitAfterInjection = 0;
  std::array<DHoldTime, 3> holdTimes{};

  template <class Io>
  void Stored(Io& io) {
    io.Value(injectionType);
    io.Value(waitAfterInjection);
    for (DHoldTime& h : holdTimes) io.Quantity(h);
  }
};

class CDoseStep : public TVostrikBodyStep<CDoseStep, SDoseFields, kCodeDose> {
 public:
  enum : unsigned { IDS_NAME = 22704, IDS_TEXT = 22705, IDS_INJECT_FIRST = 22740, IDS_WAIT_FIRST = 22743 };
  enum EInjectType : uint16_t { kInjectLoop = 0, kInjectOther = 1 };
  enum EWaitAfterInject : uint16_t { kWaitFirst = 0, kWaitSecond = 1, kWaitThird = 2 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
  std::unique_ptr<CConfigurator> CreateConfigurator() const override;
};

struct SWaitFields {
  uint32_t waitType = 0;
  CStr message;
  DHoldTime firstHoldTime;
  DHoldTime secondHoldTime;

  template <class Io>
  void Stored(Io& io) {
    io.Value(waitType);
    io.Quantity(firstHoldTime);
    io.Quantity(secondHoldTime);
    io.Text(message);
  }
};

class CWaitStep : public TVostrikBodyStep<CWaitStep, SWaitFields, kCodeWait> {
 public:
  enum : unsigned { IDS_NAME = 22708, IDS_TEXT = 22709, IDS_KIND_FIRST = 22735 };
  enum EWaitType : uint32_t { kWaitTime = 0, kWaitMessage = 1, kWaitSecond = 2, kWaitThird = 3, kWaitFourth = 4 };
  using TVostrikBodyStep::TVostrikBodyStep;
  CStr GetParameterText() const override;
};

// ---------------------------------------------------------------- markers

// The family's stop markers: no fields, named by their name alone.
template <class D, uint16_t kStartCode, uint16_t kStopCode, int kKind>
class TVostrikStopMarker : public TStopMarker<D, CVostrikxxTask, kStartCode, kStopCode, kKind> {
 public:
  using TStopMarker<D, CVostrikxxTask, kStartCode, kStopCode, kKind>::TStopMarker;
  CStr GetParameterText() const override { return CStr(u"  ") + this->GetNameId(); }
  CStr BuildDescription() const override { return this->GetNameId(); }
};

// The family's start markers: their fields (Body) stored as version 1 and
// the stop marker (Stop) that closes them; a marker says where it may
// stand and what it shows.
template <class D, class Stop, uint16_t kStartCode, uint16_t kStopCode, int kKind, class Body>
class TVostrikStartMarker
    : public TVostrikBody<TStartMarker<D, CVostrikxxTask, Stop, kStartCode, kStopCode, kKind>, Body> {
 public:
  using TVostrikBody<TStartMarker<D, CVostrikxxTask, Stop, kStartCode, kStopCode, kKind>, Body>::TVostrikBody;
  uint8_t GetVersion() const override { return 1; }
};

class CStopRecord;

struct SStartRecordFields {
  DSampleIntervalFast interval;

  template <class Io>
  void Stored(Io& io) {
    io.Quantity(interval);
  }
};

class CStartRecordStep : public TVostrikStartMarker<CStartRecordStep, CStopRecord, kCodeStartRecord, kCodeStopRecord,
                                                     1, SStartRecordFields> {
 public:
  enum : unsigned { IDS_NAME = 22700, IDS_TEXT = 22701 };
  using TVostrikStartMarker::TVostrikStartMarker;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
};

class CStopRecord : public TVostrikStopMarker<CStopRecord, kCodeStartRecord, kCodeStopRecord, 1> {
 public:
  enum : unsigned { IDS_NAME = 22713 };
  using TVostrikStopMarker::TVostrikStopMarker;
};

class CStopRepeat;

struct SStartRepeatFields {
  uint16_t repeatType = 2;
  std::array<uint16_t, 4> counts{20, 20, 20, 20};

  template <class Io>
  void Stored(Io& io) {
    io.Value(repeatType);
    for (uint16_t& c : counts) io.Value(c);
  }
};

class CStartRepeatStep : public TVostrikStartMarker<CStartRepeatStep, CStopRepeat, kCodeStartRepeat, kCodeStopRepeat,
                                                     3, SStartRepeatFields> {
 public:
  enum : unsigned { IDS_NAME = 22706, IDS_TEXT = 22707, IDS_RULE_FIRST = 22728 };
  enum ERepeatType : uint16_t { kRepeatFirst = 0, kRepeatLast = 3 };
  using TVostrikStartMarker::TVostrikStartMarker;
  bool IsValidAtPosition(const CChemLibTaskList& list, int index) const override;
  CStr GetParameterText() const override;
};

class CStopRepeat : public TVostrikStopMarker<CStopRepeat, kCodeStartRepeat, kCodeStopRepeat, 3> {
 public:
  enum : unsigned { IDS_NAME = 22712 };
  using TVostrikStopMarker::TVostrikStopMarker;
};

// The family's prototypes in their order, the termination step first.
void AddVostrikPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals);

}  // namespace NFlowVostrik
