#include "gasads/GasAdsRecordHolders.h"

#include <set>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"

// ---------------------------------------------------------------------------

CGasAdsRecordHolder::CGasAdsRecordHolder(CCoordSubset* parent, EFMDataID typeId)
    : CCoordSubset(parent), typeId_(typeId) {
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

void CGasAdsRecordHolder::Reset() {
  present_ = false;
  bytes_.clear();
}

bool CGasAdsRecordHolder::Load(std::istream& is) {
  std::string bytes;
  if (!CRawSubset::ReadAll(is, bytes)) return false;
  bytes_ = std::move(bytes);
  present_ = true;
  return true;
}

bool CGasAdsRecordHolder::Save(std::ostream& os) { return CRawSubset::WriteAll(os, bytes_); }

uint16_t CGasAdsRecordHolder::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!FileHasSubset(file, GetTypeId())) {
    Reset();
    return 1;
  }
  return CCoordSubset::ReadFromFile(file);
}

int CGasAdsRecordHolder::WriteToFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!present_) return 1;
  return CCoordSubset::WriteToFile(file);
}

// ---------------------------------------------------------------------------

CGasAdsAnalysisCondHolder::CGasAdsAnalysisCondHolder(CCoordSubset* parent)
    : CGasAdsRecordHolder(parent, GASADS_SUBSET_ANALYSIS) {
  adsorptive_ = std::make_unique<CAdsorptiveDataSubset>(this, GASADS_SUBSET_ADSORPTIVE, CStr(u"N2"));
}

CGasAdsAnalysisCondHolder::~CGasAdsAnalysisCondHolder() = default;

void CGasAdsAnalysisCondHolder::Reset() { CGasAdsRecordHolder::Reset(); }

uint16_t CGasAdsAnalysisCondHolder::ReadFromFile(CSubsetFile* file) {
  if (!CGasAdsRecordHolder::ReadFromFile(file)) return 0;
  if (!adsorptive_) return 1;
  // A sample without an adsorptive record (a new one) keeps the default gas.
  if (!FileHasSubset(file, GASADS_SUBSET_ADSORPTIVE)) return 1;
  return adsorptive_->ReadFromFile(file);
}

int CGasAdsAnalysisCondHolder::WriteToFile(CSubsetFile* file) {
  return CGasAdsRecordHolder::WriteToFile(file) && (!adsorptive_ || adsorptive_->WriteToFile(file));
}

// ---------------------------------------------------------------------------

CGasAdsSmpInfoHolder::CGasAdsSmpInfoHolder(CCoordSubset* parent) : CSampleInformationBase(parent) {
  CGasAdsSmpInfoHolder::InitNew();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

void CGasAdsSmpInfoHolder::InitNew() {
  CSampleInformationBase::InitNew();
  stored_.clear();
  baseline_.clear();
  tail_.clear();
  present_ = false;
}

std::string CGasAdsSmpInfoHolder::CommonBody() {
  std::ostringstream os;
  CSampleInformationBase::Save(os);
  return os.str();
}

bool CGasAdsSmpInfoHolder::Read(std::istream& is) {
  if (!CSampleInformationBase::Read(is)) return false;
  return CRawSubset::ReadAll(is, tail_);
}

bool CGasAdsSmpInfoHolder::Load(std::istream& is) {
  std::string bytes;
  if (!CRawSubset::ReadAll(is, bytes)) return false;
  std::istringstream copy(bytes);
  tail_.clear();
  if (!CSampleInformationBase::Load(copy)) return false;
  stored_ = std::move(bytes);
  baseline_ = CommonBody();
  present_ = true;
  return true;
}

bool CGasAdsSmpInfoHolder::Save(std::ostream& os) {
  const std::string body = CommonBody();
  // Unchanged: the block exactly as stored (its own version and fields).
  if (present_ && body == baseline_) return CRawSubset::WriteAll(os, stored_);
  // Changed: the common body in the current version; the family's fields
  // follow only when they were stored in this version too.
  std::string out = body;
  if (present_ && GetStoredVersion() == GetVersion()) out += tail_;
  return CRawSubset::WriteAll(os, out);
}

uint16_t CGasAdsSmpInfoHolder::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!FileHasSubset(file, GetTypeId())) {
    InitNew();
    return 1;
  }
  return CSampleInformationBase::ReadFromFile(file);
}

// ---------------------------------------------------------------------------

CGasAdsCollectedDataHolder::CGasAdsCollectedDataHolder(CCoordSubset* parent) : CollectedDataBase(parent) {
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

void CGasAdsCollectedDataHolder::Reset() {
  CollectedDataBase::Reset();
  bytes_.clear();
  present_ = false;
}

bool CGasAdsCollectedDataHolder::Load(std::istream& is) {
  std::string bytes;
  if (!CRawSubset::ReadAll(is, bytes)) return false;
  // The common header tells the instrument (for the model fix-ups); a
  // header this code cannot read leaves the defaults, the block is kept.
  std::istringstream copy(bytes);
  if (!CollectedDataBase::Load(copy)) CollectedDataBase::Reset();
  bytes_ = std::move(bytes);
  present_ = true;
  return true;
}

bool CGasAdsCollectedDataHolder::Save(std::ostream& os) {
  if (!present_) return CollectedDataBase::Save(os);
  return CRawSubset::WriteAll(os, bytes_);
}

uint16_t CGasAdsCollectedDataHolder::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!FileHasSubset(file, GetTypeId())) {
    Reset();
    return 1;
  }
  return CollectedDataBase::ReadFromFile(file);
}

int CGasAdsCollectedDataHolder::WriteToFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (!present_) return 1;
  return file->WriteSubset(*this) ? 1 : 0;
}

// ---------------------------------------------------------------------------

namespace {

SGasAdsRecordFactories HolderFactories() {
  SGasAdsRecordFactories f;
  f.info = [](CCoordSubset* s) { return std::make_unique<CGasAdsSmpInfoHolder>(s); };
  f.tube = [](CCoordSubset* s) { return std::make_unique<CGasAdsRecordHolder>(s, GASADS_SUBSET_TUBE); };
  f.degas = [](CCoordSubset* s) { return std::make_unique<CGasAdsRecordHolder>(s, GASADS_SUBSET_DEGAS); };
  f.analysis = [](CCoordSubset* s) { return std::make_unique<CGasAdsAnalysisCondHolder>(s); };
  f.reportOptions = [](CCoordSubset* s) {
    return std::make_unique<CGasAdsRecordHolder>(s, GASADS_SUBSET_REPORT_OPTIONS);
  };
  f.collected = [](CCoordSubset* s) { return std::make_unique<CGasAdsCollectedDataHolder>(s); };
  return f;
}

}  // namespace

SGasAdsRecordFactories& GasAdsRecordFactories() {
  static SGasAdsRecordFactories f = HolderFactories();
  return f;
}

void ResetGasAdsRecordFactories() { GasAdsRecordFactories() = HolderFactories(); }
