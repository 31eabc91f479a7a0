#include "adsorptive/MassSpecList.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "adsorptive/MetaBuilders.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"

namespace {
// The smallest stored entry: an empty text (7 bytes) and two empty vectors.
constexpr uint64_t kMinEntryBytes = 7 + 4 + 4;
}  // namespace

bool SMassSpecTableEntry::IsValid() const {
  if (name.IsEmpty()) return false;
  const uint32_t n = std::min(intensities.GetCount(), masses.GetCount());
  for (uint32_t i = 0; i < n; ++i)
    if (masses[i] == 0 && intensities[i] != 0) return false;
  return true;
}

void SMassSpecTableEntry::SortByIntensity() {
  const uint32_t n = std::min(intensities.GetCount(), masses.GetCount());
  for (uint32_t i = 1; i < n; ++i) {
    const double in = intensities[i], m = masses[i];
    uint32_t j = i;
    while (j > 0 && intensities[j - 1] < in) {
      intensities[j] = intensities[j - 1];
      masses[j] = masses[j - 1];
      --j;
    }
    intensities[j] = in;
    masses[j] = m;
  }
}

double SMassSpecTableEntry::FractionAtMass(double mass) const {
  if (masses.IsEmpty()) return 0;
  const uint32_t n = std::min(intensities.GetCount(), masses.GetCount());
  double sum = 0, found = 0;
  bool matched = false;
  for (uint32_t i = 0; i < n && intensities[i] != 0; ++i) {
    sum += intensities[i];
    if (std::fabs(masses[i] - mass) <= 1e-6) {
      found = intensities[i];
      matched = true;
    }
  }
  return matched && sum != 0 ? found / sum : 0;
}

bool operator==(const SMassSpecTableEntry& a, const SMassSpecTableEntry& b) {
  if (a.name != b.name || a.intensities.GetCount() != b.intensities.GetCount() ||
      a.masses.GetCount() != b.masses.GetCount())
    return false;
  for (uint32_t i = 0; i < a.intensities.GetCount(); ++i)
    if (a.intensities[i] != b.intensities[i]) return false;
  for (uint32_t i = 0; i < a.masses.GetCount(); ++i)
    if (a.masses[i] != b.masses[i]) return false;
  return true;
}

const SMassSpecTableEntry& NMassSpecList::EmptyEntry() {
  static const SMassSpecTableEntry empty;
  return empty;
}

const SMassSpecTableEntry& CMassSpecList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return NMassSpecList::EmptyEntry();
  auto it = entries_.begin();
  std::advance(it, index);
  return *it;
}

int CMassSpecList::IndexOf(const SMassSpecTableEntry& entry) const {
  int i = 0;
  for (const auto& e : entries_) {
    if (e.name == entry.name) return i;
    ++i;
  }
  return -1;
}

bool CMassSpecList::Append(const SMassSpecTableEntry& entry) {
  if (!entry.IsValid()) return false;
  entries_.push_back(entry);
  return true;
}

bool CMassSpecList::AddOrReplace(const SMassSpecTableEntry& entry) {
  if (!entry.IsValid()) return false;
  // One entry per name, in the order the names first came: a known name is
  // replaced where it stands, a new one goes to the end.
  auto it = entries_.begin();
  while (it != entries_.end() && it->name != entry.name) ++it;
  if (it != entries_.end()) *it = entry;
  else it = entries_.insert(entries_.end(), entry);
  it->SortByIntensity();
  return true;
}

bool CMassSpecList::Remove(const SMassSpecTableEntry& entry) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->name == entry.name) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

void CMassSpecList::Assign(const CMassSpecList& other) {
  if (this == &other) return;
  Clear();
  for (const auto& e : other.entries_)
    if (!Append(e)) break;
}

bool CMassSpecList::Read(std::istream& is) {
  Clear();
  int16_t count = 0;
  if (!zad::ReadLE(is, count)) return false;
  if (count <= 0) return is.good();
  // A count that the bytes left cannot hold fails before anything is read.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < kMinEntryBytes * static_cast<uint64_t>(count)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  for (int i = 0; i < count && is.good(); ++i) {
    SMassSpecTableEntry e;
    e.name.Read(is);
    e.intensities.ReadBinary(is);
    e.masses.ReadBinary(is);
    if (!is.good()) break;
    Append(e);
  }
  return is.good();
}

bool CMassSpecList::Write(std::ostream& os) {
  const int n = std::min(GetCount(), 32767);
  zad::WriteLE<int16_t>(os, static_cast<int16_t>(n));
  int i = 0;
  for (const auto& e : entries_) {
    if (i++ >= n) break;
    e.name.Write(os);
    e.intensities.WriteBinary(os);
    e.masses.WriteBinary(os);
  }
  return os.good();
}

namespace {
std::vector<const void*> Values(const CNumVector<double>& v) {
  std::vector<const void*> out;
  for (uint32_t i = 0; i < v.GetCount(); ++i) out.push_back(&v[i]);
  return out;
}
}  // namespace

void NMassSpecList::RegisterMeta() {
  using namespace NMeta;
  using E = SMassSpecTableEntry;
  SMemberDesc intensities = NAdsMeta::ListMember<E, CNumVector<double>>(SMemberLabel(uint16_t{3521}), &E::intensities,
                                                                        GetMetaDataFuncs<double>(), Values);
  SMemberDesc masses = NAdsMeta::ListMember<E, CNumVector<double>>(SMemberLabel(uint16_t{3522}), &E::masses,
                                                                   GetMetaDataFuncs<double>(), Values);
  Register<SMassSpecTableEntry>({
      MakeMemberMeta<SMassSpecTableEntry, CStr>(SMemberLabel(uint16_t{3450}), &SMassSpecTableEntry::name),
      intensities,
      masses,
  });
}

namespace {
const bool registered = (NMassSpecList::RegisterMeta(), true);
}
