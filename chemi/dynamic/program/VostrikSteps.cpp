#include "chemi/dynamic/program/VostrikSteps.h"

#include <algorithm>

#include "core/FormatText.h"

namespace NFlowVostrik {

namespace {

CStr LabelOr(const CStr& label, unsigned nameId) { return label.IsBlank() ? CStr(nameId) : label; }

// Configurators: each answers from the step it was made for.
class CGasCalStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CGasCalStepConfig(const CGasCalStep* s) : s_(s) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = s_->firstGas.GetMnemonic();
    return true;
  }
  void GetSecondGasMnemonic(CStr& out) const override { out = s_->secondGas.GetMnemonic(); }
  void GetFlowRate(double& out) const override { out = s_->flowRate.GetValue(); }
  bool SetsGases() const override { return true; }

 private:
  const CGasCalStep* s_;
};

class CLoopCalStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CLoopCalStepConfig(const CLoopCalStep* s) : s_(s) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = s_->firstGas.GetMnemonic();
    return true;
  }
  void GetSecondGasMnemonic(CStr& out) const override { out = s_->secondGas.GetMnemonic(); }
  void GetFlowRate(double& out) const override { out = s_->firstFlowRate.GetValue(); }
  void GetSecondFlowRate(double& out) const override { out = s_->secondFlowRate.GetValue(); }
  bool SetsGases() const override { return true; }

 private:
  const CLoopCalStep* s_;
};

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

// The experiment and the detector step answer only whether the detector is on.
class CExperimentStepConfig : public CDetectorConfig {
 public:
  explicit CExperimentStepConfig(const CExperimentStep* s) : CDetectorConfig(&s->detectorOn) {}
};

class CSetDetectorStepConfig : public CDetectorConfig {
 public:
  explicit CSetDetectorStepConfig(const CSetDetectorStep* s) : CDetectorConfig(&s->detectorOn) {}
};

class CTerminationStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CTerminationStepConfig(const CTerminationStep* s) : s_(s) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = s_->firstGas.GetMnemonic();
    return true;
  }
  void GetSecondGasMnemonic(CStr& out) const override { out = s_->secondGas.GetMnemonic(); }
  void GetFlowRate(double& out) const override { out = s_->firstFlowRate.GetValue(); }
  void GetSecondFlowRate(double& out) const override { out = s_->secondFlowRate.GetValue(); }
  bool GetDetectorOn(bool& out) const override {
    out = s_->detectorOn != 0;
    return true;
  }
  bool SetsGases() const override { return true; }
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

class CGasFlowStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CGasFlowStepConfig(const CGasFlowStep* s) : s_(s) {}
  bool GetGasMnemonic(CStr& out) const override {
    out = s_->firstGas.GetMnemonic();
    return true;
  }
  void GetSecondGasMnemonic(CStr& out) const override { out = s_->secondGas.GetMnemonic(); }
  void GetFlowRate(double& out) const override { out = s_->firstFlowRate.GetValue(); }
  void GetSecondFlowRate(double& out) const override { out = s_->secondFlowRate.GetValue(); }
  bool IsThirdValveOn() const override { return s_->thirdValve == 1 || s_->blending != 0; }
  bool IsLoopSelected() const override { return s_->loopValve == 1; }
  bool SetsGases() const override { return true; }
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

void CGasCalStep::Reset() {
  label = CStr();
  firstGas = GasDescription::Default();
  flowRate = DFlowRateChemL(10.0);
  secondGas = GasDescription::Default();
  concentration = DActiveGasPctConc(10.0);
  trigger = 0;
  filamentTemperature = DFilamentTemp(50.0);
}

void CGasCalStep::CopyFields(const CGasCalStep& o) {
  label = o.label;
  firstGas = o.firstGas;
  flowRate = o.flowRate;
  secondGas = o.secondGas;
  concentration = o.concentration;
  trigger = o.trigger;
  filamentTemperature = o.filamentTemperature;
}

