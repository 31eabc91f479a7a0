#include "chemi/dynamic/program/NexilSteps.h"

#include <algorithm>
#include <typeinfo>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/LegacyChemRecords.h"
#include "core/FormatText.h"

namespace NFlowNexil {

namespace {

template <class T>
void Skip(std::istream& is) {
  T t{};
  ReadV(is, t);
}

void ReadGas(std::istream& is, GasDescription& gas) {
  if (is.good() && !gas.Read(is)) is.setstate(std::ios::failbit);
}
void WriteGas(std::ostream& os, const GasDescription& gas) {
  if (os.good() && !const_cast<GasDescription&>(gas).Write(os)) os.setstate(std::ios::failbit);
}
void ReadLegacyGas(std::istream& is, GasDescription& gas) {
  if (!is.good()) return;
  CNexilxxGasDescription legacy;
  if (!legacy.Read(is)) {
    is.setstate(std::ios::failbit);
    return;
  }
  legacy.ToGasDescription(gas);
}

CStr Join4(const CStr& a, const CStr& b, const CStr& c, const CStr& d) {
  CStr s = a;
  for (const CStr* p : {&b, &c, &d}) {
    s += u" ";
    s += *p;
  }
  return s;
}

class CFlowConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CFlowConfig(const CFlow* f) : f_(f) {}
  CStr& GetFirstGas(CStr& out) const override { return out = f_->firstGas.GetMnemonic(); }
  CStr& GetSecondGas(CStr& out) const override { return out = f_->thirdGas.GetMnemonic(); }
  CStr& GetThirdGas(CStr& out) const override { return out = f_->secondGas.GetMnemonic(); }
  bool& GetVapor(bool& out) const override { return out = f_->vapor == kVaporPath; }

 private:
  const CFlow* f_;
};

class CChangePressureStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CChangePressureStepConfig(const CChangePressureStep* s) : s_(s) {}
  double& GetPressure(double& out) const override { return out = s_->pressure.GetValue(); }

 private:
  const CChangePressureStep* s_;
};

class CValveConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CValveConfig(const CValve* v) : v_(v) {}
  bool& GetVapor(bool& out) const override { return out = v_->vapor == kVaporPath; }

 private:
  const CValve* v_;
};

}  // namespace

bool IsExperimentOpenerCode(uint16_t code) {
  return code == kCodeNewExperiment || code == kCodeGasLevelCal || code == kCodeLoopCal || code == kCodeVaporCal;
}

bool IsValidInExperiment(const CChemLibTaskList& list, int index) {
  if (list.GetCount() == 1 || index == 0) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (IsExperimentOpenerCode(code)) return code == kCodeNewExperiment;
  }
  return false;
}

