#include "chemi/dynamic/ChemLibCollectedData.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <set>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/RecordList.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "core/FileSpec.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {

bool ReadAmbient(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = TFormattedNumeric<double>(&q.GetFmt(), v);
  return true;
}

}  // namespace

namespace NFlowChem {

bool CWelkarComponent::Read(std::istream& is) {
  name.Read(is);
  return is && zad::ReadLE(is, percentage) && zad::ReadLE(is, massToCharge);
}

bool CWelkarComponent::Write(std::ostream& os) {
  name.Write(os);
  zad::WriteLE(os, percentage);
  zad::WriteLE(os, massToCharge);
  return os.good();
}

bool CWelkarGasInfo::Read(std::istream& is) {
  name.Read(is);
  uint32_t m = 0;
  if (!is || !zad::ReadLE(is, m)) return false;
  // Every component takes at least its version byte.
  if (!NFlowChemRecords::CountFits(is, m, 1)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  components.resize(m);
  for (CWelkarComponent& c : components)
    if (!c.Load(is)) return false;
  return is.good();
}

bool CWelkarGasInfo::Write(std::ostream& os) {
  name.Write(os);
  zad::WriteLE(os, static_cast<uint32_t>(components.size()));
  for (CWelkarComponent& c : components)
    if (!c.Save(os)) return false;
  return os.good();
}

}  // namespace NFlowChem

CChemLibCollectedData::CChemLibCollectedData(CCoordSubset* sample)
    : CollectedDataBase(sample),
      experiments_(std::make_unique<CExperimentList>(true)),
      massSpec_(std::make_unique<CExperimentList>(true)) {
  experiments_->SetOwner(this);
  // Inside a sample the record is held under the sample's file; the sample
  // reads it with its other records.
  if (sample) RegisterKey();
}

CChemLibCollectedData::~CChemLibCollectedData() {
  // The experiments are nested records of this one: they go first.
  groups_.reset();
  selective_.clear();
  massSpec_.reset();
  experiments_.reset();
}

void CChemLibCollectedData::InitNew() {
  CollectedDataBase::Reset();
  ambientTemperature_ = DAmbTemp();
  ambientPressure_ = DAmbPress();
  ambientSaturationPressure_ = DAmbSatPress();
  gases_.clear();
  if (experiments_) {
    experiments_->RemoveAll();
    experiments_->SetStoredCount(0);
  }
  groups_.reset();
  massSpec_->RemoveAll();
  links_.clear();
}

size_t CChemLibCollectedData::GetExperimentCount() const { return experiments_->GetCount(); }
CExperiment* CChemLibCollectedData::GetExperiment(size_t i) const { return experiments_->GetAt(i); }

uint16_t CChemLibCollectedData::GetLinkCount(const Guid& g) const {
  auto it = links_.find(g);
  return it == links_.end() ? 0 : it->second;
}

size_t CChemLibCollectedData::GetMassSpecExperimentCount() const { return massSpec_->GetCount(); }
CMSExperiment* CChemLibCollectedData::GetMassSpecExperiment(size_t k) const {
  return static_cast<CMSExperiment*>(massSpec_->GetAt(k));
}

void CChemLibCollectedData::LoadAllExperiments() { experiments_->CreateMissingExperiments(); }

bool CChemLibCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  bool ok = CollectedDataBase::Read(is);
  if (ok) {
    double volume = 1.0;
    if (v <= 3) ok = zad::ReadLE(is, volume);
    if (ok) legacyInjectionVolume_ = volume;
    ok = ok && ReadAmbient(is, ambientTemperature_) && ReadAmbient(is, ambientPressure_) &&
         ReadAmbient(is, ambientSaturationPressure_);
  }
  if (v <= 5) {
    // The first versions kept both pressures in psi.
    ambientPressure_ = DAmbPress(ambientPressure_.GetValue() * kPsiToMmHg);
    ambientSaturationPressure_ = DAmbSatPress(ambientSaturationPressure_.GetValue() * kPsiToMmHg);
  }
  if (v == 8 && ok) {
    CFileSpec dropped;
    double droppedVolume = 0;
    ok = dropped.Read(is) && zad::ReadLE(is, droppedVolume);
  }
  if ((v == 8 || v == 9) && ok) {
    uint32_t n = 0;
    ok = zad::ReadLE(is, n) && NFlowChemRecords::CountFits(is, n, 1);
    gases_.clear();
    for (uint32_t i = 0; ok && i < n; ++i) {
      NFlowChem::CWelkarGasInfo gas;
      gas.name.Read(is);
      ok = static_cast<bool>(is);
      // The placeholder component of gas i, at 100 % and seen at no ratio.
      gas.components.push_back(NFlowChem::CWelkarComponent(i));
      gases_.push_back(gas);
    }
  }
  if (v >= 10 && ok) {
    uint32_t n = 0;
    ok = zad::ReadLE(is, n) && NFlowChemRecords::CountFits(is, n, 1);
    if (ok) gases_.resize(n);
    for (uint32_t i = 0; ok && i < n; ++i) ok = gases_[i].Load(is);
  }
  experiments_->SetOwner(this);
  if (v < 5) {
    if (ok) ok = experiments_->ReadLegacy(is);
    if (experiments_->GetCount() == 0) return ok;
  } else if (ok) {
    ok = experiments_->Load(is);
  }
  if (!ok || !is.good()) return false;
  if (v <= 3)
    for (CExperiment* e : experiments_->Items())
      if (e) e->SetLoopVolumes({legacyInjectionVolume_});
  links_.clear();
  if (v >= 7) {
    for (uint16_t i = 0; i < experiments_->GetStoredCount(); ++i) {
      Guid g{};
      if (!is.read(reinterpret_cast<char*>(g.data()), 16)) return false;
      CExperimentList linked(true);
      if (!linked.Load(is)) return false;
      links_[g] = linked.GetStoredCount();
    }
  }
  return is.good();
}

