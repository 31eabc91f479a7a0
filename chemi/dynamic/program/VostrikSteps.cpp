#include "chemi/dynamic/program/VostrikSteps.h"

#include <algorithm>

#include "core/FormatText.h"

namespace NFlowVostrik {

namespace {

CStr LabelOr(const CStr& label, unsigned nameId) { return label.IsBlank() ? CStr(nameId) : label; }

// Configurators: each answers from the step it was made for.

// The gases and flows of a step with a first and a second gas; a step
// without a second flow leaves it as asked.
class CGasPairConfig : public CTaskConfig::CConfigurator {
 public:
  CGasPairConfig(const GasDescription& first, const GasDescription& second, const DFlowRateChemL& flow,
                 const DFlowRateChemL* secondFlow)
      : first_(first), second_(second), flow_(flow), secondFlow_(secondFlow) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = first_.GetMnemonic();
    return true;
  }
  void GetSecondGasMnemonic(CStr& out) const override { out = second_.GetMnemonic(); }
  void GetFlowRate(double& out) const override { out = flow_.GetValue(); }
  void GetSecondFlowRate(double& out) const override {
    if (secondFlow_) out = secondFlow_->GetValue();
  }
  bool SetsGases() const override { return true; }

 private:
  const GasDescription& first_;
  const GasDescription& second_;
  const DFlowRateChemL& flow_;
  const DFlowRateChemL* secondFlow_;
};

// The experiment and the detector step answer only whether the detector is on.
class CDetectorConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CDetectorConfig(const uint16_t* flag) : flag_(flag) {}
  bool GetDetectorOn(bool& out) const override {
    out = *flag_ != 0;
    return true;
  }

 private:
  const uint16_t* flag_;
};

class CTerminationStepConfig : public CGasPairConfig {
 public:
  explicit CTerminationStepConfig(const CTerminationStep* s)
      : CGasPairConfig(s->firstGas, s->secondGas, s->firstFlowRate, &s->secondFlowRate), s_(s) {}
  bool GetDetectorOn(bool& out) const override {
    out = s_->detectorOn != 0;
    return true;
  }
  bool TestSecondGas(bool) const override { return false; }
  bool TestGas(bool) const override { return false; }

 private:
  const CTerminationStep* s_;
};

class CFlowRampStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CFlowRampStepConfig(const CFlowRampStep* s) : s_(s) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = s_->gas.GetMnemonic();
    return true;
  }
  void GetFlowRate(double& out) const override { out = s_->flowRate.GetValue(); }
  bool SetsGases() const override { return true; }
  bool TestSecondGas(bool) const override { return false; }
  bool TestGas(bool) const override { return false; }

 private:
  const CFlowRampStep* s_;
};

class CGasFlowStepConfig : public CGasPairConfig {
 public:
  explicit CGasFlowStepConfig(const CGasFlowStep* s)
      : CGasPairConfig(s->firstGas, s->secondGas, s->firstFlowRate, &s->secondFlowRate), s_(s) {}
  bool IsThirdValveOn() const override { return s_->thirdValve == 1 || s_->blending != 0; }
  bool IsLoopSelected() const override { return s_->loopValve == 1; }
  bool TestSecondGas(bool b) const override { return (b && s_->blending) || s_->secondGas.IsDefault(); }
  bool TestGas(bool b) const override { return (b && s_->blending) || s_->firstGas.IsDefault(); }

 private:
  const CGasFlowStep* s_;
};

class CSetValvesStepConfig : public CTaskConfig::CConfigurator {
 public:
  CSetValvesStepConfig(const uint16_t* loop, const uint16_t* third) : loop_(loop), third_(third) {}
  bool IsThirdValveOn() const override { return *third_ == 1; }
  bool IsLoopSelected() const override { return *loop_ == 1; }

 private:
  const uint16_t* loop_;
  const uint16_t* third_;
};

class CDoseStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CDoseStepConfig(const CDoseStep* s) : s_(s) {}
  bool IsLoopSelected() const override { return s_->injectionType == 0; }

 private:
  const CDoseStep* s_;
};

}  // namespace

