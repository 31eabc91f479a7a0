#include "adsorptive/MetalTable.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "adsorptive/AdsorptiveQuantities.h"

namespace {

constexpr double kOxygenAtomicWeight = 15.9994;
constexpr uint16_t kVersion1Slots = 8;

CFmtNum Make(double lo, double hi, double dflt, int width, int decimals, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, SNumFormatSpec{width, decimals, 0}, SNumFormatSpec{0, decimals, 0}, units);
}

const MetalTable* g_database = nullptr;

// Atomic and oxide weights are molar masses: grams per mole of atoms or of
// formula units, a unit of their own (the sample masses are plain grams).
const CUnits& MetalMolarMassUnit() {
  static const CUnits units("UT_MolarMass", 10059);
  return units;
}

bool LessNoCase(const CStr& a, const CStr& b) { return a.CollateNoCase(b) < 0; }

bool ReadF64(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q.SetValue(v);
  return true;
}
bool ReadI16(std::istream& is, TFormattedNumeric<short>& q) {
  int16_t v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q.SetValue(v);
  return true;
}

}  // namespace

#define ZAD_FMT(Fn, ...)                            \
  const CFmtNum& Fn() {                             \
    static const CFmtNum fmt = Make(__VA_ARGS__);   \
    return fmt;                                     \
  }
ZAD_FMT(AtomicWeightFmt, 1, 500, 1.0, 7, 3, MetalMolarMassUnit())
ZAD_FMT(MetalCrossSectAreaFmt, 0, 10, 1.0, 7, 4, UT_AtomicArea())
ZAD_FMT(PercentOfSampleFmt, 0, 100, 0, 7, 3, UT_Percentage())
ZAD_FMT(PercentReducedFmt, 0, 100, 100, 6, 2, UT_Percentage())
ZAD_FMT(MetalAtomsFmt, 1, 99, 1, 2, 0, NoUnits())
ZAD_FMT(OxygenAtomsFmt, 0, 99, 0, 2, 0, NoUnits())
ZAD_FMT(MetalDensityFmt, 0, 100, 1.0, 7, 3, UT_Density())
ZAD_FMT(StoichiometryFactorFmt, 0.001, 100, 1.0, 7, 3, NoUnits())
#undef ZAD_FMT

// ---------------------------------------------------------------------------

void StoichiometryItem::Reset() {
  gas = GasDescription::Default();
  factor = 1.0;
}

bool StoichiometryItem::Read(std::istream& is) {
  if (!gas.Load(is)) return false;
  return zad::ReadLE(is, factor);
}

void StoichiometryItem::Write(std::ostream& os) const {
  const_cast<GasDescription&>(gas).Save(os);
  zad::WriteLE(os, factor);
}

const StoichiometryItem& StoParameters::DefaultItem() {
  static const StoichiometryItem item = [] {
    StoichiometryItem i;
    i.Reset();
    return i;
  }();
  return item;
}

void StoParameters::Reset() { items_.fill(DefaultItem()); }

void StoParameters::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  if (!ref.IsReading()) {
    for (const StoichiometryItem& i : items_) i.Write(ref.GetOStream());
    if (!ref.GetOStream()) ref.SetFail();
    return;
  }
  std::istream& is = ref.GetIStream();
  const uint16_t n = version == 1 ? kVersion1Slots : kCount;
  // A slot that fails is reset and the next one read, as long as the stream holds.
  for (uint16_t i = 0; i < n && is.good(); ++i)
    if (!items_[i].Read(is)) items_[i].Reset();
  if (!is.good()) ref.SetFail();
}

uint16_t StoParameters::FindItem(const CStr& name) const {
  const CFmtNum& f = ActiveGasPctConcFmt();
  for (uint16_t i = 0; i < kCount; ++i) {
    const GasDescription& g = items_[i].gas;
    const double c = g.GetActiveGasConcentration().GetValue();
    if (c > 0 && c < 100 && g.GetBlendComponentName() == name) return i;
    const CStr t = f.Format(c);
    if ((t == f.Format(0) || t == f.Format(100)) && g.GetName() == name) return i;
  }
  return kNotFound;
}