bool CChemLibCollectedData::Write(std::ostream& os) {
  bool ok = CollectedDataBase::Write(os);
  zad::WriteLE(os, ambientTemperature_.GetValue());
  zad::WriteLE(os, ambientPressure_.GetValue());
  zad::WriteLE(os, ambientSaturationPressure_.GetValue());
  ok = ok && os.good();
  zad::WriteLE(os, static_cast<uint32_t>(gases_.size()));
  for (NFlowChem::CWelkarGasInfo& g : gases_) g.Save(os);
  ok = experiments_->Save(os) && ok;
  for (CExperiment* e : experiments_->Items()) {
    const Guid g = e ? e->GetGuid() : Guid{};
    os.write(reinterpret_cast<const char*>(g.data()), 16);
    // The list record of the linked experiments: version 1, marker, count.
    zad::WriteLE(os, static_cast<uint8_t>(1));
    zad::WriteLE(os, static_cast<uint8_t>(0x80));
    zad::WriteLE(os, e && e->IsDetectorData() ? GetLinkCount(g) : static_cast<uint16_t>(0));
  }
  return ok && os.good();
}

uint16_t CChemLibCollectedData::GetLinkedInsertIndex(const Guid& parent, uint16_t n) const {
  uint32_t sum = 0;
  for (CExperiment* f : experiments_->Items()) {
    if (!f) continue;
    auto it = links_.find(f->GetGuid());
    if (it == links_.end()) continue;
    if (f->GetGuid() == parent) return static_cast<uint16_t>(n + sum);
    sum += it->second;
  }
  return 0;
}

bool CChemLibCollectedData::ReadMassSpecRecords(CSubsetFile* file) {
  // Linked records in link order: for each experiment with links, its block.
  size_t k = 0;
  bool ok = file != nullptr;
  for (CExperiment* e : experiments_->Items()) {
    if (!e) continue;
    const uint16_t c = GetLinkCount(e->GetGuid());
    for (uint16_t j = 0; j < c; ++j, ++k) {
      if (k >= kMaxMassSpecRecords) return ok;  // no record of their own in the file
      auto* ms = new CMSExperiment(this, j, static_cast<uint16_t>(kFirstMassSpecId + k), e->GetNumber());
      massSpec_->Append(ms);
      // One that does not read keeps the others from being lost with it.
      ok = file && ms->ReadFromFile(file) && ok;
    }
  }
  return ok;
}

bool CChemLibCollectedData::WriteMassSpecRecords(CSubsetFile* file) {
  RenumberMassSpecRecords();
  for (size_t k = 0; k < massSpec_->GetCount() && k < kMaxMassSpecRecords; ++k) {
    if (!file || !file->WriteSubset(*massSpec_->GetAt(k))) return false;
  }
  return true;
}

void CChemLibCollectedData::RenumberMassSpecRecords() {
  for (size_t k = 0; k < massSpec_->GetCount(); ++k) {
    auto* ms = static_cast<CMSExperiment*>(massSpec_->GetAt(k));
    ms->SetRecordTypeId(k < kMaxMassSpecRecords ? static_cast<uint16_t>(kFirstMassSpecId + k) : 0);
  }
}

uint16_t CChemLibCollectedData::ReadFromFile(CSubsetFile* file) {
  if (!CCoordSubset::ReadFromFile(file)) return 0;
  bool ok;
  if (GetStoredVersion() >= 5) {
    ok = experiments_->ReadExperiments(file, 0);
  } else {
    experiments_->CreateMissingExperiments();
    ok = experiments_->ReadAllExperimentData();
  }
  // What follows a record that did not read is read all the same.
  ok = ReadGasRecords(file) && ok;
  if (GetStoredVersion() < 7) return ok ? 1 : 0;
  massSpec_->RemoveAll();
  return ReadMassSpecRecords(file) && ok ? 1 : 0;
}