bool CGasCalStep::Read(std::istream& is) {
  ReadText(is, label);
  ReadGas(is, firstGas);
  ReadQ(is, flowRate);
  ReadGas(is, secondGas);
  ReadQ(is, concentration);
  // A value that shows as a limit is that limit; one beyond it even at
  // display precision is kept as stored.
  if (is.good() && concentration.IsInRange()) {
    const CFmtNum& f = concentration.GetFmt();
    concentration = DActiveGasPctConc(std::clamp(concentration.GetValue(), f.minimum, f.maximum));
  }
  uint16_t constant = 0;
  ReadV(is, constant);
  ReadV(is, trigger);
  ReadQ(is, filamentTemperature);
  return is.good();
}

bool CGasCalStep::Write(std::ostream& os) {
  WriteText(os, label);
  WriteGas(os, firstGas);
  WriteQ(os, flowRate);
  WriteGas(os, secondGas);
  WriteQ(os, concentration);
  WriteV<uint16_t>(os, 1);
  WriteV(os, trigger);
  WriteQ(os, filamentTemperature);
  return os.good();
}

CStr CGasCalStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), LabelOr(label, IDS_NAME), firstGas.GetName(), flowRate.GetTextWithUnit(),
                        secondGas.GetName(), concentration.GetTextWithUnit());
}

void CGasCalStep::PushSettings(CVostrikxxTask& t) const {
  t.SetDetectorOn(true);
  t.SetFilamentTemperature(filamentTemperature);
  t.SetTrigger(trigger != 0);
}

std::unique_ptr<CTaskConfig::CConfigurator> CGasCalStep::CreateConfigurator() const {
  return std::make_unique<CGasCalStepConfig>(this);
}

// ---------------------------------------------------------------- loop calibration

void CLoopCalStep::Reset() {
  label = CStr();
  firstGas = GasDescription::Default();
  firstFlowRate = DFlowRateChemL();
  secondGas = GasDescription::Default();
  secondFlowRate = DFlowRateChemL();
  trigger = 0;
  filamentTemperature = DFilamentTemp();
  holdTime = DHoldTime();
  injectionCount = 3;
}

void CLoopCalStep::CopyFields(const CLoopCalStep& o) {
  label = o.label;
  firstGas = o.firstGas;
  firstFlowRate = o.firstFlowRate;
  secondGas = o.secondGas;
  secondFlowRate = o.secondFlowRate;
  trigger = o.trigger;
  filamentTemperature = o.filamentTemperature;
  holdTime = o.holdTime;
  injectionCount = o.injectionCount;
}

bool CLoopCalStep::Read(std::istream& is) {
  ReadText(is, label);
  ReadGas(is, firstGas);
  ReadQ(is, firstFlowRate);
  ReadGas(is, secondGas);
  ReadQ(is, secondFlowRate);
  uint16_t constant = 0;
  ReadV(is, constant);
  ReadV(is, trigger);
  ReadQ(is, filamentTemperature);
  ReadQ(is, holdTime);
  ReadV(is, injectionCount);
  return is.good();
}

bool CLoopCalStep::Write(std::ostream& os) {
  WriteText(os, label);
  WriteGas(os, firstGas);
  WriteQ(os, firstFlowRate);
  WriteGas(os, secondGas);
  WriteQ(os, secondFlowRate);
  WriteV<uint16_t>(os, 1);
  WriteV(os, trigger);
  WriteQ(os, filamentTemperature);
  WriteQ(os, holdTime);
  WriteV(os, injectionCount);
  return os.good();
}

CStr CLoopCalStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), LabelOr(label, IDS_NAME), firstGas.GetName(),
                        firstFlowRate.GetTextWithUnit(), secondGas.GetName());
}

void CLoopCalStep::PushSettings(CVostrikxxTask& t) const {
  t.SetDetectorOn(true);
  t.SetFilamentTemperature(filamentTemperature);
  t.SetTrigger(trigger != 0);
}

