#include "chemi/dynamic/program/NexilSequenceSteps.h"

#include <algorithm>

#include "chemi/dynamic/LegacyChemRecords.h"
#include "core/FormatText.h"
#include "documents/CoordSubset.h"

namespace NFlowNexil {

namespace {

enum : unsigned { IDS_ON = 21000, IDS_OFF = 21001, IDS_ON2 = 21002, IDS_OFF2 = 21003 };

bool LoadNested(std::istream& is, CDataContainer& c) { return is.good() && c.Load(is); }
bool SaveNested(std::ostream& os, CDataContainer& c) { return os.good() && c.Save(os); }

CStr OnOff(uint16_t w) { return CStr(w ? IDS_ON : IDS_OFF); }

CBaselineOptions BaselineFor(CCoordSubset* owner) {
  return owner ? MakeDefaultBaselineOptions(*owner) : MakePlainBaselineOptions();
}

// Start markers: after a new experiment or the matching stop marker, never
// after a calibration or inside an open block.
const SMarkerPlacement kMarkerPlacement{kCodeNewExperiment, IsExperimentOpenerCode, nullptr};

class CTempRampConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CTempRampConfig(const CTempRamp* r) : r_(r) {}
  bool& GetFlag(bool& out) const override { return out = r_->rampFlag != 0; }
  double& GetTemperature(double& out) const override { return out = r_->endTemperature.GetValue(); }
  uint16_t& GetWord(uint16_t& out) const override { return out = r_->rampType; }

 private:
  const CTempRamp* r_;
};

class CDoneConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CDoneConfig(const CDone* d) : d_(d), flow_(d->flow.CreateConfigurator()) {}
  CStr& GetFirstGas(CStr& out) const override { return flow_->GetFirstGas(out); }
  CStr& GetSecondGas(CStr& out) const override { return flow_->GetSecondGas(out); }
  CStr& GetThirdGas(CStr& out) const override { return flow_->GetThirdGas(out); }
  bool& GetVapor(bool& out) const override { return flow_->GetVapor(out); }
  bool& GetFlag(bool& out) const override { return out = d_->flagA && d_->flagB; }

 private:
  const CDone* d_;
  std::unique_ptr<CTaskConfig::CConfigurator> flow_;
};

}  // namespace

// ---------------------------------------------------------------- zone temperatures

void CZoneTemps::Reset() {
  zones = {UZoneTemp(100), UZoneTemp(110), UZoneTemp(110), UZoneTemp(110), UZoneTemp(110), UZoneTemp()};
  filament = UFilamentTemp(175);
  vaporGenerator = UVaporGenTemp();
  flask = UFlaskTemp();
}

void CZoneTemps::CopyFields(const CZoneTemps& o) {
  zones = o.zones;
  filament = o.filament;
  vaporGenerator = o.vaporGenerator;
  flask = o.flask;
}

bool CZoneTemps::Read(std::istream& is) {
  ReadQ(is, zones[0]);
  ReadQ(is, filament);
  for (int i = 1; i <= 3; ++i) ReadQ(is, zones[static_cast<size_t>(i)]);
  // Value 6 came with version 2.
  if (GetStoredVersion() >= 2) ReadQ(is, zones[4]);
  else zones[4] = UZoneTemp();
  ReadQ(is, zones[5]);
  ReadQ(is, vaporGenerator);
  ReadQ(is, flask);
  return is.good();
}

bool CZoneTemps::Write(std::ostream& os) {
  WriteQ(os, zones[0]);
  WriteQ(os, filament);
  for (size_t i = 1; i < zones.size(); ++i) WriteQ(os, zones[i]);
  WriteQ(os, vaporGenerator);
  WriteQ(os, flask);
  return os.good();
}

CStr CZoneTemps::GetParameterText() const {
  auto z = [this](size_t i) { return zones[i].FormatWithUnit(); };
  if (IsOptionOn(kOptionPressureChange))
    return FormatTextWith(CStr(IDS_TEXT_PRESSURE), z(0), filament.FormatWithUnit(), z(1), z(2), z(3), z(4));
  return FormatTextWith(CStr(IDS_TEXT), z(0), filament.FormatWithUnit(), z(1), z(2), z(3), z(5),
                        vaporGenerator.FormatWithUnit(), flask.FormatWithUnit());
}

// ---------------------------------------------------------------- temperature ramp

void CTempRamp::Reset() {
  rampType = 1;
  legacyRampWord = 1;
  endTemperature = IRampEndTemp();
  rampRate = DRampRate(10.0);
  holdTime = DHoldTime(0.0);
  rampFlag = 0;
}