// ---------------------------------------------------------------- gas calibration

void HoldToShownLimits(DActiveGasPctConc& concentration) {
  // A value that shows as a limit is that limit; one beyond it even at
  // display precision is kept as stored.
  if (!concentration.IsInRange()) return;
  const CFmtNum& f = concentration.GetFmt();
  concentration = DActiveGasPctConc(std::clamp(concentration.GetValue(), f.minimum, f.maximum));
}

CStr CGasCalStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), LabelOr(label, IDS_NAME), firstGas.GetName(), flowRate.GetTextWithUnit(),
                        secondGas.GetName(), concentration.GetTextWithUnit());
}

std::unique_ptr<CTaskConfig::CConfigurator> CGasCalStep::CreateConfigurator() const {
  return std::make_unique<CGasPairConfig>(firstGas, secondGas, flowRate, nullptr);
}

// ---------------------------------------------------------------- loop calibration

CStr CLoopCalStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), LabelOr(label, IDS_NAME), firstGas.GetName(),
                        firstFlowRate.GetTextWithUnit(), secondGas.GetName());
}

std::unique_ptr<CTaskConfig::CConfigurator> CLoopCalStep::CreateConfigurator() const {
  return std::make_unique<CGasPairConfig>(firstGas, secondGas, firstFlowRate, &secondFlowRate);
}

// ---------------------------------------------------------------- experiment

CExperimentStep::CExperimentStep(CCoordSubset* owner, std::weak_ptr<MetalTable> source)
    : TVostrikStep(owner), source_(std::move(source)) {
  Reset();
}

void CExperimentStep::Reset() {
  // The filament temperature is the detector's, not the experiment's: it
  // stays as it was.
  label = CStr();
  experimentType = 0;
  detectorOn = 1;
  // Without a source the table is empty (no metals), not the library's
  // standard table.
  if (std::shared_ptr<MetalTable> s = source_.lock()) metals = *s;
  else metals = MetalTable();
}

void CExperimentStep::CopyFields(const CExperimentStep& o) {
  label = o.label;
  experimentType = o.experimentType;
  detectorOn = o.detectorOn;
  filamentTemperature = o.filamentTemperature;
}

bool CExperimentStep::Read(std::istream& is) {
  ReadText(is, label);
  ReadV(is, experimentType);
  ReadV(is, detectorOn);
  if (GetStoredVersion() <= 2) {
    uint16_t unused = 0;
    ReadV(is, unused);
  }
  ReadQ(is, filamentTemperature);
  metals = MetalTable();
  if (GetStoredVersion() >= 2 && is.good() && !metals.Load(is)) return false;
  return is.good();
}

bool CExperimentStep::Write(std::ostream& os) {
  WriteText(os, label);
  WriteV(os, experimentType);
  WriteV(os, detectorOn);
  WriteQ(os, filamentTemperature);
  if (os.good() && !metals.Save(os)) return false;
  return os.good();
}

int CExperimentStep::GetExperimentType() const {
  switch (experimentType) {
    case 0: return 0;
    case 1: return 4;
    default: return 5;
  }
}

CStr CExperimentStep::GetParameterText() const {
  const CStr kind = experimentType <= 2 ? CStr(IDS_TYPE_FIRST + experimentType) : CStr();
  return FormatTextWith(CStr(IDS_TEXT), LabelOr(label, IDS_NAME), kind);
}

CReportDataItemBase* CExperimentStep::AddReportItems(CReportPageData* page, bool titles, int number,
                                                     CReportDataItemBase* last) const {
  if (experimentType != 1) return last;
  return AddStoichiometryTable(metals, number, page, last, titles);
}

void CExperimentStep::CopyWhole(CChemLibTaskBase& target) const {
  target.AssignFrom(*this);
  target.SetMetalTable(metals);
}

void CExperimentStep::PushSettings(CVostrikxxTask& t) const {
  t.SetDetectorOn(detectorOn != 0);
  t.SetFilamentTemperature(filamentTemperature);
}

