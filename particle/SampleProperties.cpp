#include "particle/SampleProperties.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace NPartlib {

namespace {

bool GetDensity(std::istream& is, DVedezeSampleDensity& density) {
  double v = 0;
  if (!is.read(reinterpret_cast<char*>(&v), 8)) return false;
  if (!std::isfinite(v)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  density.SetValue(v);
  return true;
}

// A count checked against what the stream still holds: each material needs
// at least its version byte and its density.
bool CountFits(std::istream& is, uint64_t n) {
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && n * 9 > static_cast<uint64_t>(left)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

}  // namespace

bool CSampleProperties::Read(std::istream& is) {
  CSampleProperties got;
  SStreamRef ref(&is);
  if (GetStoredVersion() >= 2) ::Serialize(ref, got.Name);
  else SerializeAnsi(ref, got.Name, 21);
  if (!ref.IsGood() || !GetDensity(is, got.Density)) return false;
  Name = got.Name;
  Density = got.Density;
  return true;
}

bool CSampleProperties::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Name);
  double v = Density.GetValue();
  ref.Value(v);
  return ref.IsGood();
}

void CSamplePropList::SetDefaults() {
  Items.clear();
  Items.emplace_back(CStr(static_cast<unsigned>(IDS_DEFAULT_MATERIAL_NAME)), 3.88);
}

bool CSamplePropList::Read(std::istream& is) {
  uint64_t n = 0;
  if (GetStoredVersion() >= 2) {
    uint32_t n32 = 0;
    if (!is.read(reinterpret_cast<char*>(&n32), 4)) return false;
    n = n32;
  } else {
    uint16_t n16 = 0, unused = 0;
    if (!is.read(reinterpret_cast<char*>(&n16), 2) || !is.read(reinterpret_cast<char*>(&unused), 2)) return false;
    n = n16;
    // The old list kept one material ahead of its items; it is dropped.
    CSampleProperties dropped;
    if (!ReadNestedRecord(is, dropped)) return false;
  }
  if (!CountFits(is, n)) return false;
  std::vector<CSampleProperties> got(static_cast<size_t>(n));
  for (CSampleProperties& m : got)
    if (!ReadNestedRecord(is, m)) return false;
  Items = std::move(got);
  return true;
}

bool CSamplePropList::Write(std::ostream& os) {
  const auto n = static_cast<uint32_t>(Items.size());
  os.write(reinterpret_cast<const char*>(&n), 4);
  for (CSampleProperties& m : Items)
    if (!WriteNestedRecord(os, m)) return false;
  return os.good();
}

unsigned CSamplePropList::FindByName(const CStr& name) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Name.CollateNoCase(name) == 0) return static_cast<unsigned>(i);
  return kNotFound;
}

void CSamplePropList::Sort() {
  std::stable_sort(Items.begin(), Items.end(),
                   [](const CSampleProperties& a, const CSampleProperties& b) { return a.Name.Collate(b.Name) < 0; });
}

std::vector<CStr> CSamplePropList::Names() const {
  std::vector<CStr> out;
  for (const CSampleProperties& m : Items) out.push_back(m.Name);
  return out;
}

void CSamplePropList::Store(const CSampleProperties& material) {
  const unsigned at = FindByName(material.Name);
  if (at == kNotFound) {
    Items.push_back(material);
    return;
  }
  Items[at].Name = material.Name;
  Items[at].Density = material.Density;
}

bool CSamplePropList::Remove(const CStr& name) {
  const unsigned at = FindByName(name);
  if (at == kNotFound) return false;
  Items.erase(Items.begin() + at);
  return true;
}

}  // namespace NPartlib
