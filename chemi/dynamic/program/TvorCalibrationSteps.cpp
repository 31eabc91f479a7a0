#include "chemi/dynamic/program/TvorCalibrationSteps.h"

#include <algorithm>

#include "core/FormatText.h"

namespace NFlowTvor {

namespace {

void ReadCommonHead(std::istream& is, SCalibrationCommon& c) {
  c.name.Read(is);
  ReadGas(is, c.primaryGas);
  ReadQ(is, c.primaryFlow);
  ReadGas(is, c.loopGas);
}

void WriteCommonHead(std::ostream& os, const SCalibrationCommon& c) {
  c.name.Write(os);
  WriteGas(os, c.primaryGas);
  WriteQ(os, c.primaryFlow);
  WriteGas(os, c.loopGas);
}

// Zones and filament; a stored filament mode always reads as temperature.
void ReadCommonTail(std::istream& is, SCalibrationCommon& c) {
  ReadQ(is, c.zoneTemp);
  ReadQ(is, c.tcdZoneTemp);
  ReadV(is, c.filamentMode);
  ReadQ(is, c.filamentTemp);
  ReadQ(is, c.filamentCurrent);
  c.filamentMode = kFilamentByTemperature;
}

void WriteCommonTail(std::ostream& os, const SCalibrationCommon& c) {
  WriteQ(os, c.zoneTemp);
  WriteQ(os, c.tcdZoneTemp);
  WriteV(os, c.filamentMode);
  WriteQ(os, c.filamentTemp);
  WriteQ(os, c.filamentCurrent);
}

double LimitFraction(double a, double targetPercent) {
  double x = std::min(std::min(a, targetPercent / 100.0), 0.95);
  return x > 0 ? x : 0;
}

void PushCommonFilament(CTvorTask& t, const SCalibrationCommon& c) {
  t.SetFilamentOn(true);
  t.SetFilamentMode(c.filamentMode);
  t.SetFilamentTemp(c.filamentTemp);
  t.SetFilamentCurrent(c.filamentCurrent);
}

CStr CalibrationHead(const SCalibrationCommon& c, const CStr& display, unsigned primaryLabel) {
  CStr s = FormatStepHeader(c.name, display);
  s += FormatGasLine(primaryLabel, c.primaryGas, c.primaryFlow);
  return s;
}

CStr CalibrationTail(uint16_t model, const SCalibrationCommon& c) {
  CStr s = FormatZoneTemps(model, c.zoneTemp, c.tcdZoneTemp);
  s += FormatFilamentLine(c.filamentMode, c.filamentTemp, c.filamentCurrent);
  return s;
}

bool LoopFlowAboveMaximum(const CLoopFlow& f, uint16_t model) {
  const TStepQuantity<double>& q = f.ForModel(model);
  return q.GetValue() > q.GetFmt().maximum;
}

}  // namespace

SGasCalMixture ComputeGasCalMixture(double c, double c2, double t, double f) {
  SGasCalMixture m;
  if (c > 0 && c < 100) {
    const double a = c / 100.0;
    m.x = LimitFraction(a, t);
    m.primary = m.x / (1 - m.x) * (1 - a) * f / a;
    m.loop = (1 - a) * (f - m.primary);
  } else {
    const double a = c2 > 0 ? std::min(c2 / 100.0, 1.0) : 1.0;
    m.x = LimitFraction(a, t);
    m.loop = m.x / (1 - m.x) * f / a;
    m.primary = f - (1 - a) * m.loop;
  }
  return m;
}

// ---------------------------------------------------------------- gas

bool CGasCalStep::Read(std::istream& is) {
  ReadCommonHead(is, c);
  ReadQ(is, target);
  ReadCommonTail(is, c);
  recordFlag = 0;
  if (GetStoredVersion() >= 2) ReadV(is, recordFlag);
  return is.good();
}

bool CGasCalStep::Write(std::ostream& os) {
  WriteCommonHead(os, c);
  WriteQ(os, target);
  WriteCommonTail(os, c);
  WriteV(os, recordFlag);
  return os.good();
}

void CGasCalStep::PushSettings(CTvorTask& t) const {
  const uint16_t model = GetModel();
  const SGasCalMixture m =
      ComputeGasCalMixture(c.primaryGas.GetActiveGasConcentration().GetValue(),
                           c.loopGas.GetActiveGasConcentration().GetValue(), target.GetValue(), c.primaryFlow.GetValue());
  t.SetZoneTemps(c.zoneTemp, c.tcdZoneTemp);
  t.SetVaporValve(0);
  t.SetBlendValve(m.loop > 0 ? (model == kRuvk ? 3 : 1) : 0);
  t.SetLoopValve(0);
  t.SetAnalysisValve(model != kTvor ? 1 : 0);
  t.SetTrapValve(0);
  t.SetPrimaryGas(c.primaryGas);
  t.SetPrimaryFlow(DFlowRate100(m.primary));
  t.SetPrimaryFlow2(DFlowRate100(m.primary));
  t.SetPrimaryFlow3(DFlowRate100(m.primary));
  t.SetSeparateFlow(true, c.primaryFlow);
  t.SetLoopGas(c.loopGas);
  CLoopFlow loop;
  loop.ForModel(model) = TStepQuantity<double>(&loop.ForModel(model).GetFmt(), m.loop);
  t.SetLoopFlow(loop);
  PushCommonFilament(t, c);
  t.SetRecordFlag(recordFlag != 0);
}

CStr CGasCalStep::GetParameterText() const {
  CStr s = CalibrationHead(c, GetNameId(), 22840);
  s += FormatGasLine(22842, c.loopGas, target);
  s += CalibrationTail(GetModel(), c);
  s += FormatFlagLine(recordFlag != 0);
  return s;
}

// ---------------------------------------------------------------- loop

bool CLoopCalStep::Read(std::istream& is) {
  ReadCommonHead(is, c);
  if (is.good() && !loopFlow.Load(is)) return false;
  ReadCommonTail(is, c);
  ReadQ(is, injections);
  return is.good();
}

bool CLoopCalStep::Write(std::ostream& os) {
  WriteCommonHead(os, c);
  if (os.good() && !loopFlow.Save(os)) return false;
  WriteCommonTail(os, c);
  WriteQ(os, injections);
  return os.good();
}

bool CLoopCalStep::IsOutsideModelLimits() const { return LoopFlowAboveMaximum(loopFlow, GetModel()); }

void CLoopCalStep::PushSettings(CTvorTask& t) const {
  t.SetZoneTemps(c.zoneTemp, c.tcdZoneTemp);
  t.SetVaporValve(0);
  t.SetBlendValve(0);
  t.SetLoopValve(0);
  t.SetAnalysisValve(1);
  t.SetTrapValve(0);
  t.SetPrimaryGas(c.primaryGas);
  t.SetPrimaryFlow(c.primaryFlow);
  t.SetPrimaryFlow2(c.primaryFlow);
  t.SetPrimaryFlow3(c.primaryFlow);
  t.SetSeparateFlow(false, c.primaryFlow);
  t.SetLoopGas(c.loopGas);
  t.SetLoopFlow(loopFlow);
  PushCommonFilament(t, c);
}

CStr CLoopCalStep::GetParameterText() const {
  CStr s = CalibrationHead(c, GetNameId(), 22839);
  s += FormatGasLine(22841, c.loopGas, loopFlow.ForModel(GetModel()));
  s += CalibrationTail(GetModel(), c);
  s += FormatTextWith(CStr(22847u), FormatValueAndLabel(injections.GetFmt(), injections.GetValue()));
  return s;
}

// ---------------------------------------------------------------- vapor

CVaporCalStep::CVaporCalStep(CCoordSubset* owner, uint32_t variant) : TTvorStep(owner), variant_(variant) {
  Reset();
}

void CVaporCalStep::Reset() {
  c = SCalibrationCommon();
  loopFlow.Reset();
  vaporGas = GasDescription::Default();
  refluxStart = DRefluxTemp();
  refluxEnd = DRefluxTemp(refluxStart.GetValue() + 5.0);
  flaskStart = DFlaskTemp();
  flaskEnd = DFlaskTemp(flaskStart.GetValue() + 5.0);
  vaporSteps = UVaporSteps();
  recordFlag = 1;
}

void CVaporCalStep::CopyFields(const CVaporCalStep& o) {
  variant_ = o.variant_;
  c = o.c;
  loopFlow = o.loopFlow;
  vaporGas = o.vaporGas;
  refluxStart = o.refluxStart;
  refluxEnd = o.refluxEnd;
  flaskStart = o.flaskStart;
  flaskEnd = o.flaskEnd;
  vaporSteps = o.vaporSteps;
  recordFlag = o.recordFlag;
}

bool CVaporCalStep::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  ReadCommonHead(is, c);
  if (is.good() && !loopFlow.Load(is)) return false;
  if (v >= 2) ReadGas(is, vaporGas);
  else vaporGas = GasDescription::Default();
  ReadQ(is, refluxStart);
  ReadQ(is, refluxEnd);
  ReadQ(is, flaskStart);
  ReadQ(is, flaskEnd);
  ReadQ(is, vaporSteps);
  ReadCommonTail(is, c);
  recordFlag = 0;
  if (v >= 3) ReadV(is, recordFlag);
  return is.good();
}