std::unique_ptr<CTaskConfig::CConfigurator> CLoopCalStep::CreateConfigurator() const {
  return std::make_unique<CLoopCalStepConfig>(this);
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
  return std::make_unique<CExperimentStepConfig>(this);
}

// ---------------------------------------------------------------- termination

void CTerminationStep::Reset() {
  optionFlag = 1;
  firstGas = GasDescription::Default();
  firstFlowRate = DFlowRateChemL();
  secondGas = GasDescription::Default();
  secondFlowRate = DFlowRateChemL();
  detectorOn = 0;
  trigger = 0;
  filamentTemperature = DFilamentTemp();
}

void CTerminationStep::CopyFields(const CTerminationStep& o) {
  optionFlag = o.optionFlag;
  firstGas = o.firstGas;
  firstFlowRate = o.firstFlowRate;
  secondGas = o.secondGas;
  secondFlowRate = o.secondFlowRate;
  detectorOn = o.detectorOn;
  trigger = o.trigger;
  filamentTemperature = o.filamentTemperature;
}

bool CTerminationStep::Read(std::istream& is) {
  ReadV(is, optionFlag);
  ReadGas(is, firstGas);
  ReadQ(is, firstFlowRate);
  ReadGas(is, secondGas);
  ReadQ(is, secondFlowRate);
  ReadV(is, detectorOn);
  ReadV(is, trigger);
  ReadQ(is, filamentTemperature);
  return is.good();
}

bool CTerminationStep::Write(std::ostream& os) {
  WriteV(os, optionFlag);
  WriteGas(os, firstGas);
  WriteQ(os, firstFlowRate);
  WriteGas(os, secondGas);
  WriteQ(os, secondFlowRate);
  WriteV(os, detectorOn);
  WriteV(os, trigger);
  WriteQ(os, filamentTemperature);
  return os.good();
}

CStr CTerminationStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), OnOffText(optionFlag), firstGas.GetName(), secondGas.GetName());
}

std::unique_ptr<CTaskConfig::CConfigurator> CTerminationStep::CreateConfigurator() const {
  return std::make_unique<CTerminationStepConfig>(this);
}

// ---------------------------------------------------------------- flow ramp

void CFlowRampStep::Reset() {
  gas = GasDescription::Default();
  flowRate = DFlowRateChemL();
  duration = DTaskDuration();
  targetTemperature = DTaskTemperature();
  heatingRate = DTaskHeatingRate();
  trigger = 0;
}

void CFlowRampStep::CopyFields(const CFlowRampStep& o) {
  gas = o.gas;
  flowRate = o.flowRate;
  duration = o.duration;
  targetTemperature = o.targetTemperature;
  heatingRate = o.heatingRate;
  trigger = o.trigger;
}

bool CFlowRampStep::Read(std::istream& is) {
  ReadGas(is, gas);
  ReadQ(is, flowRate);
  ReadQ(is, duration);
  ReadQ(is, targetTemperature);
  ReadQ(is, heatingRate);
  ReadV(is, trigger);
  return is.good();
}

bool CFlowRampStep::Write(std::ostream& os) {
  WriteGas(os, gas);
  WriteQ(os, flowRate);
  WriteQ(os, duration);
  WriteQ(os, targetTemperature);
  WriteQ(os, heatingRate);
  WriteV(os, trigger);
  return os.good();
}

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

void CGasFlowStep::Reset() {
  blending = 0;
  mixPercentage = DGasMixPercent();
  firstGas = GasDescription::Default();
  firstFlowRate = DFlowRateChemL();
  secondGas = GasDescription::Default();
  secondFlowRate = DFlowRateChemL();
  coldTrap = loopValve = thirdValve = 0;
}

void CGasFlowStep::CopyFields(const CGasFlowStep& o) {
  blending = o.blending;
  mixPercentage = o.mixPercentage;
  firstGas = o.firstGas;
  firstFlowRate = o.firstFlowRate;
  secondGas = o.secondGas;
  secondFlowRate = o.secondFlowRate;
  coldTrap = o.coldTrap;
  loopValve = o.loopValve;
  thirdValve = o.thirdValve;
}