std::unique_ptr<CTaskConfig::CConfigurator> CExperimentStep::CreateConfigurator() const {
  return std::make_unique<CDetectorConfig>(&detectorOn);
}

// ---------------------------------------------------------------- termination

CStr CTerminationStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), OnOffText(optionFlag), firstGas.GetName(), secondGas.GetName());
}

std::unique_ptr<CTaskConfig::CConfigurator> CTerminationStep::CreateConfigurator() const {
  return std::make_unique<CTerminationStepConfig>(this);
}

// ---------------------------------------------------------------- flow ramp

CStr CFlowRampStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), gas.GetName(), flowRate.GetTextWithUnit(), duration.GetTextWithUnit(),
                        targetTemperature.GetTextWithUnit(), heatingRate.GetTextWithUnit(), OnOffText(trigger));
}

void CFlowRampStep::PushSettings(CVostrikxxTask& t) const {
  t.SetTrigger(trigger != 0);
  t.SetGas(gas);
  t.SetFlowRate(flowRate);
  t.SetTemperatureRamp(targetTemperature, heatingRate);
}

std::unique_ptr<CTaskConfig::CConfigurator> CFlowRampStep::CreateConfigurator() const {
  return std::make_unique<CFlowRampStepConfig>(this);
}

// ---------------------------------------------------------------- gas flow

void CGasFlowStep::ApplyBlending() {
  if (!blending) return;
  thirdValve = 1;
  loopValve = 0;
  // The mix percentage is held within 1-99 by its editor; a stored 0 (or
  // less) still gives a share of at least 1 %, and 100 or more at most 99 %,
  // so the share never divides by zero.
  const double p = std::clamp(mixPercentage.GetValue() / 100.0, 0.01, 0.99);
  secondFlowRate = DFlowRateChemL(firstFlowRate.GetValue() * (1.0 / (1.0 - p) - 1.0));
}

CStr CGasFlowStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), CStr(), firstGas.GetName(), secondGas.GetName());
}

void CGasFlowStep::PushSettings(CVostrikxxTask& t) const {
  t.SetGas(firstGas);
  t.SetFlowRate(firstFlowRate);
  t.SetValves(coldTrap, loopValve, thirdValve);
}

std::unique_ptr<CTaskConfig::CConfigurator> CGasFlowStep::CreateConfigurator() const {
  return std::make_unique<CGasFlowStepConfig>(this);
}

// ---------------------------------------------------------------- valves

CStr CSetValvesStep::GetParameterText() const {
  // The third valve word is never part of the text.
  return FormatTextWith(CStr(IDS_TEXT), CStr(IDS_TRAP_FIRST + BoundedChoice<uint16_t>(coldTrap, 2)),
                        CStr(IDS_LOOP_FIRST + BoundedChoice<uint16_t>(loopValve, 2)), CStr());
}

std::unique_ptr<CTaskConfig::CConfigurator> CSetValvesStep::CreateConfigurator() const {
  return std::make_unique<CSetValvesStepConfig>(&loopValve, &thirdValve);
}

// ---------------------------------------------------------------- detector, trigger, ramp

CStr CSetDetectorStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), OnOffText(detectorOn), filamentTemperature.GetTextWithUnit());
}

std::unique_ptr<CTaskConfig::CConfigurator> CSetDetectorStep::CreateConfigurator() const {
  return std::make_unique<CDetectorConfig>(&detectorOn);
}

CStr CSetTriggerStep::GetParameterText() const { return FormatTextWith(CStr(IDS_TEXT), OnOffText(trigger)); }

CStr CTempRampStep::GetParameterText() const {
  const uint16_t type = BoundedChoice<uint16_t>(rampType, 3);
  if (type == kRampNoValues) return FormatTextWith(CStr(IDS_TEXT_TYPE_ONLY), CStr(IDS_TYPE_FIRST + type));
  return FormatTextWith(CStr(IDS_TEXT), CStr(IDS_TYPE_FIRST + type), targetTemperature.GetTextWithUnit(),
                        heatingRate.GetTextWithUnit(), holdTime.GetTextWithUnit());
}