bool CVaporCalStep::Write(std::ostream& os) {
  WriteCommonHead(os, c);
  if (os.good() && !loopFlow.Save(os)) return false;
  WriteGas(os, vaporGas);
  WriteQ(os, refluxStart);
  WriteQ(os, refluxEnd);
  WriteQ(os, flaskStart);
  WriteQ(os, flaskEnd);
  WriteQ(os, vaporSteps);
  WriteCommonTail(os, c);
  WriteV(os, recordFlag);
  return os.good();
}

bool CVaporCalStep::IsOutsideModelLimits() const {
  if (GetModel() == kNovk || GetModel() == kRuvk) return true;
  return loopFlow.flow100.GetValue() > loopFlow.flow100.GetFmt().maximum;
}

void CVaporCalStep::PushSettings(CTvorTask& t) const {
  t.SetZoneTemps(c.zoneTemp, c.tcdZoneTemp);
  t.SetVaporValve(1);
  t.SetBlendValve(variant_ ? (GetModel() == kRuvk ? 3 : 1) : 0);
  t.SetLoopValve(0);
  t.SetAnalysisValve(0);
  t.SetTrapValve(0);
  t.SetPrimaryGas(c.primaryGas);
  t.SetPrimaryFlow(c.primaryFlow);
  t.SetPrimaryFlow2(c.primaryFlow);
  t.SetPrimaryFlow3(c.primaryFlow);
  t.SetSeparateFlow(false, c.primaryFlow);
  t.SetLoopGas(c.loopGas);
  t.SetLoopFlow(loopFlow);
  t.SetVaporGas(vaporGas);
  t.SetReflux(refluxEnd, flaskEnd, false);
  PushCommonFilament(t, c);
  t.SetRecordFlag(recordFlag != 0);
}