bool CChemLibCollectedData::ReadGasRecords(CSubsetFile* file) {
  // Made again from the file on first use.
  selective_.clear();
  return file != nullptr;
}

bool CChemLibCollectedData::WriteGasRecords(CSubsetFile* file) {
  if (gases_.empty() || !GetSubsetOptions().IsOn(kBreakthroughOption)) return true;
  GetSelectiveAdsData(0);
  for (const auto& r : selective_)
    if (!file || !r->WriteToFile(file)) return false;
  return true;
}

void CChemLibCollectedData::SetGasInfo(uint16_t index, const CAdsorptiveDataSubset& adsorptive) {
  if (index >= gases_.size()) return;
  const std::vector<NFlowChem::SAdsorptiveListEntry> listing =
      adsorptive.IsBlend() ? NFlowChem::ListAdsorptiveFiles() : std::vector<NFlowChem::SAdsorptiveListEntry>{};
  gases_[index] = NFlowChem::CWelkarGasInfo::FromAdsorptive(listing, adsorptive);
  UpdateLinkedGasPercentages();
}

void CChemLibCollectedData::SetGases(const std::vector<CStr>& names, const std::vector<int>& allowedRatios) {
  gases_.clear();
  selective_.clear();
  const std::vector<NFlowChem::SAdsorptiveListEntry> listing = NFlowChem::ListAdsorptiveFiles();
  for (size_t i = 0; i < names.size() && i < kMaxGasRecords; ++i) {
    const auto id = static_cast<EFMDataID>(kFirstGasRecordId + i);
    auto record =
        std::make_unique<NFlowChem::CSelectiveAdsData>(this, id, NFlowChem::FindAdsorptiveMnemonic(listing, names[i]));
    const int ratio = record->GetMainMZRatio().GetValue();
    if (std::find(allowedRatios.begin(), allowedRatios.end(), ratio) == allowedRatios.end()) {
      record.reset();
      record = std::make_unique<NFlowChem::CSelectiveAdsData>(
          this, id, NFlowChem::FindAdsorptiveMnemonic(listing, CStr(IDS_NEW_ADSORPTIVE)));
    }
    NFlowChem::CWelkarGasInfo gas = NFlowChem::CWelkarGasInfo::FromAdsorptive(listing, *record);
    // A gas no adsorptive file stands for keeps the name the data gave it.
    if (gas.name.IsEmpty() || gas.name == CStr(IDS_NEW_ADSORPTIVE)) gas.name = names[i];
    gases_.push_back(std::move(gas));
  }
  UpdateLinkedGasPercentages();
}

void CChemLibCollectedData::UpdateLinkedGasPercentages() {
  for (size_t k = 0; k < massSpec_->GetCount(); ++k) {
    CExperiment* e = massSpec_->GetAt(k);
    if (!e) continue;
    std::vector<double> shares;
    for (const NFlowChem::CWelkarGasInfo& g : gases_) {
      double share = 0.0;
      for (const NFlowChem::CWelkarComponent& c : g.components)
        if (static_cast<int64_t>(c.GetMassToCharge().GetValue()) == static_cast<int64_t>(e->GetMassToChargeRatio()))
          share += c.GetPercentage().GetValue();
      shares.push_back(share);
    }
    e->SetComponentPercentages(shares);
  }
}

std::shared_ptr<NFlowChem::CSelectiveAdsData> CChemLibCollectedData::GetSelectiveAdsData(uint16_t n) {
  if (n >= gases_.size()) return nullptr;
  if (selective_.empty()) {
    const std::vector<NFlowChem::SAdsorptiveListEntry> listing = NFlowChem::ListAdsorptiveFiles();
    for (size_t i = 0; i < gases_.size() && i < kMaxGasRecords; ++i)
      selective_.push_back(std::make_shared<NFlowChem::CSelectiveAdsData>(
          this, static_cast<EFMDataID>(kFirstGasRecordId + i),
          NFlowChem::FindAdsorptiveMnemonic(listing, gases_[i].name)));
  }
  return n < selective_.size() ? selective_[n] : nullptr;
}

int CChemLibCollectedData::WriteToFile(CSubsetFile* file) {
  if (!CollectedDataBase::WriteToFile(file)) return 0;
  if (!experiments_->WriteExperiments(file)) return 0;
  // A failed write of the linked or per-gas records fails the save.
  return WriteMassSpecRecords(file) && WriteGasRecords(file) ? 1 : 0;
}