bool CNexilTask::CopyParametersTo(CChemLibTaskBase& other, bool) const {
  if (&other == this) return false;
  if (other.GetTypeCode() == GetTypeCode() && typeid(other) == typeid(*this)) {
    other.AssignFrom(*this);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- pressure change

void CChangePressureStep::Reset() {
  pressureType = 0;
  valvePosition = 1;
  pressure = DMFCPressureFlowing();
}

bool CChangePressureStep::Read(std::istream& is) {
  if (GetStoredVersion() == 1) {
    // One mode word: 2 sets no pressure; otherwise a pressure with the valve
    // in its second position unless the mode is 0.
    uint16_t mode = 0;
    ReadV(is, mode);
    pressureType = mode == 2 ? 0 : 1;
    valvePosition = mode == 2 ? 1 : (mode != 0 ? 1 : 0);
  } else {
    ReadV(is, pressureType);
    ReadV(is, valvePosition);
  }
  ReadQ(is, pressure);
  return is.good();
}

bool CChangePressureStep::Write(std::ostream& os) {
  WriteV(os, pressureType);
  WriteV(os, valvePosition);
  WriteQ(os, pressure);
  return os.good();
}

CStr CChangePressureStep::GetParameterText() const {
  const unsigned modeId = pressureType == 0 ? 22356u : (valvePosition == 0 ? 22354u : 22355u);
  const CStr mode = FormatTextWith(CStr(22359u), CStr(modeId));
  if (pressureType == 0) return mode + CStr(u".");
  return FormatTextWith(CStr(22353u), mode, FormatTextWith(CStr(22360u), pressure.GetTextWithUnit()));
}

std::unique_ptr<CTaskConfig::CConfigurator> CChangePressureStep::CreateConfigurator() const {
  return std::make_unique<CChangePressureStepConfig>(this);
}

// ---------------------------------------------------------------- flow

CFlow::CFlow(CCoordSubset* owner) : TNexilStep(owner), pressureChange(owner) {
  pressureVariant = IsOptionOn(kOptionPressureChange);
  Reset();
}

void CFlow::Reset() {
  reserved = 0;
  thirdSecondRateFlag = 0;
  coldTrap = 1;
  analysis = 0;
  inject = 0;
  vapor = 1;
  blend = 0;
  firstGas = secondGas = thirdGas = GasDescription::Default();
  firstRate = secondRate = thirdRate = thirdSecondRate = UFlowRate();
  firstPercent = secondPercent = UGasPercent();
  percentFlag = 0;
  pressureChange.Reset();
}

void CFlow::CopyFields(const CFlow& o) {
  reserved = o.reserved;
  thirdSecondRateFlag = o.thirdSecondRateFlag;
  coldTrap = o.coldTrap;
  analysis = o.analysis;
  inject = o.inject;
  vapor = o.vapor;
  blend = o.blend;
  firstGas = o.firstGas;
  secondGas = o.secondGas;
  thirdGas = o.thirdGas;
  firstRate = o.firstRate;
  secondRate = o.secondRate;
  thirdRate = o.thirdRate;
  thirdSecondRate = o.thirdSecondRate;
  firstPercent = o.firstPercent;
  secondPercent = o.secondPercent;
  percentFlag = o.percentFlag;
  pressureChange.AssignFrom(o.pressureChange);
}

bool CFlow::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  ReadV(is, reserved);
  ReadV(is, thirdSecondRateFlag);
  ReadV(is, coldTrap);
  ReadV(is, analysis);
  ReadV(is, inject);
  ReadV(is, vapor);
  blend = 0;
  if (v >= 8) ReadV(is, blend);
  if (v >= 9) {
    ReadGas(is, firstGas);
    ReadGas(is, secondGas);
    ReadGas(is, thirdGas);
  } else {
    if (v == 1) {
      GasDescription dropped;
      ReadGas(is, dropped);
      ReadGas(is, dropped);
    }
    ReadLegacyGas(is, firstGas);
    ReadLegacyGas(is, secondGas);
    ReadLegacyGas(is, thirdGas);
    if (v == 1) Skip<uint16_t>(is);
  }
  ReadQ(is, firstRate);
  ReadQ(is, secondRate);
  ReadQ(is, thirdRate);
  ReadQ(is, thirdSecondRate);
  if (v >= 2) {
    ReadQ(is, firstPercent);
    ReadQ(is, secondPercent);
    ReadV(is, percentFlag);
  } else {
    firstPercent = secondPercent = UGasPercent();
    percentFlag = 0;
  }
  if (v >= 3 && v <= 9) Skip<double>(is);  // an active-gas concentration, no longer held
  if (v >= 7) {
    if (is.good() && !pressureChange.Load(is)) return false;
  } else {
    if (v == 4 || v == 6) Skip<uint16_t>(is);
    pressureChange.Reset();
  }
  return is.good();
}

bool CFlow::Write(std::ostream& os) {
  for (uint16_t w : {reserved, thirdSecondRateFlag, coldTrap, analysis, inject, vapor, blend}) WriteV(os, w);
  WriteGas(os, firstGas);
  WriteGas(os, secondGas);
  WriteGas(os, thirdGas);
  WriteQ(os, firstRate);
  WriteQ(os, secondRate);
  WriteQ(os, thirdRate);
  WriteQ(os, thirdSecondRate);
  WriteQ(os, firstPercent);
  WriteQ(os, secondPercent);
  WriteV(os, percentFlag);
  if (os.good() && !pressureChange.Save(os)) return false;
  return os.good();
}

bool CFlow::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (auto* valve = dynamic_cast<CValve*>(&other); valve && other.GetTypeCode() == kCodeValve) {
    valve->coldTrap = coldTrap;
    valve->analysis = analysis;
    valve->inject = inject;
    valve->vapor = vapor;
    return true;
  }
  return CNexilTask::CopyParametersTo(other, sameTypeOnly);
}