void CTempRamp::CopyFields(const CTempRamp& o) {
  rampType = o.rampType;
  legacyRampWord = o.legacyRampWord;
  endTemperature = o.endTemperature;
  rampRate = o.rampRate;
  holdTime = o.holdTime;
  rampFlag = o.rampFlag;
}

bool CTempRamp::Read(std::istream& is) {
  ReadV(is, rampType);
  ReadV(is, legacyRampWord);
  ReadQ(is, endTemperature);
  ReadQ(is, rampRate);
  ReadQ(is, holdTime);
  rampFlag = 0;
  if (GetStoredVersion() >= 3) ReadV(is, rampFlag);
  if (GetStoredVersion() == 1) {
    const short end = endTemperature.GetValue();
    if (rampType == 1) rampType = legacyRampWord != 0 ? 2 : 1;
    else rampType = end >= 10 && end <= 50 ? 3 : 0;
  }
  return is.good();
}

bool CTempRamp::Write(std::ostream& os) {
  WriteV(os, rampType);
  WriteV(os, legacyRampWord);
  WriteQ(os, endTemperature);
  WriteQ(os, rampRate);
  WriteQ(os, holdTime);
  WriteV(os, rampFlag);
  return os.good();
}

CStr CTempRamp::GetParameterText() const {
  const CStr type = rampType <= 3 ? CStr(IDS_TYPE_FIRST + rampType) : CStr();
  if (rampType == 3) return FormatTextWith(CStr(IDS_TEXT_TYPE3), type, OnOff(rampFlag));
  CStr end = endTemperature.Format();
  end += u" ";
  end += endTemperature.GetFmt().units.GetLabel();
  return FormatTextWith(CStr(IDS_TEXT), type, end, rampRate.Format(), holdTime.GetTextWithUnit(), OnOff(rampFlag));
}

std::unique_ptr<CTaskConfig::CConfigurator> CTempRamp::CreateConfigurator() const {
  return std::make_unique<CTempRampConfig>(this);
}

// ---------------------------------------------------------------- wait

CWait::CWait(CCoordSubset* owner) : TNexilStep(owner), baseline(BaselineFor(owner)) {}

void CWait::Reset() {
  baseline.Reset();
  waitType = 2;
  message = CStr();
  firstTime = secondTime = thirdTime = DHoldTime();
  inputNumber = UWaitInputNbr();
}

void CWait::CopyFields(const CWait& o) {
  baseline = o.baseline;
  waitType = o.waitType;
  message = o.message;
  firstTime = o.firstTime;
  secondTime = o.secondTime;
  inputNumber = o.inputNumber;
  thirdTime = o.thirdTime;
}

bool CWait::Read(std::istream& is) {
  ReadV(is, waitType);
  if (GetStoredVersion() >= 3) {
    if (is.good()) message.Read(is);
  } else if (is.good()) {
    message.ReadAnsi(is, 80);
  }
  ReadQ(is, firstTime);
  ReadQ(is, secondTime);
  ReadQ(is, inputNumber);
  ReadQ(is, thirdTime);
  if (!LoadNested(is, baseline)) return false;
  return is.good();
}

bool CWait::Write(std::ostream& os) {
  WriteV(os, waitType);
  if (os.good()) message.Write(os);
  WriteQ(os, firstTime);
  WriteQ(os, secondTime);
  WriteQ(os, inputNumber);
  WriteQ(os, thirdTime);
  if (!SaveNested(os, baseline)) return false;
  return os.good();
}

CStr CWait::GetParameterText() const {
  switch (waitType) {
    case 0: return FormatTextWith(CStr(IDS_KIND_FIRST), firstTime.Format());
    case 1: return FormatTextWith(CStr(IDS_KIND_FIRST + 1), message);
    case 2: return CStr(IDS_KIND_FIRST + 2);
    case 3: return FormatTextWith(CStr(IDS_KIND_FIRST + 3), secondTime.Format());
    case 4: return CStr(IDS_KIND_FIRST + 4);
    case 5: return FormatTextWith(CStr(IDS_KIND_FIRST + 5), inputNumber.Format(), thirdTime.Format());
    case 6: return CStr(IDS_KIND_FIRST + 6);
    default: return CStr();
  }
}

// ---------------------------------------------------------------- dose

CDose::CDose(CCoordSubset* owner) : TNexilStep(owner), baseline(BaselineFor(owner)) {}

void CDose::Reset() {
  injectionType = 0;
  waitType = 0;
  times = {};
  baseline.Reset();
  injectionVolume = DPhysicalInjectionVol();
}

void CDose::CopyFields(const CDose& o) {
  injectionType = o.injectionType;
  waitType = o.waitType;
  times = o.times;
  baseline = o.baseline;
  injectionVolume = o.injectionVolume;
}

