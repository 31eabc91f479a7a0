// The two parallel lists of a size distribution — particle sizes (diameters
// in micrometres, ascending) and the cumulative fraction coarser than each
// size — and the two standard size-class tables every stored reduction
// refers to.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "particle/ParticleQuantities.h"

namespace NPartlib {
// Reads or writes the body of a list of doubles: version 2 a u32 count,
// version 1 a u16 count and 8 ignored bytes; then the values. A count the
// stream cannot hold fails before anything is allocated, and the list is
// only replaced once every value has been read.
bool SerializeDoubleList(SStreamRef& ref, uint8_t version, std::vector<double>& values);
}  // namespace NPartlib

class CParticleSizeList : public CDataContainer {
 public:
  CParticleSizeList() = default;
  explicit CParticleSizeList(std::vector<double> values) : values_(std::move(values)) {}
  ~CParticleSizeList() override = default;

  void Reset() override { values_.clear(); }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  unsigned GetCount() const { return static_cast<unsigned>(values_.size()); }
  double GetValue(unsigned index) const { return index < values_.size() ? values_[index] : 0.0; }
  DParticleSize GetSize(unsigned index) const { return DParticleSize(GetValue(index)); }
  bool Add(double value) {
    values_.push_back(value);
    return true;
  }
  // Inserts keeping the ascending order; -1 (nothing inserted) when the size
  // shows alike to a neighbour in the size's display format, else its index.
  int InsertSorted(const DParticleSize& size);
  bool RemoveAt(unsigned index);
  // Replaces a value in place; the caller keeps the order (the size grid
  // checks the neighbours first). False past the end or for a non-finite value.
  bool ReplaceAt(unsigned index, double value);
  CParticleSizeList& Assign(const CParticleSizeList& other);
  // Position of a size in the ascending list: the ends match within 2.2e-16,
  // inner sizes only exactly; -1 when absent.
  int IndexOf(double size) const;
  const std::vector<double>& Values() const { return values_; }

 protected:
  std::vector<double> values_;
};

class CCumulativeList : public CDataContainer {
 public:
  CCumulativeList() = default;
  explicit CCumulativeList(std::vector<double> values) : values_(std::move(values)) {}

  void Reset() override { values_.clear(); }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  unsigned GetCount() const { return static_cast<unsigned>(values_.size()); }
  void Resize(unsigned count) { values_.resize(count, 0.0); }
  // False (nothing written) when the index is not below the count or the
  // value is not finite.
  bool SetAt(unsigned index, const DCumulativeValue& value);
  void Append(double value) { values_.push_back(value); }
  bool InsertAt(double value, unsigned index);
  bool RemoveAt(unsigned index);
  DCumulativeValue GetCumulative(unsigned index) const { return DCumulativeValue(values_.at(index)); }
  double GetValue(unsigned index) const { return index < values_.size() ? values_[index] : 0.0; }
  const std::vector<double>& Values() const { return values_; }

 private:
  std::vector<double> values_;
};

// The standard size-class boundaries, 20 or 40 classes per decade: 79 or 156
// boundaries from just below 0.1 µm to near 750 or 729 µm. Stored reduced
// data carry exactly these counts, so the rule is fixed.
class CStdClasses20PerDecade : public CParticleSizeList {
 public:
  CStdClasses20PerDecade();
  static const CStdClasses20PerDecade& Shared();
};

class CStdClasses40PerDecade : public CParticleSizeList {
 public:
  CStdClasses40PerDecade();
  static const CStdClasses40PerDecade& Shared();
};

namespace NPartlib {
// The class boundaries for K classes per decade.
std::vector<double> StandardClassBoundaries(int classesPerDecade);
}  // namespace NPartlib
