#include "chemi/dynamic/program/TvorExperimentStep.h"

#include "core/FormatText.h"

namespace NFlowTvor {

CExperimentStep::CExperimentStep(CCoordSubset* owner, std::weak_ptr<MetalTable> defaultMetals)
    : TTvorStep(owner), defaultMetals_(std::move(defaultMetals)) {
  Reset();
}

void CExperimentStep::Reset() {
  name = CStr();
  type = 0;
  vaporFlag = 0;
  vaporGas = GasDescription::Default();
  bathTemperature = DBathTemperature();
  if (std::shared_ptr<MetalTable> d = defaultMetals_.lock()) metals = *d;
  else metals.Reset();
}

void CExperimentStep::CopyFields(const CExperimentStep& o) {
  name = o.name;
  type = o.type;
  vaporFlag = o.vaporFlag;
  vaporGas = o.vaporGas;
  bathTemperature = o.bathTemperature;
}

bool CExperimentStep::Read(std::istream& is) {
  name.Read(is);
  ReadV(is, type);
  if (GetStoredVersion() >= 2) {
    ReadV(is, vaporFlag);
    ReadGas(is, vaporGas);
  } else {
    vaporFlag = 0;
    vaporGas = GasDescription::Default();
  }
  ReadQ(is, bathTemperature);
  if (is.good() && !metals.Load(is)) return false;
  return is.good();
}

bool CExperimentStep::Write(std::ostream& os) {
  name.Write(os);
  WriteV(os, type);
  WriteV(os, vaporFlag);
  WriteGas(os, vaporGas);
  WriteQ(os, bathTemperature);
  if (os.good() && !metals.Save(os)) return false;
  return os.good();
}

int CExperimentStep::GetExperimentType() const {
  switch (type) {
    case 0: return 0;
    case 1: return 4;
    case 3: return 3;
    default: return 5;
  }
}

bool CExperimentStep::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (&other == this) return false;
  if (auto* e = dynamic_cast<CExperimentStep*>(&other)) {
    e->AssignFrom(*this);
    e->metals = metals;
    return true;
  }
  return CTvorTask::CopyParametersTo(other, sameTypeOnly);
}

void CExperimentStep::PushSettings(CTvorTask& t) const {
  t.SetExperimentType(static_cast<uint16_t>(GetExperimentType()));
  t.SetVaporGas(vaporGas);
}

CReportDataItemBase* CExperimentStep::AddReportItems(CReportPageData* page, bool titles, int number,
                                                     CReportDataItemBase* last) const {
  return type == 1 ? AddStoichiometryTable(metals, number, page, last, titles) : last;
}

bool CExperimentStep::IsOutsideModelLimits() const {
  if (GetModel() == kRuvk) return type == 3;
  if (GetModel() == kTvor) return false;
  return vaporFlag != 0;
}

CStr CExperimentStep::GetParameterText() const {
  CStr s = FormatStepHeader(name, GetNameId());
  s += CStr(IDS_TYPE_FIRST + type);
  s += LineFeed();
  if (vaporFlag && type != 3 && GetModel() == kTvor) s += FormatTextWith(CStr(IDS_VAPOR), vaporGas.GetMnemonic());
  if (type == 3) s += FormatTextWith(CStr(IDS_BATH), bathTemperature.GetTextWithUnit());
  return s;
}

class CExperimentStepConfig : public CTaskConfig::CConfigurator {
 public:
  explicit CExperimentStepConfig(const CExperimentStep* step) : step_(step) {}
  CStr GetVaporGasName() const override { return step_->vaporFlag ? step_->vaporGas.GetMnemonic() : CStr(); }
  void GetWord(uint16_t& out) const override { out = static_cast<uint16_t>(step_->GetExperimentType()); }

 private:
  const CExperimentStep* step_;
};

std::unique_ptr<CTaskConfig::CConfigurator> CExperimentStep::CreateConfigurator() const {
  return std::make_unique<CExperimentStepConfig>(this);
}

}  // namespace NFlowTvor
