#include "gasads/reports/HKPhysicalParams.h"

#include <array>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr int kNarrowNameBytes = 41;

const std::array<CPhysParameter, 9>& BuiltIns() {
  static const std::array<CPhysParameter, 9> sets = {
      CPhysParameter(CStr(u"Aluminophosphate"), 2.6, 2.232, 1.48e15, 2.5e-24, 1.3e-29),
      CPhysParameter(CStr(u"Aluminosilicate"), 2.76, 2.369, 1.31e15, 2.5e-24, 1.3e-29),
      CPhysParameter(CStr(u"Carbon-Graphite (Ross/Olivier)"), 3.4, 2.918, 3.845e15, 1.02e-24, 1.05e-29),
      CPhysParameter(CStr(u"Carbon-Graphite (HK)"), 3.4, 2.918, 3.845e15, 1.02e-24, 1.35e-28),
      CPhysParameter(CStr(u"Zeolite"), 3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29),
      CPhysParameter(CStr(u"Other"), 3.0, 2.575, 1.5e15, 1e-24, 1e-29),
      CPhysParameter(CStr(u"N2"), 3.0, 2.574, 6.71e14, 1.76e-24, 3.6e-29),
      CPhysParameter(CStr(u"Ar"), 2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29),
      CPhysParameter(CStr(u"CO2"), 3.23, 2.77, 5.45e14, 2.7e-24, 5e-29),
  };
  return sets;
}

}  // namespace

// ---- one set

CPhysParameter::CPhysParameter(const CStr& name, double d, double s, double k, double alpha, double chi)
    : Params(d, s, k, alpha, chi), Name(name) {}

void CPhysParameter::Reset() {
  Name.Empty();
  Params.Reset();
}

bool CPhysParameter::Read(std::istream& is) {
  if (GetStoredVersion() >= 2)
    Name.Read(is);
  else
    Name.ReadAnsi(is, kNarrowNameBytes);
  if (!is) return false;
  for (double* p : {&Params.diameter, &Params.zeroDistance, &Params.surfaceDensity, &Params.polarizability,
                    &Params.susceptibility})
    if (!ReadLE(is, *p)) return false;
  return true;
}

bool CPhysParameter::Write(std::ostream& os) {
  Name.Write(os);
  for (double p :
       {Params.diameter, Params.zeroDistance, Params.surfaceDensity, Params.polarizability, Params.susceptibility})
    WriteLE(os, p);
  return os.good();
}

bool CPhysParameter::SameValues(const CPhysParameter& o) const {
  return Name.Collate(o.Name) == 0 && Params.diameter == o.Params.diameter &&
         Params.zeroDistance == o.Params.zeroDistance && Params.surfaceDensity == o.Params.surfaceDensity &&
         Params.polarizability == o.Params.polarizability && Params.susceptibility == o.Params.susceptibility;
}

// ---- the parameter record

const CPhysParameter& CHKPhysicalParams::BuiltInAdsorbent(int i) {
  return BuiltIns()[static_cast<size_t>(i >= 0 && i < kBuiltInAdsorbents ? i : kBuiltInAdsorbents - 1)];
}

const CPhysParameter& CHKPhysicalParams::BuiltInAdsorbate(int i) {
  return BuiltIns()[static_cast<size_t>(kBuiltInAdsorbents + (i >= 0 && i < kBuiltInAdsorbates ? i : 0))];
}

const CPhysParameter& CHKPhysicalParams::FallbackAdsorbate() {
  // A copy of its own: whatever is stored in the tables, a name that no row
  // has gets the plain nitrogen set.
  static const CPhysParameter nitrogen = BuiltInAdsorbate(0);
  return nitrogen;
}

void CHKPhysicalParams::Reset() {
  Adsorbents.Reset();
  Adsorbates.Reset();
  for (int i = 0; i < kBuiltInAdsorbents; ++i) Adsorbents[static_cast<size_t>(i)] = BuiltInAdsorbent(i);
  for (int i = 0; i < kBuiltInAdsorbates; ++i) Adsorbates[static_cast<size_t>(i)] = BuiltInAdsorbate(i);
  SelectedAdsorbent = kDefaultAdsorbent;
  AdsorbateName = CStr(u"N2");
}

bool CHKPhysicalParams::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v == 1) Reset();
  if (v >= 3)
    AdsorbateName.Read(is);
  else
    AdsorbateName.ReadAnsi(is, kNarrowNameBytes);
  if (!is) return false;
  if (v == 1) {
    // The one adsorbent set of the first version is not kept: the built-in
    // adsorbents and the default selection stay.
    CPhysParameter dropped;
    if (!dropped.Load(is)) return false;
  } else {
    if (!ReadLE(is, SelectedAdsorbent)) return false;
    if (!Adsorbents.Load(is)) return false;
  }
  if (!Adsorbates.Load(is)) return false;
  return !is.fail();
}

bool CHKPhysicalParams::Write(std::ostream& os) {
  AdsorbateName.Write(os);
  WriteLE(os, SelectedAdsorbent);
  if (!Adsorbents.Save(os) || !Adsorbates.Save(os)) return false;
  return os.good();
}

CPhysParameter* CHKPhysicalParams::GetParameter(int n) {
  if (n < 0) n = SelectedAdsorbent;
  return &Adsorbents.GetAt(static_cast<size_t>(n));
}

void CHKPhysicalParams::Select(int n) {
  if (n >= 0 && static_cast<size_t>(n) < Adsorbents.GetCount()) SelectedAdsorbent = static_cast<uint16_t>(n);
}

CPhysParameter* CHKPhysicalParams::GetAt(uint16_t n) { return &Adsorbates.GetAt(n); }

int CHKPhysicalParams::FindByName(const CStr& name) const {
  for (size_t i = 0; i < Adsorbates.GetCount(); ++i)
    if (Adsorbates[i].Name.CollateNoCase(name) == 0) return static_cast<int>(i);
  return -1;
}

const CPhysParameter* CHKPhysicalParams::GetByName(const CStr& name) const {
  const int i = FindByName(name);
  return i >= 0 ? &Adsorbates[static_cast<size_t>(i)] : &FallbackAdsorbate();
}

int CHKPhysicalParams::StoreParameter(const CPhysParameter& set) {
  int row = FindByName(set.Name);
  if (row < 0) row = FindByName(CStr());
  if (row < 0) return -1;
  Adsorbates[static_cast<size_t>(row)] = set;
  return row;
}
