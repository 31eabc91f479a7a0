// The mass-spectrum patterns of gases: each entry names a gas and holds ten
// peaks (relative intensity at a mass number), kept sorted by falling
// intensity when added through AddOrReplace, which keeps one entry per name
// in the order the names first came. CMassSpecList is the stored
// list that the adsorptive record (its channel list) and the pressure tables
// of the gas-adsorption family carry.
#pragma once
#include <cstdint>
#include <list>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "models/NumVector.h"

struct SMassSpecTableEntry {
  static constexpr uint32_t kPeaks = 10;
  SMassSpecTableEntry() : intensities(kPeaks, 0.0), masses(kPeaks, 0.0) {}

  // A name, and no peak with an intensity at mass 0.
  bool IsValid() const;
  // Orders the peaks by falling intensity; equal intensities keep their order.
  void SortByIntensity();
  // The share of the total intensity found at the mass (within 1e-6).
  double FractionAtMass(double mass) const;
  friend bool operator==(const SMassSpecTableEntry& a, const SMassSpecTableEntry& b);
  friend bool operator!=(const SMassSpecTableEntry& a, const SMassSpecTableEntry& b) { return !(a == b); }

  CStr name;
  CNumVector<double> intensities;
  CNumVector<double> masses;
};

namespace NMassSpecList {
using SMassSpecList = SMassSpecTableEntry;
// The entry returned for every index out of range and failed lookup.
const SMassSpecTableEntry& EmptyEntry();
void RegisterMeta();
}  // namespace NMassSpecList

class CMassSpecList : public CDataContainer, public NMeta::IsIterable {
 public:
  CMassSpecList() = default;
  CMassSpecList(const CMassSpecList& o) : CDataContainer(o) { Assign(o); }
  CMassSpecList& operator=(const CMassSpecList& o) {
    if (this != &o) Assign(o);
    return *this;
  }

  int GetCount() const { return static_cast<int>(entries_.size()); }
  const SMassSpecTableEntry& GetAt(int index) const;
  int IndexOf(const SMassSpecTableEntry& entry) const;
  bool Append(const SMassSpecTableEntry& entry);
  bool AddOrReplace(const SMassSpecTableEntry& entry);
  bool Remove(const SMassSpecTableEntry& entry);
  void Clear() { entries_.clear(); }
  void Assign(const CMassSpecList& other);

  void Reset() override { Clear(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const std::list<SMassSpecTableEntry>& Entries() const { return entries_; }

 private:
  std::list<SMassSpecTableEntry> entries_;
};