bool CGasFlowStep::Read(std::istream& is) {
  ReadV(is, blending);
  ReadQ(is, mixPercentage);
  ReadGas(is, firstGas);
  ReadQ(is, firstFlowRate);
  ReadGas(is, secondGas);
  ReadQ(is, secondFlowRate);
  ReadV(is, coldTrap);
  ReadV(is, loopValve);
  ReadV(is, thirdValve);
  return is.good();
}

bool CGasFlowStep::Write(std::ostream& os) {
  WriteV(os, blending);
  WriteQ(os, mixPercentage);
  WriteGas(os, firstGas);
  WriteQ(os, firstFlowRate);
  WriteGas(os, secondGas);
  WriteQ(os, secondFlowRate);
  WriteV(os, coldTrap);
  WriteV(os, loopValve);
  WriteV(os, thirdValve);
  return os.good();
}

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

bool CSetValvesStep::Read(std::istream& is) {
  ReadV(is, coldTrap);
  ReadV(is, loopValve);
  ReadV(is, thirdValve);
  return is.good();
}

bool CSetValvesStep::Write(std::ostream& os) {
  WriteV(os, coldTrap);
  WriteV(os, loopValve);
  WriteV(os, thirdValve);
  return os.good();
}

CStr CSetValvesStep::GetParameterText() const {
  // The third valve word is never part of the text.
  return FormatTextWith(CStr(IDS_TEXT), CStr(IDS_TRAP_FIRST + BoundedChoice<uint16_t>(coldTrap, 2)),
                        CStr(IDS_LOOP_FIRST + BoundedChoice<uint16_t>(loopValve, 2)), CStr());
}

std::unique_ptr<CTaskConfig::CConfigurator> CSetValvesStep::CreateConfigurator() const {
  return std::make_unique<CSetValvesStepConfig>(&loopValve, &thirdValve);
}

// ---------------------------------------------------------------- detector, trigger, ramp

void CSetDetectorStep::Reset() {
  detectorOn = 1;
  filamentTemperature = DFilamentTemp();
}

bool CSetDetectorStep::Read(std::istream& is) {
  ReadV(is, detectorOn);
  ReadQ(is, filamentTemperature);
  return is.good();
}

bool CSetDetectorStep::Write(std::ostream& os) {
  WriteV(os, detectorOn);
  WriteQ(os, filamentTemperature);
  return os.good();
}

CStr CSetDetectorStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), OnOffText(detectorOn), filamentTemperature.GetTextWithUnit());
}

std::unique_ptr<CTaskConfig::CConfigurator> CSetDetectorStep::CreateConfigurator() const {
  return std::make_unique<CSetDetectorStepConfig>(this);
}

bool CSetTriggerStep::Read(std::istream& is) {
  ReadV(is, trigger);
  return is.good();
}

bool CSetTriggerStep::Write(std::ostream& os) {
  WriteV(os, trigger);
  return os.good();
}

CStr CSetTriggerStep::GetParameterText() const { return FormatTextWith(CStr(IDS_TEXT), OnOffText(trigger)); }

void CTempRampStep::Reset() {
  rampType = 0;
  targetTemperature = DTaskTemperature();
  heatingRate = DTaskHeatingRate();
  holdTime = DHoldTime();
}

void CTempRampStep::CopyFields(const CTempRampStep& o) {
  rampType = o.rampType;
  targetTemperature = o.targetTemperature;
  heatingRate = o.heatingRate;
  holdTime = o.holdTime;
}

bool CTempRampStep::Read(std::istream& is) {
  ReadV(is, rampType);
  ReadQ(is, targetTemperature);
  ReadQ(is, heatingRate);
  ReadQ(is, holdTime);
  return is.good();
}