CStr CVaporCalStep::GetParameterText() const {
  CStr s = CalibrationHead(c, GetNameId(), 22839);
  s += FormatGasLine(22841, c.loopGas, loopFlow.ForModel(GetModel()));
  s += FormatTextWith(CStr(22875u), vaporGas.GetMnemonic());
  s += FormatTextWith(CStr(22845u), refluxStart.GetTextWithUnit(), refluxEnd.GetTextWithUnit(),
                      flaskStart.GetTextWithUnit(), flaskEnd.GetTextWithUnit(), vaporSteps.Format());
  s += CalibrationTail(GetModel(), c);
  s += FormatFlagLine(recordFlag != 0);
  return s;
}

// ---------------------------------------------------------------- zero MFC

bool CZeroMFCStep::Read(std::istream& is) {
  for (uint16_t& f : flags) ReadV(is, f);
  return is.good();
}

bool CZeroMFCStep::Write(std::ostream& os) {
  for (uint16_t f : flags) WriteV(os, f);
  return os.good();
}

bool CZeroMFCStep::IsOutsideModelLimits() const {
  bool available = false, unavailable = false;
  for (int i = 0; i < 6; ++i) {
    if (!flags[static_cast<size_t>(i)]) continue;
    (IsControllerAvailable(GetModel(), i) ? available : unavailable) = true;
  }
  return !(available && !unavailable);
}

bool CZeroMFCStep::CopyParametersTo(CChemLibTaskBase& other, bool) const {
  if (&other == this || !dynamic_cast<CZeroMFCStep*>(&other)) return false;
  other.AssignFrom(*this);
  return true;
}

CStr CZeroMFCStep::GetParameterText() const {
  static const unsigned kNames[6] = {21005, 22868, 22869, 21006, 21008, 21007};
  CStr names;
  for (int i = 0; i < 6; ++i) {
    if (!IsControllerSelected(i) || !IsControllerAvailable(GetModel(), i)) continue;
    if (!names.IsEmpty()) names += u", ";
    names += CStr(i == 0 && GetModel() == kRuvk ? 22867u : kNames[i]);
  }
  CStr s = FormatStepHeader(name, GetNameId());
  s += FormatTextWith(CStr(IDS_TEXT), names);
  return s;
}