CStr CFlow::GetGasText() const {
  return FormatTextWith(CStr(pressureVariant ? IDS_GASES_PRESSURE : IDS_GASES), firstGas.GetName(),
                        thirdGas.GetName(), secondGas.GetName());
}

CStr CFlow::GetValveText() const {
  CStr fourth;
  if (pressureVariant) fourth = CStr(pressureChange.valvePosition == 0 ? 22301u : 22302u);
  else fourth = CStr(vapor != 0 ? 22300u : 22305u);
  return Join4(CStr(coldTrap == 1 ? 22299u : 22300u), CStr(analysis == 0 ? 22301u : 22302u),
               CStr(inject == 1 ? 22303u : 22304u), fourth);
}

CStr CFlow::GetParameterText() const {
  CStr s = FormatTextWith(CStr(IDS_TEXT), GetGasText(), GetValveText());
  if (pressureVariant) {
    s += u"\n";
    s += pressureChange.GetParameterText();
  }
  return s;
}

std::unique_ptr<CTaskConfig::CConfigurator> CFlow::CreateConfigurator() const {
  return std::make_unique<CFlowConfig>(this);
}

// ---------------------------------------------------------------- output

bool COutput::Read(std::istream& is) {
  for (uint16_t& o : outputs) ReadV(is, o);
  return is.good();
}

bool COutput::Write(std::ostream& os) {
  for (uint16_t o : outputs) WriteV(os, o);
  return os.good();
}

CStr COutput::GetParameterText() const {
  auto t = [this](int n) { return CStr(outputs[static_cast<size_t>(n - 1)] ? IDS_SET : IDS_CLEAR); };
  return FormatTextWith(CStr(IDS_TEXT), t(1), t(3), t(2), t(4), t(5), t(7), t(6), t(8));
}

// ---------------------------------------------------------------- valve

void CValve::Reset() {
  coldTrap = 1;
  analysis = 0;
  inject = 0;
  vapor = 1;
}

bool CValve::Read(std::istream& is) {
  ReadV(is, coldTrap);
  ReadV(is, analysis);
  ReadV(is, inject);
  ReadV(is, vapor);
  const uint8_t v = GetStoredVersion();
  if (v == 3 || (v == 1 && IsOptionOn(kOptionPressureChange))) Skip<uint16_t>(is);
  return is.good();
}

bool CValve::Write(std::ostream& os) {
  for (uint16_t w : {coldTrap, analysis, inject, vapor}) WriteV(os, w);
  return os.good();
}

bool CValve::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (&other == this) return false;
  if (other.GetTypeCode() == kCodeValve && typeid(other) == typeid(*this)) {
    other.AssignFrom(*this);
    return true;
  }
  if (sameTypeOnly) return false;
  if (auto* flow = dynamic_cast<CFlow*>(&other); flow && other.GetTypeCode() == kCodeFlow) {
    flow->coldTrap = coldTrap;
    flow->analysis = analysis;
    flow->inject = inject;
    flow->vapor = vapor;
    return true;
  }
  return false;
}

CStr CValve::GetParameterText() const {
  const CStr fourth = IsOptionOn(kOptionPressureChange) ? CStr() : CStr(vapor != 0 ? 22334u : 22339u);
  return FormatTextWith(CStr(IDS_TEXT), Join4(CStr(coldTrap == 1 ? 22333u : 22334u),
                                              CStr(analysis == 0 ? 22335u : 22336u),
                                              CStr(inject == 1 ? 22337u : 22338u), fourth));
}

std::unique_ptr<CTaskConfig::CConfigurator> CValve::CreateConfigurator() const {
  return std::make_unique<CValveConfig>(this);
}

// ---------------------------------------------------------------- DDE command

bool CDDECommand::Read(std::istream& is) {
  std::string bytes(kBodySize, '\0');
  is.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!is.good()) return false;
  body_ = std::move(bytes);
  return true;
}

bool CDDECommand::Write(std::ostream& os) {
  os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
  return os.good();
}

}  // namespace NFlowNexil