const StoichiometryItem& StoParameters::SetItem(const GasDescription& gas, double factor) {
  uint16_t i = FindItem(gas.GetName());
  // A slot that names no gas (empty or the default gas) is free. A fresh
  // set holds the default gas in every slot, so looking only for an empty
  // name would never store the built-in factors.
  if (i == kNotFound)
    for (uint16_t k = 0; k < kCount && i == kNotFound; ++k)
      if (!items_[k].IsSet()) i = k;
  if (i == kNotFound) return DefaultItem();
  items_[i].gas = gas;
  items_[i].factor = factor;
  return items_[i];
}

bool StoParameters::HasItems() const {
  for (const StoichiometryItem& i : items_)
    if (i.IsSet()) return true;
  return false;
}

// ---------------------------------------------------------------------------

void Metal::Reset() {
  name.Empty();
  atomicWeight = DAtomicWeight();
  crossSectArea = DMetalCrossSectArea();
  percentOfSample = DPercentOfSample();
  percentReduced = DPercentReduced();
  metalAtoms = IMetalAtoms();
  oxygenAtoms = IOxygenAtoms();
  density = DMetalDensity();
  sto.Reset();
  defaultFactor = 1.0;
}

void Metal::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  if (!ref.IsReading()) {
    std::ostream& os = ref.GetOStream();
    name.Write(os);
    for (double v : {atomicWeight.GetValue(), crossSectArea.GetValue(), percentOfSample.GetValue(),
                     percentReduced.GetValue()})
      zad::WriteLE(os, v);
    zad::WriteLE<int16_t>(os, metalAtoms.GetValue());
    zad::WriteLE<int16_t>(os, oxygenAtoms.GetValue());
    zad::WriteLE(os, density.GetValue());
    ::Serialize(ref, sto);
    zad::WriteLE(os, defaultFactor);
    if (!os) ref.SetFail();
    return;
  }
  std::istream& is = ref.GetIStream();
  // Fields an older version lacks keep their defaults.
  percentReduced = DPercentReduced();
  metalAtoms = IMetalAtoms();
  oxygenAtoms = IOxygenAtoms();
  bool ok = true;
  if (version <= 2) name.ReadAnsi(is, 16);
  else name.Read(is);
  ok = is.good() && ReadF64(is, atomicWeight) && ReadF64(is, crossSectArea) && ReadF64(is, percentOfSample);
  if (ok && version >= 4) ok = ReadF64(is, percentReduced) && ReadI16(is, metalAtoms) && ReadI16(is, oxygenAtoms);
  if (ok && version >= 2) ok = ReadF64(is, density);
  if (ok && version == 1) density.SetValue(g_database ? g_database->DensityOf(name) : 0.0);
  if (!ok) {
    ref.SetFail();
    return;
  }
  ::Serialize(ref, sto);
  if (ref.IsGood() && version >= 5) {
    double f = 0;
    if (!zad::ReadLE(is, f)) ref.SetFail();
    else defaultFactor = f;
  }
}

std::pair<bool, double> Metal::LookupStoichiometry(const CStr& gasName) const {
  if (gasName == GasDescription::Default().GetName()) return {true, sto.GetItem(0).factor};
  const uint16_t i = sto.FindItem(gasName);
  if (i == StoParameters::kNotFound) return {false, 0.0};
  return {true, sto.GetItem(i).factor};
}

double Metal::OxideMolecularWeight() const {
  return metalAtoms.GetValue() * atomicWeight.GetValue() + oxygenAtoms.GetValue() * kOxygenAtomicWeight;
}

SMetalOxideData Metal::ComputeOxideData(const CStr& gasName) const {
  SMetalOxideData d;
  d.oxideMolecularWeight = OxideMolecularWeight();
  d.atomicWeight = atomicWeight.GetValue();
  d.fractionReduced = percentReduced.GetValue() * 0.01;
  d.metalAtoms = metalAtoms.GetValue();
  d.oxygenAtoms = oxygenAtoms.GetValue();
  d.percentOfSample = percentOfSample.GetValue();
  d.name = name;
  d.crossSectionalArea = crossSectArea.GetValue();
  const auto [found, factor] = LookupStoichiometry(gasName);
  d.stoichiometryFactor = found ? factor : defaultFactor;
  d.defaultFactor = found ? 0 : 1;
  d.density = density.GetValue();
  return d;
}

