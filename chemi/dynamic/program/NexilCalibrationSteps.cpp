#include "chemi/dynamic/program/NexilCalibrationSteps.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/LegacyChemRecords.h"
#include "core/FormatText.h"
#include "documents/DocumentShell.h"

namespace NFlowNexil {

namespace {

bool ReadGas(std::istream& is, GasDescription& g) { return is.good() && g.Read(is); }
bool WriteGas(std::ostream& os, const GasDescription& g) { return os.good() && const_cast<GasDescription&>(g).Write(os); }
bool ReadLegacyGas(std::istream& is, GasDescription& g) {
  CNexilxxGasDescription legacy;
  if (!is.good() || !legacy.Read(is)) return false;
  legacy.ToGasDescription(g);
  return true;
}

class CCalibrationConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CCalibrationConfig(const CNexilCalibration* c) : c_(c), flow_(c->GetFlow().CreateConfigurator()) {}
  CStr& GetFirstGas(CStr& out) const override { return flow_->GetFirstGas(out); }
  CStr& GetSecondGas(CStr& out) const override { return out = c_->firstGas.GetMnemonic(); }
  CStr& GetThirdGas(CStr& out) const override { return out = c_->secondGas.GetMnemonic(); }

 protected:
  const CNexilCalibration* c_;
  std::unique_ptr<CTaskConfig::CConfigurator> flow_;
};

// The gas-level and loop calibrations answer as every calibration does.
class CGasLevelCalConfig : public CCalibrationConfig {
 public:
  using CCalibrationConfig::CCalibrationConfig;
};

class CLoopCalConfig : public CCalibrationConfig {
 public:
  using CCalibrationConfig::CCalibrationConfig;
};

class CVaporCalConfig : public CCalibrationConfig {
 public:
  explicit CVaporCalConfig(const CVaporCal* v) : CCalibrationConfig(v), v_(v) {}
  double& GetFirstVapor(double& out) const override { return out = v_->secondFlask.GetValue(); }
  double& GetSecondVapor(double& out) const override { return out = v_->zones.zones[5].GetValue(); }

 private:
  const CVaporCal* v_;
};

}  // namespace

// ---------------------------------------------------------------- shared

void CNexilCalibration::ResetCalibration() {
  firstGas = secondGas = GasDescription::Default();
  firstRate = secondRate = UFlowRate();
  experimentType = type_;
}

bool CNexilCalibration::ReadOlderNameAndGases(std::istream& is) {
  name.ReadAnsi(is, 51);
  return ReadLegacyGas(is, firstGas) && ReadLegacyGas(is, secondGas);
}

std::unique_ptr<CTaskConfig::CConfigurator> CNexilCalibration::CreateConfigurator() const {
  return std::make_unique<CCalibrationConfig>(this);
}

// ---------------------------------------------------------------- gas level

CGasLevelCal::CGasLevelCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source)
    : CNexilCalibration(owner, std::move(source), 6) {
  Reset();
}

void CGasLevelCal::Reset() {
  CNewExperiment::Reset();
  ResetCalibration();
  secondRateFlag = 0;
  experimentFlag1 = experimentFlag2 = 0;
}

bool CGasLevelCal::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 4) {
    name.Read(is);
    ReadV(is, secondRateFlag);
    if (!ReadGas(is, firstGas) || !ReadGas(is, secondGas)) return false;
  } else {
    name.ReadAnsi(is, 51);
    if (v <= 2) {
      uint32_t skipped = 0;
      ReadV(is, skipped);
    }
    ReadV(is, secondRateFlag);
    if (v <= 2) {
      GasDescription dropped;
      if (!ReadLegacyGas(is, dropped) || !ReadLegacyGas(is, dropped)) return false;
      uint16_t percent = 0;
      ReadV(is, percent);
    }
    if (!ReadLegacyGas(is, firstGas) || !ReadLegacyGas(is, secondGas)) return false;
  }
  ReadQ(is, firstRate);
  ReadQ(is, secondRate);
  if (!(is.good() && zones.Load(is) && flow.Load(is) && output.Load(is))) return false;
  if (v >= 2) {
    ReadV(is, experimentFlag1);
    ReadV(is, experimentFlag2);
  }
  experimentType = type_;
  return is.good();
}

