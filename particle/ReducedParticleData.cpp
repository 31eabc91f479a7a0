#include "particle/ReducedParticleData.h"

#include <istream>
#include <ostream>

CReducedParticleData::CReducedParticleData() { UseStandardClasses(1); }

CReducedParticleData::CReducedParticleData(const CReducedParticleData& other)
    : CDataContainer(other),
      kind_(other.kind_),
      own_(other.own_ ? std::make_unique<CParticleSizeList>(*other.own_) : nullptr),
      cumulative_(other.cumulative_),
      basis_(other.basis_) {}

CReducedParticleData& CReducedParticleData::operator=(const CReducedParticleData& other) {
  if (this == &other) return *this;
  CDataContainer::operator=(other);
  kind_ = other.kind_;
  own_ = other.own_ ? std::make_unique<CParticleSizeList>(*other.own_) : nullptr;
  cumulative_ = other.cumulative_;
  basis_ = other.basis_;
  return *this;
}

void CReducedParticleData::Reset() { UseStandardClasses(0); }

void CReducedParticleData::UseStandardClasses(uint16_t kind) {
  kind_ = kind == 0 ? 0 : 1;
  own_.reset();
  cumulative_ = CCumulativeList(std::vector<double>(GetSizes().GetCount(), 0.0));
}

void CReducedParticleData::SetOwnSizes(const CParticleSizeList& sizes) {
  kind_ = 2;
  own_ = std::make_unique<CParticleSizeList>(sizes);
  cumulative_ = CCumulativeList(std::vector<double>(sizes.GetCount(), 0.0));
}

const CParticleSizeList& CReducedParticleData::GetSizes() const {
  if (kind_ == 0) return CStdClasses20PerDecade::Shared();
  if (kind_ == 1 || !own_) return CStdClasses40PerDecade::Shared();
  return *own_;
}

bool CReducedParticleData::Read(std::istream& is) {
  uint16_t kind = 0;
  if (!is.read(reinterpret_cast<char*>(&kind), 2)) return false;
  // Everything is read into new objects first, so a damaged body leaves
  // the reduction as it was.
  std::unique_ptr<CParticleSizeList> own;
  if (kind > 1) {
    kind = 2;
    own = std::make_unique<CParticleSizeList>();
    if (!ReadNestedRecord(is, *own)) return false;
  }
  CCumulativeList cumulative;
  if (!ReadNestedRecord(is, cumulative)) return false;
  kind_ = kind;
  own_ = std::move(own);
  cumulative_ = std::move(cumulative);
  return true;
}

bool CReducedParticleData::Write(std::ostream& os) {
  os.write(reinterpret_cast<const char*>(&kind_), 2);
  if (kind_ == 2 && own_ && !WriteNestedRecord(os, *own_)) return false;
  return WriteNestedRecord(os, cumulative_) && os.good();
}