// ---------------------------------------------------------------- configurators

namespace {

// The primary gas on all three lines; the separate line as the second; the
// auxiliary line unused.
void CalibrationLines(const SCalibrationCommon& c, CTaskConfig::ILine* first, CTaskConfig::ILine* second,
                      CTaskConfig::ILine* third) {
  for (CTaskConfig::ILine* line : {first, second, third})
    if (line) line->Set(c.primaryGas.GetMnemonic(), c.primaryFlow.GetValue(), true);
}

}  // namespace

class CGasCalStepConfig : public CTaskConfig::CCalibrationConfigurator {
 public:
  explicit CGasCalStepConfig(const CGasCalStep* step) : step_(step) {}
  void GetPrimaryLines(CTaskConfig::ILine& a, CTaskConfig::ILine& b, CTaskConfig::ILine& c) const override {
    CalibrationLines(step_->c, &a, &b, &c);
  }
  void GetSeparateLine(CTaskConfig::ILine& line, bool& separate) const override {
    CalibrationLines(step_->c, nullptr, &line, nullptr);
    separate = false;
  }
  // The loop line carries the active part of the mixture.
  void GetLoopLine(CTaskConfig::ILine& line) const override {
    line.Set(step_->c.loopGas.GetMnemonic(), step_->c.primaryFlow.GetValue() * step_->target.GetValue() / 100.0,
             true);
  }
  void GetAuxiliaryLine(CTaskConfig::ILine& line) const override {
    line.Set(GasDescription::Default().GetMnemonic(), 0.0, false);
  }
  void GetFlag(bool& out) const override { out = true; }
  bool HasInstrumentSettings() const override { return true; }

 private:
  const CGasCalStep* step_;
};

// The loop and vapour calibrations: the loop gas at the loop flow of the
// model's range.
template <class Step>
class TLoopGasCalConfig : public CTaskConfig::CCalibrationConfigurator {
 public:
  explicit TLoopGasCalConfig(const Step* step) : step_(step) {}
  void GetPrimaryLines(CTaskConfig::ILine& a, CTaskConfig::ILine& b, CTaskConfig::ILine& c) const override {
    CalibrationLines(step_->c, &a, &b, &c);
  }
  void GetSeparateLine(CTaskConfig::ILine& line, bool& separate) const override {
    CalibrationLines(step_->c, nullptr, &line, nullptr);
    separate = false;
  }
  void GetLoopLine(CTaskConfig::ILine& line) const override {
    line.Set(step_->c.loopGas.GetMnemonic(), step_->loopFlow.ForModel(step_->GetModel()).GetValue(), true);
  }
  void GetAuxiliaryLine(CTaskConfig::ILine& line) const override {
    line.Set(GasDescription::Default().GetMnemonic(), 0.0, false);
  }
  void GetFlag(bool& out) const override { out = true; }
  bool HasInstrumentSettings() const override { return true; }

 protected:
  const Step* step_;
};

class CLoopCalStepConfig : public TLoopGasCalConfig<CLoopCalStep> {
 public:
  using TLoopGasCalConfig::TLoopGasCalConfig;
};

class CVaporCalStepConfig : public TLoopGasCalConfig<CVaporCalStep> {
 public:
  using TLoopGasCalConfig::TLoopGasCalConfig;
  CStr GetVaporGasName() const override { return step_->vaporGas.GetMnemonic(); }
};

// Zeroing the controllers sets nothing on the lines.
class CZeroMFCStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CZeroMFCStepConfig(const CZeroMFCStep* step) : step_(step) {}
  const CZeroMFCStep* GetStep() const { return step_; }

 private:
  const CZeroMFCStep* step_;
};

std::unique_ptr<CTaskConfig::CConfigurator> CGasCalStep::CreateConfigurator() const {
  return std::make_unique<CGasCalStepConfig>(this);
}
std::unique_ptr<CTaskConfig::CConfigurator> CLoopCalStep::CreateConfigurator() const {
  return std::make_unique<CLoopCalStepConfig>(this);
}
std::unique_ptr<CTaskConfig::CConfigurator> CVaporCalStep::CreateConfigurator() const {
  return std::make_unique<CVaporCalStepConfig>(this);
}
std::unique_ptr<CTaskConfig::CConfigurator> CZeroMFCStep::CreateConfigurator() const {
  return std::make_unique<CZeroMFCStepConfig>(this);
}

}  // namespace NFlowTvor