bool CGasLevelCal::Write(std::ostream& os) {
  if (os.good()) name.Write(os);
  WriteV(os, secondRateFlag);
  if (!WriteGas(os, firstGas) || !WriteGas(os, secondGas)) return false;
  WriteQ(os, firstRate);
  WriteQ(os, secondRate);
  if (!(os.good() && zones.Save(os) && flow.Save(os) && output.Save(os))) return false;
  WriteV(os, experimentFlag1);
  WriteV(os, experimentFlag2);
  return os.good();
}

std::unique_ptr<CChemLibTaskBase> CGasLevelCal::CreateNew(CCoordSubset* owner) const {
  auto s = std::make_unique<CGasLevelCal>(owner, GetMetalTableSource());
  s->AssignFrom(*this);
  return s;
}

CChemLibTaskBase& CGasLevelCal::AssignFrom(const CChemLibTaskBase& o) {
  if (&o == this) return *this;
  CNewExperiment::AssignFrom(o);
  if (auto* c = dynamic_cast<const CGasLevelCal*>(&o)) {
    firstGas = c->firstGas;
    secondGas = c->secondGas;
    firstRate = c->firstRate;
    secondRate = c->secondRate;
    secondRateFlag = c->secondRateFlag;
  }
  experimentType = type_;
  return *this;
}

CStr CGasLevelCal::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), name, FormatTextWith(CStr(IDS_GASES), firstGas.GetName(), secondGas.GetName()),
                        firstRate.Format(), CStr(secondRateFlag ? 21000u : 21001u));
}

// ---------------------------------------------------------------- loop

CLoopCal::CLoopCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source)
    : CNexilCalibration(owner, std::move(source), 8) {
  Reset();
}

void CLoopCal::Reset() {
  CNewExperiment::Reset();
  ResetCalibration();
  holdTime = DHoldTime();
  injectionVolume = DPhysicalInjectionVol();
  experimentFlag1 = experimentFlag2 = 1;
}

bool CLoopCal::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 4) {
    name.Read(is);
    if (!ReadGas(is, firstGas) || !ReadGas(is, secondGas)) return false;
  } else if (!ReadOlderNameAndGases(is)) {
    return false;
  }
  ReadQ(is, firstRate);
  if (!(is.good() && zones.Load(is) && flow.Load(is) && output.Load(is))) return false;
  injectionVolume = DPhysicalInjectionVol();
  if (v == 1) {
    secondRate = UFlowRate(10);
    holdTime = DHoldTime(0);
    experimentFlag1 = 1;
    experimentFlag2 = 0;
  } else {
    ReadQ(is, secondRate);
    ReadQ(is, holdTime);
    ReadV(is, experimentFlag1);
    ReadV(is, experimentFlag2);
    if (v >= 3) ReadQ(is, injectionVolume);
  }
  experimentType = type_;
  return is.good();
}

bool CLoopCal::Write(std::ostream& os) {
  if (os.good()) name.Write(os);
  if (!WriteGas(os, firstGas) || !WriteGas(os, secondGas)) return false;
  WriteQ(os, firstRate);
  if (!(os.good() && zones.Save(os) && flow.Save(os) && output.Save(os))) return false;
  WriteQ(os, secondRate);
  WriteQ(os, holdTime);
  WriteV(os, experimentFlag1);
  WriteV(os, experimentFlag2);
  WriteQ(os, injectionVolume);
  return os.good();
}

std::unique_ptr<CChemLibTaskBase> CLoopCal::CreateNew(CCoordSubset* owner) const {
  auto s = std::make_unique<CLoopCal>(owner, GetMetalTableSource());
  s->AssignFrom(*this);
  return s;
}

CChemLibTaskBase& CLoopCal::AssignFrom(const CChemLibTaskBase& o) {
  if (&o == this) return *this;
  CNewExperiment::AssignFrom(o);
  if (auto* c = dynamic_cast<const CLoopCal*>(&o)) {
    firstGas = c->firstGas;
    secondGas = c->secondGas;
    firstRate = c->firstRate;
    secondRate = c->secondRate;
    holdTime = c->holdTime;
    injectionVolume = c->injectionVolume;
  }
  experimentType = type_;
  return *this;
}

CStr CLoopCal::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), name, firstGas.GetName(), secondGas.GetName(), firstRate.FormatWithUnit(),
                        secondRate.FormatWithUnit());
}

