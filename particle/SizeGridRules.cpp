#include "particle/SizeGridRules.h"

#include <algorithm>
#include <cmath>

#include "particle/ParticleQuantities.h"

namespace NPartlib {

namespace {

constexpr double kCumulativeMin = 0.0;
constexpr double kCumulativeMax = 1.0;

bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// The mean of two neighbours as the field shows it, read back, so that the
// new row holds exactly the digits the user sees.
double RoundedMean(const CFmtNum& fmt, double a, double b) {
  const double mean = (a + b) / 2.0;
  double back = mean;
  if (!fmt.ParseText(fmt.FormatField(mean), nullptr, back) || !std::isfinite(back)) return mean;
  return back;
}

// A typed text in the quantity's display unit, clamped to its range; empty
// when the text holds no number.
template <class Q>
bool ReadClamped(const CStr& text, double lo, double hi, double& value) {
  Q q;
  double parsed = 0;
  if (!q.Parse(text, nullptr, parsed) || !std::isfinite(parsed)) return false;
  value = std::clamp(parsed, lo, hi);
  return true;
}

}  // namespace

double DefaultSizeForRow(const CParticleSizeList& list, unsigned row) {
  const CFmtNum& fmt = DParticleSize().GetFmt();
  const double lo = fmt.minimum, hi = fmt.maximum;
  const std::vector<double>& v = list.Values();
  const size_t n = v.size();
  if (n == 0) return lo;
  if (n == 1) {
    const double d = row > 0 ? 2.0 * v[0] : v[0] / 2.0;
    return Within(d, lo, hi) ? d : (row > 0 ? hi : lo);
  }
  if (row >= n) {
    const double d = 2.0 * v[n - 1] - v[n - 2];
    return Within(d, lo, hi) ? d : hi;
  }
  if (row == 0) {
    const double d = 2.0 * v[0] - v[1];
    return Within(d, lo, hi) ? d : lo;
  }
  return RoundedMean(fmt, v[row - 1], v[row]);
}

double DefaultCumulativeForRow(const CCumulativeList& list, unsigned row) {
  const std::vector<double>& v = list.Values();
  const size_t n = v.size();
  const double lo = kCumulativeMin, hi = kCumulativeMax;
  if (n == 0) return lo;
  if (n == 1) {
    const double d = row > 0 ? v[0] / 2.0 : 2.0 * v[0];
    return Within(d, lo, hi) ? d : (row > 0 ? lo : hi);
  }
  if (row >= n) {
    const double d = 2.0 * v[n - 1] - v[n - 2];
    return Within(d, lo, hi) ? d : lo;
  }
  if (row == 0) {
    const double d = 2.0 * v[0] - v[1];
    return Within(d, lo, hi) ? d : hi;
  }
  return RoundedMean(DCumulativeValue().GetFmt(), v[row - 1], v[row]);
}

bool InsertSizeRow(CParticleSizeList& list, unsigned row) {
  const unsigned n = list.GetCount();
  if (row > n || n >= kMaxGridRows) return false;
  const CFmtNum& fmt = DParticleSize().GetFmt();
  const double d = DefaultSizeForRow(list, row);
  if (!Within(d, fmt.minimum, fmt.maximum)) return false;
  if (n > 1) {
    const std::vector<double>& v = list.Values();
    const bool ordered = row == 0 ? d < v[0] : row == n ? d > v[n - 1] : v[row - 1] < d && d < v[row];
    if (!ordered) return false;
  }
  // InsertSorted puts d where the order says, which is row, and refuses a
  // size that would show like a neighbour.
  return list.InsertSorted(DParticleSize(d)) >= 0;
}

bool InsertCumulativeRow(CCumulativeList& list, unsigned row) {
  const unsigned n = list.GetCount();
  if (row > n || n >= kMaxGridRows) return false;
  const double d = DefaultCumulativeForRow(list, row);
  if (!Within(d, kCumulativeMin, kCumulativeMax)) return false;
  if (n > 1) {
    const std::vector<double>& v = list.Values();
    const bool ordered = row == 0 ? d > v[0] : row == n ? d < v[n - 1] : v[row] < d && d < v[row - 1];
    if (!ordered) return false;
  }
  return list.InsertAt(d, row);
}

bool DeleteSizeRow(CParticleSizeList& list, unsigned row) {
  list.RemoveAt(row);
  return list.GetCount() > 0;
}

bool DeleteCumulativeRow(CCumulativeList& list, unsigned row) {
  list.RemoveAt(row);
  return list.GetCount() > 0;
}

bool ValidateSizeCell(const CParticleSizeList& list, unsigned row, const CStr& text) {
  const std::vector<double>& v = list.Values();
  const size_t n = v.size();
  if (row >= n) return true;
  const CFmtNum& fmt = DParticleSize().GetFmt();
  double s = 0;
  if (!ReadClamped<DParticleSize>(text, fmt.minimum, fmt.maximum, s) || !fmt.IsInRange(s)) return false;
  if (n == 1) return true;
  if (row == 0) return s < v[1];
  if (row == n - 1) return s > v[n - 2];
  return v[row - 1] < s && s < v[row + 1];
}

bool ValidateCumulativeCell(const CCumulativeList& list, unsigned row, const CStr& text, ECumulativeSense sense) {
  const std::vector<double>& v = list.Values();
  const size_t n = v.size();
  if (row >= n) return true;
  double s = 0;
  if (!ReadClamped<DCumulativeValue>(text, kCumulativeMin, kCumulativeMax, s)) return false;
  if (sense == ECumulativeSense::Inverted) s = 1.0 - s;
  if (!Within(s, kCumulativeMin, kCumulativeMax)) return false;
  if (n == 1) return true;
  if (row == 0) return s > v[1];
  if (row == n - 1) return s < v[n - 2];
  return v[row + 1] < s && s < v[row - 1];
}

void StoreSizeCell(CParticleSizeList& list, unsigned row, const CStr& text) {
  if (row >= list.GetCount()) list.InsertSorted(DParticleSize(DefaultSizeForRow(list, row)));
  if (row >= list.GetCount()) return;
  const CFmtNum& fmt = DParticleSize().GetFmt();
  double s = 0;
  if (!ReadClamped<DParticleSize>(text, fmt.minimum, fmt.maximum, s)) return;
  const std::vector<double>& v = list.Values();
  const double below = row == 0 ? fmt.minimum / 2.0 : v[row - 1];
  const double above = row + 1 >= v.size() ? 2.0 * fmt.maximum : v[row + 1];
  if (!(below < s && s < above)) return;
  list.ReplaceAt(row, s);
}

void StoreCumulativeCell(CCumulativeList& list, unsigned row, const CStr& text, ECumulativeSense sense) {
  if (row >= list.GetCount()) list.Append(DefaultCumulativeForRow(list, row));
  if (row >= list.GetCount()) return;
  double s = 0;
  if (!ReadClamped<DCumulativeValue>(text, kCumulativeMin, kCumulativeMax, s)) return;
  if (sense == ECumulativeSense::Inverted) s = 1.0 - s;
  list.SetAt(row, DCumulativeValue(s));
}

void ResetSizeRows(CParticleSizeList& list) {
  list.Reset();
  list.Add(0.1);
}

void ResetCumulativeRows(CCumulativeList& list, ECumulativeSense sense) {
  list.Reset();
  list.Append(sense == ECumulativeSense::Inverted ? 0.0 : 1.0);
}

}  // namespace NPartlib
