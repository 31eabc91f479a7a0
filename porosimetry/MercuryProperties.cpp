#include "porosimetry/MercuryProperties.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/Log.h"
#include "core/StreamUtil.h"

namespace {

const double kBuiltInRows[][2] = {
    {18.0, 13.5512}, {19.0, 13.5487}, {20.0, 13.5462}, {21.0, 13.5438}, {22.0, 13.5413}, {22.2, 13.5408},
    {22.4, 13.5403}, {22.6, 13.5399}, {22.8, 13.5394}, {23.0, 13.5389}, {23.2, 13.5384}, {23.4, 13.5379},
    {23.6, 13.5374}, {23.8, 13.5369}, {24.0, 13.5364}, {24.2, 13.5359}, {24.4, 13.5354}, {24.6, 13.5350},
    {24.8, 13.5345}, {25.0, 13.5340}, {25.2, 13.5335}, {25.4, 13.5330}, {25.6, 13.5325}, {25.8, 13.5320},
    {26.0, 13.5315}, {26.2, 13.5310}, {26.4, 13.5305}, {26.6, 13.5301}, {26.8, 13.5296}, {27.0, 13.5291},
    {27.2, 13.5286}, {27.4, 13.5281}, {27.6, 13.5276}, {27.8, 13.5271}, {28.0, 13.5266}, {29.0, 13.5242},
    {30.0, 13.5217}, {31.0, 13.5193}, {32.0, 13.5168}, {33.0, 13.5144}};
static_assert(sizeof(kBuiltInRows) / sizeof(kBuiltInRows[0]) == 40);

}  // namespace

void CMercuryDensityEntry::Reset() {
  Temperature = DHGTemperature();
  Density = DHgDensity();
}

bool CMercuryDensityEntry::Read(std::istream& is) {
  SStreamRef ref(&is);
  ::Serialize(ref, Temperature);
  ::Serialize(ref, Density);
  return ref.IsGood();
}

bool CMercuryDensityEntry::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Temperature);
  ::Serialize(ref, Density);
  return ref.IsGood();
}

void CMercuryDensityTable::Reset() {
  Prototype.Reset();
  Rows.clear();
  for (const auto& r : kBuiltInRows) Rows.emplace_back(r[0], r[1]);
}

bool CMercuryDensityTable::Read(std::istream& is) {
  uint16_t count = 0, reserved = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, reserved)) return false;
  CMercuryDensityEntry proto;
  if (!proto.Load(is)) return false;
  int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * 17 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<CMercuryDensityEntry> rows(count, proto);
  for (CMercuryDensityEntry& r : rows)
    if (!r.Load(is)) return false;
  Prototype = proto;
  Rows = std::move(rows);
  return true;
}

bool CMercuryDensityTable::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint16_t>(Rows.size()));
  zad::WriteLE(os, static_cast<uint16_t>(0));
  if (!Prototype.Save(os)) return false;
  for (CMercuryDensityEntry& r : Rows)
    if (!r.Save(os)) return false;
  return os.good();
}

DHgDensity CMercuryDensityTable::GetDensityAt(double t) const {
  if (Rows.empty()) return DHgDensity();
  if (Rows.size() == 1) return DHgDensity(Rows[0].Density.GetValue());
  size_t hi = 0;
  if (NHgPoro::IsAtMostAtDisplayPrecision(Rows.back().Temperature, t)) hi = Rows.size() - 1;
  else if (t < Rows.front().Temperature) hi = 1;
  else {
    hi = 1;
    while (hi < Rows.size() - 1 && !(Rows[hi].Temperature > t)) ++hi;
  }
  const CMercuryDensityEntry& lo = Rows[hi - 1];
  const CMercuryDensityEntry& up = Rows[hi];
  double d = lo.Density;
  if (up.Temperature.GetValue() != lo.Temperature.GetValue())
    d = up.Density + (t - up.Temperature) * (up.Density - lo.Density) / (up.Temperature - lo.Temperature);
  DHgDensity result(d);
  // A density outside what mercury can have (an extrapolation beyond a
  // laboratory's own rows) gives the density of mercury at 25 °C, said in
  // the log so that the figure is not taken for the table's.
  if (result.IsInRange()) return result;
  const DHgDensity fallback;
  LogWarning(CStr::FromUtf8("The mercury density from the table at " + DHGTemperature(t).GetTextWithUnit().ToUtf8() +
                            " (" + result.FormatWithUnit().ToUtf8() +
                            ") is outside what mercury can have; the default density " + fallback.GetTextWithUnit().ToUtf8() + " is used."));
  return fallback;
}

CMercuryProperties::CMercuryProperties(bool densityTableModel) : DensityTableModel(densityTableModel) {
  DensityType = DensityTableModel ? kDensityTable : kFixedDensity;
}

void CMercuryProperties::Reset() {
  AdvancingContactAngle = DContactAngle();
  RecedingContactAngle = DContactAngle();
  SurfaceTension = DHgSurfaceTension();
  DensityType = DensityTableModel ? kDensityTable : kFixedDensity;
  Density = DHgDensity();
  DensityTable.Reset();
  LinearCompressibility = DLinearCompressibility();
  QuadraticCompressibility = DQuadraticCompressibility();
}

bool CMercuryProperties::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  ::Serialize(ref, AdvancingContactAngle);
  ::Serialize(ref, RecedingContactAngle);
  ::Serialize(ref, SurfaceTension);
  DensityType = kFixedDensity;
  if (v >= 3) ref.Value(DensityType);
  ::Serialize(ref, Density);
  if (v >= 3) ::Serialize(ref, static_cast<CDataContainer&>(DensityTable));
  else DensityTable.Reset();
  LinearCompressibility = DLinearCompressibility();
  QuadraticCompressibility = DQuadraticCompressibility();
  if (v >= 2) {
    ::Serialize(ref, LinearCompressibility);
    ::Serialize(ref, QuadraticCompressibility);
  }
  return ref.IsGood();
}

bool CMercuryProperties::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, AdvancingContactAngle);
  ::Serialize(ref, RecedingContactAngle);
  ::Serialize(ref, SurfaceTension);
  ref.Value(DensityType);
  ::Serialize(ref, Density);
  ::Serialize(ref, static_cast<CDataContainer&>(DensityTable));
  ::Serialize(ref, LinearCompressibility);
  ::Serialize(ref, QuadraticCompressibility);
  return ref.IsGood();
}

DHgDensity CMercuryProperties::GetDensity(std::optional<double> measuredTemperature, bool useDefaultTemperature) const {
  if (DensityType == kDensityTable) {
    if (measuredTemperature) return DensityTable.GetDensityAt(*measuredTemperature);
    if (useDefaultTemperature) return DensityTable.GetDensityAt(DHGTemperature().GetValue());
  }
  return Density;
}
