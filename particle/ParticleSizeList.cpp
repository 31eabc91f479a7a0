#include "particle/ParticleSizeList.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace NPartlib {

bool SerializeDoubleList(SStreamRef& ref, uint8_t version, std::vector<double>& values) {
  if (!ref.IsGood()) return false;
  if (!ref.IsReading()) {
    uint32_t n = static_cast<uint32_t>(values.size());
    ref.Value(n);
    for (double& v : values) ref.Value(v);
    return ref.IsGood();
  }
  uint64_t n = 0;
  if (version == 1) {
    uint16_t n16 = 0;
    ref.Value(n16);
    char skipped[8];
    ref.Bytes(skipped, sizeof skipped);
    n = n16;
  } else {
    uint32_t n32 = 0;
    ref.Value(n32);
    n = n32;
  }
  if (!ref.IsGood()) return false;
  const int64_t left = zad::RemainingBytes(ref.GetIStream());
  if (left >= 0 && n * 8 > static_cast<uint64_t>(left)) {
    ref.SetFail();
    return false;
  }
  std::vector<double> got;
  got.reserve(left >= 0 ? n : 0);
  for (uint64_t i = 0; i < n; ++i) {
    double v = 0;
    ref.Value(v);
    if (!ref.IsGood()) return false;
    got.push_back(v);
  }
  values = std::move(got);
  return true;
}

std::vector<double> StandardClassBoundaries(int classesPerDecade) {
  const double k = classesPerDecade;
  const double h = 0.5 / k;
  const int n = static_cast<int>(std::log10(7000.0) * k + 2.0);
  double b = std::log10(0.1);
  std::vector<double> out;
  out.reserve(static_cast<size_t>(n) + 1);
  out.push_back(std::pow(10.0, b - h));
  for (int i = 0; i < n; ++i) {
    out.push_back(std::pow(10.0, b + h));
    b += 2.0 * h;
  }
  return out;
}

}  // namespace NPartlib

// --- CParticleSizeList ---

void CParticleSizeList::Serialize(SStreamRef& ref, uint8_t version) {
  if (!NPartlib::SerializeDoubleList(ref, version, values_)) ref.SetFail();
}

bool CParticleSizeList::Read(std::istream& is) {
  SStreamRef ref(&is);
  Serialize(ref, GetStoredVersion() ? GetStoredVersion() : GetVersion());
  return ref.IsGood();
}

bool CParticleSizeList::Write(std::ostream& os) {
  SStreamRef ref(&os);
  Serialize(ref, GetVersion());
  return ref.IsGood();
}

int CParticleSizeList::InsertSorted(const DParticleSize& size) {
  const double s = size.GetValue();
  if (!std::isfinite(s)) return -1;
  size_t pos = 0;
  while (pos < values_.size() && s > values_[pos]) ++pos;
  // Two sizes that show alike cannot both stand in a list the user edits by
  // their texts: compare with both neighbours, not only the next larger.
  const CStr text = size.Format();
  if (pos < values_.size() && size.GetFmt().Format(values_[pos]) == text) return -1;
  if (pos > 0 && size.GetFmt().Format(values_[pos - 1]) == text) return -1;
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(pos), s);
  return static_cast<int>(pos);
}

bool CParticleSizeList::RemoveAt(unsigned index) {
  if (index >= values_.size()) return false;
  values_.erase(values_.begin() + index);
  return true;
}

bool CParticleSizeList::ReplaceAt(unsigned index, double value) {
  if (index >= values_.size() || !std::isfinite(value)) return false;
  values_[index] = value;
  return true;
}

CParticleSizeList& CParticleSizeList::Assign(const CParticleSizeList& other) {
  if (&other != this) values_ = other.values_;
  return *this;
}

int CParticleSizeList::IndexOf(double s) const {
  const size_t n = values_.size();
  if (n == 0) return -1;
  constexpr double kTol = 2.220446049250313e-16;
  if (std::fabs(s - values_[0]) <= kTol) return 0;
  if (std::fabs(s - values_[n - 1]) <= kTol) return static_cast<int>(n - 1);
  size_t lo = 0, hi = n - 1, mid = hi / 2;
  while (lo + 1 < hi) {
    if (s < values_[mid]) hi = mid;
    else if (s > values_[mid]) lo = mid;
    else return static_cast<int>(mid);
    mid = (lo + hi) / 2;
  }
  return -1;
}

// --- CCumulativeList ---

void CCumulativeList::Serialize(SStreamRef& ref, uint8_t version) {
  if (!NPartlib::SerializeDoubleList(ref, version, values_)) ref.SetFail();
}

bool CCumulativeList::Read(std::istream& is) {
  SStreamRef ref(&is);
  Serialize(ref, GetStoredVersion() ? GetStoredVersion() : GetVersion());
  return ref.IsGood();
}

bool CCumulativeList::Write(std::ostream& os) {
  SStreamRef ref(&os);
  Serialize(ref, GetVersion());
  return ref.IsGood();
}

bool CCumulativeList::SetAt(unsigned index, const DCumulativeValue& value) {
  if (index >= values_.size() || !std::isfinite(value.GetValue())) return false;
  values_[index] = value.GetValue();
  return true;
}

bool CCumulativeList::InsertAt(double value, unsigned index) {
  if (index >= values_.size()) values_.push_back(value);
  else values_.insert(values_.begin() + index, value);
  return true;
}

bool CCumulativeList::RemoveAt(unsigned index) {
  if (index >= values_.size()) return false;
  values_.erase(values_.begin() + index);
  return true;
}

// --- standard classes ---

CStdClasses20PerDecade::CStdClasses20PerDecade() : CParticleSizeList(NPartlib::StandardClassBoundaries(20)) {}

const CStdClasses20PerDecade& CStdClasses20PerDecade::Shared() {
  static const CStdClasses20PerDecade table;
  return table;
}

CStdClasses40PerDecade::CStdClasses40PerDecade() : CParticleSizeList(NPartlib::StandardClassBoundaries(40)) {}

const CStdClasses40PerDecade& CStdClasses40PerDecade::Shared() {
  static const CStdClasses40PerDecade table;
  return table;
}