bool CDose::Read(std::istream& is) {
  ReadV(is, injectionType);
  ReadV(is, waitType);
  for (DHoldTime& t : times) ReadQ(is, t);
  if (!LoadNested(is, baseline)) return false;
  injectionVolume = DPhysicalInjectionVol();
  if (GetStoredVersion() >= 2) ReadQ(is, injectionVolume);
  return is.good();
}

bool CDose::Write(std::ostream& os) {
  WriteV(os, injectionType);
  WriteV(os, waitType);
  for (const DHoldTime& t : times) WriteQ(os, t);
  if (!SaveNested(os, baseline)) return false;
  WriteQ(os, injectionVolume);
  return os.good();
}

CStr CDose::GetParameterText() const {
  CStr injection;
  switch (injectionType) {
    case 0: injection = CStr(22123u); break;
    case 1:
      injection = FormatTextWith(CStr(22124u), CStr(21763u), injectionVolume.Format(),
                                 injectionVolume.GetFmt().units.GetLabel());
      break;
    case 2: return CStr(22125u);
    default: break;
  }
  CStr wait;
  if (waitType < times.size()) wait = FormatTextWith(CStr(22126u + waitType), times[waitType].Format());
  return FormatTextWith(CStr(IDS_TEXT), injection, wait);
}

// ---------------------------------------------------------------- markers

bool CStartRec::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRepeatStart(list, index, kCodeStartRec, kCodeStopRec, kMarkerPlacement);
}

CStr CStartRec::GetParameterText() const { return FormatTextWith(CStr(IDS_TEXT), interval.Format()); }

bool CStartRpt::Read(std::istream& is) {
  ReadV(is, repeatType);
  ReadQ(is, repeatNumber);
  limits = {};
  if (GetStoredVersion() >= 2)
    for (URepeatMax& l : limits) ReadQ(is, l);
  return is.good();
}

bool CStartRpt::IsValidAtPosition(const CChemLibTaskList& list, int index) const {
  return IsValidRepeatStart(list, index, kCodeStartRpt, kCodeStopRpt, kMarkerPlacement);
}

CStr CStartRpt::GetParameterText() const {
  switch (repeatType) {
    case 0: return FormatTextWith(CStr(IDS_RULE_FIRST), limits[0].Format());
    case 1: return FormatTextWith(CStr(IDS_RULE_FIRST + 1), limits[1].Format());
    case 2: return FormatTextWith(CStr(IDS_RULE_FIRST + 2), repeatNumber.Format());
    case 3: return FormatTextWith(CStr(IDS_RULE_FIRST + 3), limits[2].Format());
    default: return CStr();
  }
}

// ---------------------------------------------------------------- closing step

CDone::CDone(CCoordSubset* owner) : TNexilStep(owner), zones(owner), flow(owner), output(owner) {
  Reset();
  // A new program ends with no gas flowing.
  flow.firstRate = flow.secondRate = flow.thirdRate = flow.thirdSecondRate = UFlowRate(0);
}

void CDone::Reset() {
  zones.Reset();
  flow.Reset();
  output.Reset();
  flagA = 1;
  flagB = flagC = 0;
}

void CDone::CopyFields(const CDone& o) {
  zones.AssignFrom(o.zones);
  flow.AssignFrom(o.flow);
  output.AssignFrom(o.output);
  flagA = o.flagA;
  flagB = o.flagB;
  flagC = o.flagC;
}

bool CDone::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  ReadV(is, flagA);
  ReadV(is, flagC);
  if (v == 1) {
    double dropped = 0;
    ReadV(is, dropped);
  }
  if (v <= 3 && is.good()) {
    CNexilxxGasDescription dropped;
    if (!dropped.Read(is)) return false;
  }
  flagB = 0;
  if (v >= 3) ReadV(is, flagB);
  zones.Reset();
  flow.Reset();
  output.Reset();
  if (v >= 4 && !(LoadNested(is, zones) && LoadNested(is, flow) && LoadNested(is, output))) return false;
  return is.good();
}

bool CDone::Write(std::ostream& os) {
  WriteV(os, flagA);
  WriteV(os, flagC);
  WriteV(os, flagB);
  if (!(SaveNested(os, zones) && SaveNested(os, flow) && SaveNested(os, output))) return false;
  return os.good();
}

CStr CDone::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), OnOff(flagA), OnOff(flagB), CStr(flagC ? IDS_ON2 : IDS_OFF2),
                        flow.GetGasText(), flow.GetValveText());
}

std::unique_ptr<CTaskConfig::CConfigurator> CDone::CreateConfigurator() const {
  return std::make_unique<CDoneConfig>(this);
}

}  // namespace NFlowNexil
