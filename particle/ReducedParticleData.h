// The reduced distribution of one test: the cumulative fraction at each size
// of one of the two shared standard class tables, or of a size list of its own.
#pragma once
#include <cstdint>
#include <memory>

#include "particle/ParticleSizeList.h"

class CReducedParticleData : public CDataContainer {
 public:
  // Kind 1 (40 per decade) with 156 zeros.
  CReducedParticleData();
  CReducedParticleData(const CReducedParticleData& other);
  CReducedParticleData& operator=(const CReducedParticleData& other);

  // Kind 0 (20 per decade) with 79 zeros.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // 0 the shared 20-per-decade table, 1 the shared 40-per-decade table,
  // 2 a list of its own.
  uint16_t GetKind() const { return kind_; }
  const CParticleSizeList& GetSizes() const;
  const CCumulativeList& GetCumulative() const { return cumulative_; }
  CCumulativeList& GetCumulative() { return cumulative_; }
  uint16_t GetBasis() const { return basis_; }
  void SetBasis(uint16_t basis) { basis_ = basis; }
  bool SetCumulativeAt(unsigned index, const DCumulativeValue& value) { return cumulative_.SetAt(index, value); }
  // Own sizes and their cumulative values (kind 2).
  void SetOwnSizes(const CParticleSizeList& sizes);
  void UseStandardClasses(uint16_t kind);

 private:
  uint16_t kind_ = 1;
  std::unique_ptr<CParticleSizeList> own_;
  CCumulativeList cumulative_;
  uint16_t basis_ = 3;
};