int CChemLibCollectedData::WriteForHubState(CSubsetFile* file) {
  CHrxHub* hub = CHrxHub::Get();
  const CHrxKey key = GetOwnKey();
  switch (GetHubState()) {
    case HRX_DEGAS_CREATE:
      if (!ReadFromHub()) return 0;
      return CCoordSubset::WriteToFile(file);
    case HRX_DEGAS_ATTACH: {
      const int r = CCoordSubset::WriteToFile(file);
      if (hub && !key.IsNull()) hub->CDWriteAllNotify(this, key, HRX_DEGAS_ATTACH);
      return r;
    }
    case HRX_EDIT: {
      // Another holder (the instrument's program) writes the data: this
      // holder contributes only its ambient values to what that one stored.
      const double t = ambientTemperature_.GetValue(), p = ambientPressure_.GetValue(),
                   s = ambientSaturationPressure_.GetValue();
      if (!ReadFromHub()) return 0;
      ambientTemperature_ = DAmbTemp(t);
      ambientPressure_ = DAmbPress(p);
      ambientSaturationPressure_ = DAmbSatPress(s);
      if (experiments_->GetCount() < experiments_->GetStoredCount()) experiments_->CreateMissingExperiments();
      const int r = CCoordSubset::WriteToFile(file);
      if (hub && !key.IsNull()) hub->CDWriteAllNotify(this, key, HRX_EDIT);
      return r;
    }
    default:
      return 0;
  }
}

EHrxResponse CChemLibCollectedData::OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) {
  if (key == GetOwnKey() || GetHubState() != HRX_EDIT) return CollectedDataBase::OnCDWriteAllRequest(key, state);
  return HRX_REFUSED;
}

void CChemLibCollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) {
  if (key != GetOwnKey()) return;
  const EHrxState own = GetHubState();
  if (own == HRX_EDIT || own == HRX_DEGAS_CREATE) {
    const double t = ambientTemperature_.GetValue(), p = ambientPressure_.GetValue(),
                 s = ambientSaturationPressure_.GetValue();
    ReadFromHub();
    ambientTemperature_ = DAmbTemp(t);
    ambientPressure_ = DAmbPress(p);
    ambientSaturationPressure_ = DAmbSatPress(s);
  } else if (own == HRX_DEGAS_ATTACH && state == HRX_EDIT) {
    ReadFromHub();
  } else {
    return;
  }
  if (experiments_->GetCount() < experiments_->GetStoredCount()) experiments_->CreateMissingExperiments();
}

void CChemLibCollectedData::RegisterMeta() {}

// ------------------------------------------------------------ ambient values of an experiment

DAmbTemp MakeAmbientTemperature(double t, const CExperiment* e, const CChemLibCollectedData& cd) {
  if (e && e->HasChannel(109)) return DAmbTemp(e->GetChannelValueAtTime(109, t));
  return cd.GetAmbientTemperature();
}

DAmbPress MakeAmbientPressure(double t, const CExperiment* e, const CChemLibCollectedData& cd) {
  if (e && e->HasChannel(110)) return DAmbPress(e->GetChannelValueAtTime(110, t));
  return cd.GetAmbientPressure();
}

DMeasuredTemp MakeLoopTemperature(double t, const CExperiment* e, const CChemLibCollectedData& cd) {
  // The first instrument model measured no loop temperature.
  if (!cd.GetSubsetOptions().IsOn(6144) && e && !e->Recorded().Channel(107).values.empty())
    return DMeasuredTemp(e->GetChannelValueAtTime(107, t));
  return DMeasuredTemp(cd.GetAmbientTemperature().GetValue());
}

DAmbSatPress MakeAmbientSaturationPressure(const CExperiment* e, const CChemLibCollectedData& cd) {
  bool entered = false;
  if (e) {
    const DAmbSatPress own = e->GetSaturationPressure(&entered);
    if (entered) return own;
  }
  return cd.GetAmbientSaturationPressure();
}

void CChemLibCollectedData::ForEachGasDescription(const std::function<void(const GasDescription&)>& add) const {
  for (size_t i = 0; i < GetExperimentCount(); ++i)
    if (CExperiment* e = GetExperiment(i)) {
      add(e->GetGas1());
      add(e->GetGas2());
      add(e->GetGas3());
    }
  if (!GetSubsetOptions().IsOn(CFlowChemSample::kOptionSelective)) return;
  for (const NFlowChem::CWelkarGasInfo& g : gases_) {
    if (std::unique_ptr<CAdsorptiveDataSubset> file = OpenAdsorptiveFile(g.name)) {
      add(GasDescription(*file));
    } else {
      GasDescription named;
      named.SetMnemonic(g.name);
      add(named);
    }
  }
}