bool CTempRampStep::Write(std::ostream& os) {
  WriteV(os, rampType);
  WriteQ(os, targetTemperature);
  WriteQ(os, heatingRate);
  WriteQ(os, holdTime);
  return os.good();
}

CStr CTempRampStep::GetParameterText() const {
  const uint16_t type = BoundedChoice<uint16_t>(rampType, 3);
  if (type == kRampNoValues) return FormatTextWith(CStr(IDS_TEXT_TYPE_ONLY), CStr(IDS_TYPE_FIRST + type));
  return FormatTextWith(CStr(IDS_TEXT), CStr(IDS_TYPE_FIRST + type), targetTemperature.GetTextWithUnit(),
                        heatingRate.GetTextWithUnit(), holdTime.GetTextWithUnit());
}

// ---------------------------------------------------------------- dose, wait

void CDoseStep::Reset() {
  injectionType = 0;
  waitAfterInjection = 0;
  holdTimes = {};
}

void CDoseStep::CopyFields(const CDoseStep& o) {
  injectionType = o.injectionType;
  waitAfterInjection = o.waitAfterInjection;
  holdTimes = o.holdTimes;
}

bool CDoseStep::Read(std::istream& is) {
  ReadV(is, injectionType);
  ReadV(is, waitAfterInjection);
  for (DHoldTime& h : holdTimes) ReadQ(is, h);
  return is.good();
}

bool CDoseStep::Write(std::ostream& os) {
  WriteV(os, injectionType);
  WriteV(os, waitAfterInjection);
  for (const DHoldTime& h : holdTimes) WriteQ(os, h);
  return os.good();
}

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

void CWaitStep::Reset() {
  waitType = 0;
  message = CStr();
  firstHoldTime = DHoldTime();
  secondHoldTime = DHoldTime();
}

void CWaitStep::CopyFields(const CWaitStep& o) {
  waitType = o.waitType;
  message = o.message;
  firstHoldTime = o.firstHoldTime;
  secondHoldTime = o.secondHoldTime;
}

bool CWaitStep::Read(std::istream& is) {
  ReadV(is, waitType);
  ReadQ(is, firstHoldTime);
  ReadQ(is, secondHoldTime);
  ReadText(is, message);
  return is.good();
}

bool CWaitStep::Write(std::ostream& os) {
  WriteV(os, waitType);
  WriteQ(os, firstHoldTime);
  WriteQ(os, secondHoldTime);
  WriteText(os, message);
  return os.good();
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

bool CStartRecordStep::Read(std::istream& is) {
  ReadQ(is, interval);
  return is.good();
}

bool CStartRecordStep::Write(std::ostream& os) {
  WriteQ(os, interval);
  return os.good();
}

bool CStartRecordStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  if (list.GetCount() == 1 || index == 0) return false;
  // Recording brackets never nest and never span a calibration.
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeExperiment) break;
    if (code == kCodeGasCal || code == kCodeLoopCal || code == kCodeStartRecord || code == kCodeStopRecord)
      return false;
  }
  for (int k = std::max(index, 0); k < list.GetCount(); ++k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (IsBlockCode(code)) return true;
    if (code == kCodeStartRecord || code == kCodeStopRecord) return false;
  }
  return false;
}

CStr CStartRecordStep::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), interval.GetTextWithUnit());
}

void CStartRepeatStep::Reset() {
  repeatType = 2;
  counts = {20, 20, 20, 20};
}

bool CStartRepeatStep::Read(std::istream& is) {
  ReadV(is, repeatType);
  for (uint16_t& c : counts) ReadV(is, c);
  return is.good();
}

bool CStartRepeatStep::Write(std::ostream& os) {
  WriteV(os, repeatType);
  for (uint16_t c : counts) WriteV(os, c);
  return os.good();
}

bool CStartRepeatStep::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  if (list.GetCount() == 1) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeGasCal || code == kCodeLoopCal || code == kCodeStartRepeat) return false;
    if (code == kCodeExperiment || code == kCodeStopRepeat) return true;
  }
  return false;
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