// ---------------------------------------------------------------------------

MetalTable::MetalTable() : map_(&LessNoCase) {}

MetalTable& MetalTable::operator=(const MetalTable& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  metals_ = o.metals_;
  map_ = o.map_;
  return *this;
}

void MetalTable::Reset() {
  Metal scratch;
  GasDescription gas;
  const struct {
    unsigned name, mnemonic;
    double factor;
  } gases[] = {{3277, 3278, 2.0}, {3280, 3281, 2.0}, {3283, 3284, 1.0}};
  for (const auto& g : gases) {
    gas.SetName(CStr(g.name));
    gas.SetMnemonic(CStr(g.mnemonic));
    scratch.sto.SetItem(gas, g.factor);
  }
  metals_.clear();
  const struct {
    unsigned name;
    double weight, area, density;
  } metals[] = {{3160, 51.996, 0.0635, 7.19},  {3161, 58.933, 0.0662, 8.9},  {3162, 63.54, 0.068, 8.96},
                {3163, 95.94, 0.073, 10.22},   {3164, 58.71, 0.0649, 8.902}, {3165, 106.4, 0.0787, 12.02},
                {3166, 195.09, 0.08, 21.45},   {3167, 186.2, 0.0649, 21.02}, {3168, 102.905, 0.0752, 12.41},
                {3169, 107.868, 0.0869, 10.5}};
  for (const auto& m : metals) {
    scratch.name = CStr(m.name);
    scratch.atomicWeight = DAtomicWeight(m.weight);
    scratch.crossSectArea = DMetalCrossSectArea(m.area);
    scratch.density = DMetalDensity(m.density);
    metals_.push_back(scratch);
  }
}

void MetalTable::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  if (!ref.IsGood()) return;
  if (!ref.IsReading()) {
    std::ostream& os = ref.GetOStream();
    zad::WriteLE<uint16_t>(os, GetCount());
    zad::WriteLE<uint16_t>(os, 0);
    ::Serialize(ref, prototype_);
    for (Metal& m : metals_) ::Serialize(ref, m);
    return;
  }
  std::istream& is = ref.GetIStream();
  uint16_t n = 0, reserved = 0;
  if (!zad::ReadLE(is, n) || !zad::ReadLE(is, reserved)) {
    ref.SetFail();
    return;
  }
  ::Serialize(ref, prototype_);
  if (!ref.IsGood()) return;
  // Each stored metal takes at least its version byte, text tag and numbers:
  // a count the rest of the stream cannot hold is refused before it is used.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * 40 > left) {
    ref.SetFail();
    return;
  }
  metals_.resize(n, prototype_);
  for (Metal& m : metals_) {
    ::Serialize(ref, m);
    if (!ref.IsGood()) return;
  }
}

uint16_t MetalTable::FindMetal(const CStr& name) const {
  for (uint16_t i = 0; i < metals_.size(); ++i)
    if (metals_[i].name == name) return i;
  return kNotFound;
}

bool MetalTable::HasMetalLoading() const {
  for (const Metal& m : metals_)
    if (m.IsLoaded()) return true;
  return false;
}

double MetalTable::DensityOf(const CStr& name) const {
  const uint16_t i = FindMetal(name);
  return i == kNotFound ? 0.0 : metals_[i].density.GetValue();
}

const MetalTable::StoMap& MetalTable::RebuildStoichiometryMap() {
  map_.clear();
  for (const Metal& m : metals_) map_[m.name].CopyItems(m.sto);
  return map_;
}

void MetalTable::ApplyStoichiometryMap(const StoMap& map) {
  for (Metal& m : metals_) {
    auto it = map.find(m.name);
    if (it != map.end()) m.sto.CopyItems(it->second);
  }
}

void SetMetalDatabase(const MetalTable* table) { g_database = table; }

// ---------------------------------------------------------------------------

MetalSubset::MetalSubset(CCoordSubset* parent) : CCoordSubset(parent) {
  table.Reset();
  RegisterKey();
}

bool MetalSubset::Read(std::istream& is) {
  SStreamRef ref(&is);
  ::Serialize(ref, table);
  return ref.IsGood();
}

bool MetalSubset::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, table);
  return ref.IsGood();
}