// ---------------------------------------------------------------- dose, wait

CStr CDoseStep::GetParameterText() const {
  // A stored rule beyond the three has no text of its own: empty.
  CStr wait;
  if (waitAfterInjection < holdTimes.size())
    wait = FormatTextWith(CStr(IDS_WAIT_FIRST + waitAfterInjection), holdTimes[waitAfterInjection].GetTextWithUnit());
  return FormatTextWith(CStr(IDS_TEXT), CStr(IDS_INJECT_FIRST + BoundedChoice<uint16_t>(injectionType, 2)), wait);
}

std::unique_ptr<CTaskConfig::CConfigurator> CDoseStep::CreateConfigurator() const {
  return std::make_unique<CDoseStepConfig>(this);
}

CStr CWaitStep::GetParameterText() const {
  CStr inner;
  switch (waitType) {
    case kWaitTime: inner = FormatTextWith(CStr(IDS_KIND_FIRST), firstHoldTime.GetTextWithUnit()); break;
    case kWaitMessage: inner = FormatTextWith(CStr(IDS_KIND_FIRST + 1), message); break;
    case kWaitSecond: inner = CStr(IDS_KIND_FIRST + 2); break;
    case kWaitThird: inner = FormatTextWith(CStr(IDS_KIND_FIRST + 3), secondHoldTime.GetTextWithUnit()); break;
    case kWaitFourth: inner = CStr(IDS_KIND_FIRST + 4); break;
    default: break;
  }
  return FormatTextWith(CStr(IDS_TEXT), inner);
}

// ---------------------------------------------------------------- markers

namespace {

bool IsCalibrationCode(uint16_t code) { return code == kCodeGasCal || code == kCodeLoopCal; }

const SMarkerPlacement kMarkerPlacement{kCodeExperiment, IsCalibrationCode, IsBlockCode};

}  // namespace

bool CStartRecordStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRecordStart(list, index, kCodeStartRecord, kCodeStopRecord, kMarkerPlacement);
}

CStr CStartRecordStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), interval.GetTextWithUnit());
}

bool CStartRepeatStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRepeatStart(list, index, kCodeStartRepeat, kCodeStopRepeat, kMarkerPlacement);
}

CStr CStartRepeatStep::GetParameterText() const {
  // The count is read only for one of the four kinds that exist.
  CStr rule;
  if (repeatType < counts.size())
    rule = FormatTextWith(CStr(IDS_RULE_FIRST + repeatType), static_cast<int>(counts[repeatType]));
  return FormatTextWith(CStr(IDS_TEXT), rule);
}

// ---------------------------------------------------------------- prototypes

void AddVostrikPrototypes(CChemLibTaskList& p, CCoordSubset* record, const std::shared_ptr<MetalTable>& metals) {
  p.Append(std::make_shared<CTerminationStep>(record));
  p.Append(std::make_shared<CGasCalStep>(record));
  p.Append(std::make_shared<CLoopCalStep>(record));
  p.Append(std::make_shared<CExperimentStep>(record, metals));
  p.Append(std::make_shared<CFlowRampStep>(record));
  p.Append(std::make_shared<CGasFlowStep>(record));
  p.Append(std::make_shared<CSetDetectorStep>(record));
  p.Append(std::make_shared<CSetValvesStep>(record));
  p.Append(std::make_shared<CDoseStep>(record));
  p.Append(std::make_shared<CStartRecordStep>(record));
  p.Append(std::make_shared<CStopRecord>(record));
  p.Append(std::make_shared<CStartRepeatStep>(record));
  p.Append(std::make_shared<CStopRepeat>(record));
  p.Append(std::make_shared<CSetTriggerStep>(record));
  p.Append(std::make_shared<CTempRampStep>(record));
  p.Append(std::make_shared<CWaitStep>(record));
}

}  // namespace NFlowVostrik