// ---------------------------------------------------------------- vapor

CVaporCal::CVaporCal(CCoordSubset* owner, std::weak_ptr<MetalTable> source)
    : CNexilCalibration(owner, std::move(source), 7) {
  Reset();
}

void CVaporCal::Reset() {
  CNewExperiment::Reset();
  ResetCalibration();
  firstGenerator = UVaporGenTemp();
  secondGenerator = UVaporGenTemp(static_cast<unsigned short>(firstGenerator.GetValue() + 5));
  firstFlask = UFlaskTemp();
  secondFlask = UFlaskTemp(static_cast<unsigned short>(firstFlask.GetValue() + 5));
  vaporSteps = UVaporSteps();
  // The lab sets how long the instrument waits on the vapour in its
  // settings; the step only carries it.
  vaporWait = ReadProfileInt(CStr(u"private"), CStr(u"VaporWait"), kDefaultVaporWait);
  experimentFlag1 = 1;
  experimentFlag2 = 0;
}

bool CVaporCal::Read(std::istream& is) {
  if (GetStoredVersion() >= 2) {
    name.Read(is);
    if (!ReadGas(is, firstGas) || !ReadGas(is, secondGas)) return false;
  } else if (!ReadOlderNameAndGases(is)) {
    return false;
  }
  ReadQ(is, firstRate);
  ReadQ(is, secondRate);
  if (!(is.good() && zones.Load(is) && output.Load(is))) return false;
  ReadQ(is, firstGenerator);
  ReadQ(is, secondGenerator);
  ReadQ(is, firstFlask);
  ReadQ(is, secondFlask);
  ReadQ(is, vaporSteps);
  ReadV(is, experimentFlag1);
  ReadV(is, experimentFlag2);
  experimentType = type_;
  return is.good();
}

bool CVaporCal::Write(std::ostream& os) {
  if (os.good()) name.Write(os);
  if (!WriteGas(os, firstGas) || !WriteGas(os, secondGas)) return false;
  WriteQ(os, firstRate);
  WriteQ(os, secondRate);
  if (!(os.good() && zones.Save(os) && output.Save(os))) return false;
  for (uint16_t w : {firstGenerator.GetValue(), secondGenerator.GetValue(), firstFlask.GetValue(),
                     secondFlask.GetValue(), vaporSteps.GetValue(), experimentFlag1, experimentFlag2})
    WriteV(os, w);
  return os.good();
}

std::unique_ptr<CChemLibTaskBase> CVaporCal::CreateNew(CCoordSubset* owner) const {
  auto s = std::make_unique<CVaporCal>(owner, GetMetalTableSource());
  s->AssignFrom(*this);
  return s;
}

CChemLibTaskBase& CVaporCal::AssignFrom(const CChemLibTaskBase& o) {
  if (&o == this) return *this;
  CNewExperiment::AssignFrom(o);
  if (auto* c = dynamic_cast<const CVaporCal*>(&o)) {
    firstGas = c->firstGas;
    secondGas = c->secondGas;
    firstRate = c->firstRate;
    secondRate = c->secondRate;
    firstGenerator = c->firstGenerator;
    secondGenerator = c->secondGenerator;
    firstFlask = c->firstFlask;
    secondFlask = c->secondFlask;
    vaporSteps = c->vaporSteps;
    vaporWait = c->vaporWait;
  }
  experimentType = type_;
  return *this;
}

CStr CVaporCal::GetParameterText() const {
  return FormatTextWith(CStr(IDS_TEXT), name, FormatTextWith(CStr(IDS_GASES), firstGas.GetName(), secondGas.GetName()),
                        firstRate.FormatWithUnit(), secondRate.FormatWithUnit());
}

std::unique_ptr<CTaskConfig::CConfigurator> CGasLevelCal::CreateConfigurator() const {
  return std::make_unique<CGasLevelCalConfig>(this);
}

std::unique_ptr<CTaskConfig::CConfigurator> CLoopCal::CreateConfigurator() const {
  return std::make_unique<CLoopCalConfig>(this);
}

std::unique_ptr<CTaskConfig::CConfigurator> CVaporCal::CreateConfigurator() const {
  return std::make_unique<CVaporCalConfig>(this);
}

}  // namespace NFlowNexil
