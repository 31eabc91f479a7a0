#include "porosimetry/DensityTableRules.h"

#include <algorithm>

namespace NHgDensityTable {

namespace {

constexpr double kClearedTemperature = 25.2;
constexpr double kClearedDensity = 13.5335;

CStr ShownTemperature(double v) { return NHgPoro::HGTemperatureFmt().Format(v); }
CStr ShownDensity(double v) { return NHgPoro::HgDensityFmt().Format(v); }

double T(const CMercuryDensityTable& t, size_t i) { return t.Rows[i].Temperature.GetValue(); }
double D(const CMercuryDensityTable& t, size_t i) { return t.Rows[i].Density.GetValue(); }

// a is not below b as the two show.
bool AtMostShown(double a, double b) { return a <= b || ShownTemperature(a) == ShownTemperature(b); }

}  // namespace

bool AcceptsTemperature(const CMercuryDensityTable& t, size_t row, double temperature) {
  if (row > 0 && row - 1 < t.Rows.size() && AtMostShown(temperature, T(t, row - 1))) return false;
  if (row + 1 < t.Rows.size() && AtMostShown(T(t, row + 1), temperature)) return false;
  return true;
}

bool ProposeRow(const CMercuryDensityTable& t, size_t i, double& temperature, double& density) {
  const size_t n = t.Rows.size();
  if (n >= kMaxRows || i > n) return false;
  if (n == 0) {
    temperature = kClearedTemperature;
    density = kClearedDensity;
    return true;
  }
  if (i == 0) {
    temperature = n == 1 ? T(t, 0) - 1.0 : 2 * T(t, 0) - T(t, 1);
    density = n == 1 ? D(t, 0) + 0.005 : 2 * D(t, 0) - D(t, 1);
  } else if (i == n) {
    temperature = n == 1 ? T(t, 0) + 1.0 : 2 * T(t, n - 1) - T(t, n - 2);
    density = n == 1 ? D(t, 0) - 0.005 : 2 * D(t, n - 1) - D(t, n - 2);
  } else {
    temperature = (T(t, i - 1) + T(t, i)) * 0.5;
    density = (D(t, i - 1) + D(t, i)) * 0.5;
  }
  const CFmtNum& tf = NHgPoro::HGTemperatureFmt();
  const CFmtNum& df = NHgPoro::HgDensityFmt();
  temperature = std::clamp(temperature, tf.minimum, tf.maximum);
  density = std::clamp(density, df.minimum, df.maximum);
  for (size_t k : {i, i - 1}) {
    if (k >= n) continue;  // i - 1 wraps for i = 0
    if (ShownTemperature(temperature) == ShownTemperature(T(t, k)) || ShownDensity(density) == ShownDensity(D(t, k)))
      return false;
  }
  return true;
}

bool InsertRow(CMercuryDensityTable& t, size_t i) {
  double temperature = 0, density = 0;
  if (!ProposeRow(t, i, temperature, density)) return false;
  t.Rows.insert(t.Rows.begin() + static_cast<std::ptrdiff_t>(i), CMercuryDensityEntry(temperature, density));
  return true;
}

bool DeleteRow(CMercuryDensityTable& t, size_t i) {
  if (t.Rows.size() <= 1 || i >= t.Rows.size()) return false;
  t.Rows.erase(t.Rows.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

void ClearTable(CMercuryDensityTable& t) {
  t.Rows.assign(1, CMercuryDensityEntry(kClearedTemperature, kClearedDensity));
}

}  // namespace NHgDensityTable
