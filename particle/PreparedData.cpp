#include "particle/PreparedData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/FormatText.h"
#include "core/QdPoint.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/CumulativeVsSize.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleQuantities.h"
#include "particle/TestData.h"
#include "reports/framework/PointInterpolator.h"

namespace NPartlib {

namespace {

constexpr double kPi = 3.14159265;
// Exponent and shape factor of each basis: volume, area, number, mass.
constexpr double kExponent[4] = {3, 2, 0, 3};
constexpr double kShape[4] = {kPi / 6, kPi, 1, kPi / 6};

const std::vector<double>& NoValues() {
  static const std::vector<double> none;
  return none;
}

// An interpolator over (ln size, value) with x rising; sizes that have no
// logarithm are left out, and a grid the interpolator cannot index gives
// none.
std::unique_ptr<CPointInterpolator> MakeInterpolator(const std::vector<double>& sizes,
                                                     const std::vector<double>& values) {
  const size_t n = std::min(sizes.size(), values.size());
  std::vector<CQdPoint> points;
  points.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (sizes[i] > 0 && std::isfinite(sizes[i]) && std::isfinite(values[i]))
      points.emplace_back(std::log(sizes[i]), values[i]);
  if (points.empty() || points.size() > 65535) return nullptr;
  auto curve = std::make_unique<CPointInterpolator>();
  if (!curve->Build(points, static_cast<uint16_t>(points.size()), 0, 0, false, false, 2500)) return nullptr;
  return curve;
}

bool VqxmosCompatable() {
  const CParticleAppData* app = CParticleAppData::Get();
  return app && app->IsVqxmosCompatable();
}

// The derivative of w over descending sizes a, smoothed over nine points of
// an even log-size grid, at each of the given sizes.
std::vector<double> SmoothedDerivative(const std::vector<double>& a, const std::vector<double>& w) {
  const size_t n = a.size();
  if (n == 0 || w.size() != n) return {};
  const size_t m = std::max<size_t>(n, 8);
  auto lg = [](double s) { return s > 0 ? std::log10(s) : -1e20; };
  const double start = lg(a[0]);
  const double step = n > 1 && a[0] > 0 && a[n - 1] > 0 ? -std::log10(a[0] / a[n - 1]) / static_cast<double>(n - 1) : 0;
  std::vector<double> grid(m, 0.0);
  size_t k = 0;
  for (size_t j = 0; j < n; ++j) {
    const double g = start + step * static_cast<double>(j);
    while (k + 1 < n && lg(a[k + 1]) >= g) ++k;
    if (k + 1 < n) {
      const double x0 = lg(a[k]), x1 = lg(a[k + 1]);
      grid[j] = x0 == x1 ? w[k] : w[k] + (g - x0) * (w[k + 1] - w[k]) / (x1 - x0);
    } else {
      grid[j] = w[n - 1];
    }
  }
  auto at = [&](long j) {
    const long last = static_cast<long>(m) - 1;
    if (j < 0) return 2 * grid[0] - grid[static_cast<size_t>(std::min(-j, last))];
    if (j > last) return 2 * grid[m - 1] - grid[static_cast<size_t>(std::max(2 * last - j, 0L))];
    return grid[static_cast<size_t>(j)];
  };
  std::vector<double> d(m, 0.0);
  for (size_t j = 0; j < m; ++j) {
    const long c = static_cast<long>(j);
    double sum = 0;
    for (long q = 1; q <= 4; ++q) sum += static_cast<double>(q) * (at(c - q) - at(c + q));
    d[j] = sum / 60.0;
  }
  std::vector<double> out(n, 0.0);
  size_t p = 0;
  double slope = 0;
  for (size_t i = 0; i < n; ++i) {
    const double x = lg(a[i]);
    while (p + 1 < n && start + step * static_cast<double>(p) > x) {
      slope = step != 0 ? (d[p + 1] - d[p]) / step : 0;
      ++p;
    }
    out[i] = d[p] + (x - (start + step * static_cast<double>(p))) * slope;
  }
  return out;
}

}  // namespace

CBasePreparedTestData::CBasePreparedTestData() = default;
CBasePreparedTestData::~CBasePreparedTestData() = default;

void CBasePreparedTestData::Assign(const std::vector<double>& sizes, const std::vector<double>& values,
                                   uint16_t basis, double x) {
  storedBasis_ = basis < 4 ? basis : 3;
  const size_t n = std::min(sizes.size(), values.size());
  sizes_.assign(sizes.begin(), sizes.begin() + static_cast<long>(n));
  std::vector<double>& stored = cumulative_[storedBasis_];
  stored.assign(values.begin(), values.begin() + static_cast<long>(n));
  if (x > 0 && x < 1)
    for (double& c : stored) c = 1 - x + x * c;
  BuildInterpolator(storedBasis_);
}

std::shared_ptr<CBasePreparedTestData> CBasePreparedTestData::CreateFromTest(const CVedezeTestData& test, double x,
                                                                             uint16_t basis, uint8_t origin) {
  auto out = std::make_shared<CBasePreparedTestData>();
  const CReducedParticleData& reduced = test.GetReduced();
  out->origin_ = origin;
  out->Assign(reduced.GetSizes().Values(), reduced.GetCumulative().Values(), basis, x);
  return out;
}

std::shared_ptr<CBasePreparedTestData> CBasePreparedTestData::CreateFromTable(const CCumulativeVsSize& table, double x,
                                                                              uint8_t origin) {
  auto out = std::make_shared<CBasePreparedTestData>();
  out->origin_ = origin;
  out->Assign(table.GetSizeList().Values(), table.GetCumulativeList().Values(), table.GetBasis(), x);
  return out;
}

std::shared_ptr<CBasePreparedTestData> CBasePreparedTestData::CreateFromEntered(const CEnteredData& entered,
                                                                                uint8_t origin) {
  return CreateFromTable(entered.GetTable(), 1.0, origin);
}

std::shared_ptr<CBasePreparedTestData> CBasePreparedTestData::CreateMerged(const CVedezeTestData& test,
                                                                           const CMergeData& merge, uint8_t origin) {
  const CCumulativeVsSize& table = merge.GetTable();
  const uint16_t basis = table.GetBasis() < 4 ? table.GetBasis() : 3;
  const std::shared_ptr<CBasePreparedTestData> t = CreateFromTest(test, 1.0, basis, origin);
  const std::vector<double>& ts = table.GetSizeList().Values();
  const std::vector<double>& tv = table.GetCumulativeList().Values();
  const size_t m = std::min(ts.size(), tv.size());
  const size_t n = t->sizes_.size();
  if (m == 0 || n == 0) return t;
  const double s0 = ts[0], u0 = tv[0], last = tv[m - 1];
  bool flag = false;
  if (merge.MergeOption != 0) {
    const double d = t->InterpolateAtSize(2, s0);
    const double f = u0, g = InterpolateTable(table, t->sizes_[n - 1]);
    flag = d > 0 && f - g > 0;
  }
  // The junction: the last test size below the table's first, one lower when
  // that size lies closer (on a log scale) to the one before than to s0.
  size_t c = n - 1;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (s0 <= t->sizes_[i + 1]) {
      c = i;
      break;
    }
  }
  if (c > 0 && t->sizes_[c - 1] > 0 && t->sizes_[c] > 0 &&
      t->sizes_[c] / t->sizes_[c - 1] > (s0 / t->sizes_[c]) * (s0 / t->sizes_[c]))
    --c;
  const std::vector<double>& own = t->cumulative_[basis];
  const double o = t->InterpolateAtSize(basis, s0);
  auto out = std::make_shared<CBasePreparedTestData>();
  out->origin_ = origin;
  out->storedBasis_ = basis;
  out->merged_ = flag;
  std::vector<double> sizes, values;
  for (size_t i = 0; i <= c && i < own.size(); ++i) sizes.push_back(t->sizes_[i]);
  if (!flag) {
    // The test's value at the junction becomes the table's first value.
    const double w = o;
    for (size_t i = 0; i < sizes.size(); ++i) values.push_back(w < 1 ? u0 + (own[i] - w) * (1 - u0) / (1 - w) : u0);
    for (size_t k = 0; k < m; ++k) values.push_back(tv[k]);
  } else {
    const double f = u0, g = InterpolateTable(table, t->sizes_[n - 1]);
    const double w = 1.0;
    for (size_t i = 0; i < sizes.size(); ++i) values.push_back((own[i] - o) * (f - g) + (u0 - last) * w + last);
    for (size_t k = 0; k < m; ++k) values.push_back((tv[k] - last) * w + last);
    const double span = values.front() - values.back();
    const double scale = span > 0 ? (1 - last) / span : 0.0;
    for (double& v : values) v = (v - last) * scale + last;
  }
  for (size_t k = 0; k < m; ++k) sizes.push_back(ts[k]);
  out->sizes_ = std::move(sizes);
  out->cumulative_[basis] = std::move(values);
  out->factorA_[basis] = 1.0;
  out->BuildInterpolator(basis);
  return out;
}

const std::vector<double>& CBasePreparedTestData::Values(uint16_t row) const {
  return row < 4 ? cumulative_[row] : NoValues();
}

bool CBasePreparedTestData::IsBasisComputed(uint16_t row) const { return row < 4 && interpolators_[row] != nullptr; }

void CBasePreparedTestData::BuildInterpolator(uint16_t row) {
  if (row < 4) interpolators_[row] = MakeInterpolator(sizes_, cumulative_[row]);
}

void CBasePreparedTestData::ComputeBasis(uint16_t row) {
  if (row >= 4 || interpolators_[row]) return;
  if (VqxmosCompatable() && storedBasis_ == 3 && (row == 1 || row == 2)) {
    ComputeSmoothed(row);
  } else {
    if (cumulative_[storedBasis_].empty()) return;
    ComputeConverted(row);
  }
  BuildInterpolator(row);
  TFormattedNumeric<double> sum = row == 1 ? TFormattedNumeric<double>(DPartSpecificArea())
                                            : TFormattedNumeric<double>(DSpecificNumber());
  if ((row == 1 || row == 2) && factorA_[row] == 1.0 && FindResult(sum)) factorA_[row] = sum.GetValue();
}

void CBasePreparedTestData::ComputeSmoothed(uint16_t row) {
  factorA_[row] = 1.0;
  const size_t n = sizes_.size();
  const std::vector<double>& stored = cumulative_[storedBasis_];
  std::vector<double> a(n), w(n);
  for (size_t i = 0; i < n; ++i) {
    a[i] = sizes_[n - 1 - i];
    w[i] = 1.0 - (n - 1 - i < stored.size() ? stored[n - 1 - i] : 0.0);
  }
  std::vector<double> d = SmoothedDerivative(a, w);
  if (d.size() != n) return;
  auto weight = [&](size_t i) { return row == 1 ? a[i] : std::pow(a[i] / 10000.0, 3); };
  double sum = 0;
  for (size_t i = 0; i < n; ++i)
    if (d[i] > 0 && weight(i) > 0) sum += d[i] / weight(i);
  if (sum > 0)
    for (size_t i = 0; i < n; ++i) d[i] = weight(i) > 0 ? d[i] / (weight(i) * sum) : 0.0;
  (row == 1 ? areaSum_ : numberSum_) = sum;
  std::vector<double>& out = cumulative_[row];
  out.assign(n, 0.0);
  double acc = 0;
  for (size_t k = 0; k < n; ++k) {
    acc += std::max(d[k], 0.0);
    out[n - 1 - k] = acc;
  }
}

void CBasePreparedTestData::ComputeConverted(uint16_t row) {
  const std::vector<double>& q = cumulative_[storedBasis_];
  const size_t n = std::min(q.size(), sizes_.size());
  if (n == 0) return;
  const double p = kExponent[row] - kExponent[storedBasis_];
  std::vector<double> out(n, 0.0);
  double d = q[n - 1];
  for (size_t i = n - 1; i-- > 0;) {
    if (q[i] < d) {
      out[i] = out[i + 1];
      d = q[i + 1];
    } else {
      out[i] = out[i + 1] + (q[i] - d) * std::pow(sizes_[i] * sizes_[i + 1], p / 2);
      d = q[i];
    }
  }
  double t = kShape[row] / kShape[storedBasis_];
  const double u = sampleDensity_ * 1e-9;
  if (storedBasis_ == 3 && u > 0) t /= u;
  if (row == 3 && u > 0) t *= u;
  if (!(t > 0) || !std::isfinite(t)) t = 1;
  factorA_[row] = t * factorA_[storedBasis_];
  const double f = out[0] > 0 && std::isfinite(out[0]) ? 1.0 / out[0] : 1.0;
  for (double& v : out) v *= f;
  factorA_[row] /= f;
  if (factorA_[storedBasis_] == 1.0) factorA_[row] = 1.0;
  cumulative_[row] = std::move(out);
}

double CBasePreparedTestData::GetGeoMeanSize(unsigned i) const {
  return i + 1 < sizes_.size() ? std::sqrt(sizes_[i] * sizes_[i + 1]) : 0.0;
}

double CBasePreparedTestData::GetCumulative(uint16_t row, unsigned i) const {
  const std::vector<double>& q = Values(row);
  return i < q.size() ? q[i] : 0.0;
}

double CBasePreparedTestData::GetIntervalAmount(uint16_t row, unsigned i) const {
  const std::vector<double>& q = Values(row);
  return i + 1 < q.size() ? q[i] - q[i + 1] : 0.0;
}

double CBasePreparedTestData::GetFrequency(uint16_t row, unsigned i) const {
  const double ratio = i + 1 < sizes_.size() && sizes_[i] != 0 ? sizes_[i + 1] / sizes_[i] : 0.0;
  const double decades = ratio > 0 ? std::log10(ratio) : -1e20;
  return GetIntervalAmount(row, i) / decades;
}

double CBasePreparedTestData::InterpolateAtSize(uint16_t row, double size) {
  ComputeBasis(row);
  if (row >= 4 || !interpolators_[row] || !(size > 0)) return 0.0;
  return interpolators_[row]->Interpolate(std::log(size));
}

double CBasePreparedTestData::SizeAtCumulative(uint16_t row, double v) {
  ComputeBasis(row);
  const std::vector<double>& q = Values(row);
  const size_t n = std::min(q.size(), sizes_.size());
  if (n == 0) return 0.0;
  const std::vector<double>& s = sizes_;
  if (v >= q[0]) {
    for (size_t i = 0; i + 2 < n; ++i)
      if (q[i] != q[i + 1]) return s[i];
    return s[0];
  }
  if (v < q[n - 1]) {
    for (size_t i = n - 1; i >= 1; --i)
      if (q[i] != q[i - 1]) return s[i];
    return s[n - 1];
  }
  size_t i = 0;
  while (i + 1 < n && q[i + 1] > v) ++i;
  if (i + 1 < n && q[i + 1] == v) ++i;
  size_t j = n - 1;
  while (j > 0 && v > q[j - 1]) --j;
  if (j > 0 && q[j - 1] == v) --j;
  double a = q[i] - v;
  const double b = q[j] - v;
  if (a == 0 && b != 0) return s[i];
  if (a == 0 && b == 0) {
    if (q[n - 1] >= v) return s[i];
    if (v >= q[0]) return s[j];
    return std::sqrt(s[i] * s[j]);
  }
  if (b == 0) return s[j];
  if (!(s[i] > 0) || !(s[j] > 0) || !interpolators_[row]) return std::sqrt(std::max(s[i] * s[j], 0.0));
  double lo = std::log(s[i]), hi = std::log(s[j]);
  while (std::fabs(hi - lo) > 1e-6) {
    const double mid = 0.5 * (lo + hi);
    const double r = interpolators_[row]->Interpolate(mid) - v;
    if (r == 0) return std::exp(mid);
    if (r * a <= 0) {
      hi = mid;
    } else {
      lo = mid;
      a = r;
    }
  }
  return std::exp(0.5 * (lo + hi));
}

bool CBasePreparedTestData::IsUniquelyReached(uint16_t row, double v) {
  ComputeBasis(row);
  const std::vector<double>& q = Values(row);
  if (row >= 4 || !interpolators_[row] || q.empty()) return false;
  const size_t n = q.size();
  size_t hits = 0;
  for (size_t i = 0; i < n; ++i) {
    if (q[i] == v) ++hits;
    if (i + 1 < n && std::min(q[i], q[i + 1]) < v && v < std::max(q[i], q[i + 1])) ++hits;
  }
  bool falls = false;
  if (v >= q[0]) {
    for (size_t i = 0; i + 2 < n; ++i) falls = falls || q[i] != q[i + 1];
    return hits == 0 && falls;
  }
  if (v < q[n - 1]) {
    for (size_t i = 0; i + 1 < n; ++i) falls = falls || q[i] != q[i + 1];
    return hits == 0 && falls;
  }
  return hits == 1;
}

double CBasePreparedTestData::ScaleValue(int type, uint16_t row, double x) const {
  if (row >= 4) return x;
  const double ab = x * factorA_[row] * factorB_[row];
  switch (type) {
    case 0:
      return ab;
    case 2:
      return scale2_ == 0 || scale3_ == 0 ? 0.0 : ab * scale1_ / scale2_ / scale3_;
    case 3:
      return scale2_ == 0 ? 0.0 : ab * scale1_ / scale2_;
    default:
      return x;
  }
}

bool CBasePreparedTestData::FindResult(TFormattedNumeric<double>& quantity) const {
  for (const TFormattedNumeric<double>& r : results_) {
    if (&r.GetFmt() == &quantity.GetFmt()) {
      quantity.SetValue(r.GetValue());
      return true;
    }
  }
  return false;
}

void CBasePreparedTestData::ComputeResults(double density, double startSize, bool force) {
  if (VqxmosCompatable()) {
    ComputeBasis(1);
    ComputeBasis(2);
  } else {
    ComputeBasis(3);
    areaSum_ = numberSum_ = 0;
    const std::vector<double>& m = cumulative_[3];
    const size_t n = std::min(m.size(), sizes_.size());
    double d = n > 0 ? m[n - 1] : 0.0;
    for (size_t i = n > 0 ? n - 1 : 0; i-- > 0;) {
      const double g = sizes_[i] * sizes_[i + 1];
      const double amount = m[i] - d;
      if (amount > 0 && g > 0) {
        areaSum_ += amount * std::pow(g, -0.5);
        numberSum_ += amount * std::pow(g, -1.5) * 1e12;
        d = m[i];
      }
    }
  }
  // A density of 0 has no specific amount: 0 rather than an infinity.
  DPartSpecificArea area;
  area.SetValue(density > 0 ? areaSum_ * 6 / density : 0.0);
  DSpecificNumber number;
  number.SetValue(density > 0 ? numberSum_ * 6 / (density * kPi) : 0.0);
  results_.push_back(area);
  results_.push_back(number);
  const double top = SizeAtCumulative(3, 0);
  DParticleSize size;
  size.SetValue(force || top > startSize ? top : startSize);
  results_.push_back(size);
}

void CBasePreparedTestData::SetMaterial(double sampleDensity, double liquidDensity, double viscosity) {
  sampleDensity_ = sampleDensity;
  liquidDensity_ = liquidDensity;
  viscosity_ = viscosity;
}

// --- the prepared data of a sample ---

std::shared_ptr<CBasePreparedTestData> CPreparedData::GetTest(unsigned position) const {
  return position < tests_.size() ? tests_[position] : nullptr;
}

unsigned CPreparedData::CountTests() const {
  return static_cast<unsigned>(std::count_if(tests_.begin(), tests_.end(), [](const auto& t) { return t != nullptr; }));
}

unsigned CPreparedData::GetLastSizeCount() const {
  for (auto it = tests_.rbegin(); it != tests_.rend(); ++it)
    if (*it) return (*it)->GetCount();
  return 0;
}

unsigned CPreparedData::ResolveSelector(uint16_t selector) const {
  if (selector == kSelectAverage) return kSelectAverage;
  const unsigned count = GetCount();
  unsigned first = count, last = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (!tests_[i]) continue;
    if (first == count) first = i;
    last = i;
  }
  if (selector == kSelectFirst) return first;
  if (selector == kSelectLast) return last;
  if (selector < count && tests_[selector]) return selector;
  return first;
}

template <class F>
double CPreparedData::Average(uint16_t selector, F&& f) const {
  const unsigned at = ResolveSelector(selector);
  if (at == kSelectAverage) {
    double sum = 0;
    unsigned n = 0;
    for (const auto& t : tests_) {
      if (!t) continue;
      sum += f(*t);
      ++n;
    }
    return n > 0 ? sum / n : 0.0;
  }
  const std::shared_ptr<CBasePreparedTestData> t = GetTest(at);
  return t ? f(*t) : 0.0;
}

bool CPreparedData::GetResult(uint16_t selector, TFormattedNumeric<double>& quantity) const {
  const unsigned at = ResolveSelector(selector);
  if (at != kSelectAverage) {
    const std::shared_ptr<CBasePreparedTestData> t = GetTest(at);
    return t && t->FindResult(quantity);
  }
  double sum = 0;
  unsigned n = 0;
  for (const auto& t : tests_) {
    if (!t) continue;
    TFormattedNumeric<double> one(quantity);
    if (!t->FindResult(one)) return false;
    sum += one.GetValue();
    ++n;
  }
  if (n == 0) return false;
  quantity.SetValue(sum / n);
  return true;
}

double CPreparedData::GetSize(uint16_t selector, unsigned i) const {
  return Average(selector, [&](CBasePreparedTestData& t) { return t.GetSize(i); });
}

double CPreparedData::GetCumulative(uint16_t selector, uint16_t row, unsigned i) const {
  return Average(selector, [&](CBasePreparedTestData& t) {
    t.ComputeBasis(row);
    return t.GetCumulative(row, i);
  });
}

double CPreparedData::GetTotal(uint16_t selector, uint16_t row) const {
  const unsigned at = ResolveSelector(selector);
  const std::shared_ptr<CBasePreparedTestData> one = at != kSelectAverage && at < GetCount() ? GetTest(at) : nullptr;
  const unsigned count = one ? one->GetCount() : GetLastSizeCount();
  if (count == 0) return 0.0;
  return std::max(GetCumulative(selector, row, 0), GetCumulative(selector, row, count - 1));
}

double CPreparedData::InterpolateAtSize(uint16_t selector, uint16_t row, double size) const {
  return Average(selector, [&](CBasePreparedTestData& t) { return t.InterpolateAtSize(row, size); });
}

double CPreparedData::SizeAtCumulative(uint16_t selector, uint16_t row, double value) const {
  return Average(selector, [&](CBasePreparedTestData& t) { return t.SizeAtCumulative(row, value); });
}

double CPreparedData::GetScaledValue(uint16_t selector, uint16_t row, int type) const {
  return Average(selector, [&](CBasePreparedTestData& t) {
    t.ComputeBasis(row);
    return t.ScaleValue(type, row, t.GetCumulative(row, 0) != 0 ? 1.0 : 0.0);
  });
}

bool CPreparedData::IsUniquelyReached(uint16_t selector, uint16_t row, double value) const {
  const unsigned at = ResolveSelector(selector);
  if (at != kSelectAverage) {
    const std::shared_ptr<CBasePreparedTestData> t = GetTest(at);
    return t && t->IsUniquelyReached(row, value);
  }
  bool any = false;
  for (const auto& t : tests_) {
    if (!t) continue;
    if (!t->IsUniquelyReached(row, value)) return false;
    any = true;
  }
  return any;
}

CStr CPreparedData::FormatAmbiguousValues(uint16_t selector, uint16_t row, const std::vector<double>& values) const {
  const bool mirrored = UnitSelection_Cumulative() && UnitSelection_Cumulative()->GetCurrent() == 7;
  CStr list;
  for (double h : values) {
    if (!(h > 0 && h < 1) || IsUniquelyReached(selector, row, h)) continue;
    const DCumulativeValue shown(mirrored ? 1.0 - h : h);
    const CStr entry = shown.Format() + CStr(u" ") + shown.GetUnits().GetLabel();
    list += list.IsEmpty() ? FormatTextWith(CStr(u"%s"), entry.ToWide()) : FormatTextWith(CStr(u", %s"), entry.ToWide());
  }
  if (list.IsEmpty()) return list;
  CStr label = UT_Cumulative().GetLabel();
  label.MakeLower();
  return FormatTextWith(CStr(16753u), list.ToWide(), label.ToWide());
}

double CPreparedData::ConvertSize(int kind, double x) const {
  switch (kind) {
    case 1:
      return kPi * x * x * 0.25;
    case 2:
      return kPi * x * x * x / 6;
    case 3:
      return x > 0 ? -std::log(x / 1000) / std::log(2.0) : -20.0;
    case 4: {
      std::shared_ptr<CBasePreparedTestData> last;
      for (const auto& t : tests_)
        if (t) last = t;
      if (!last) return 0.0;
      const double rs = last->GetSampleDensity(), rl = last->GetLiquidDensity(), v = last->GetViscosity();
      if (v <= 0 || rs <= rl) return 0.0;
      return (x / 10000) * (x / 10000) * (rs - rl) * 980 / (v * 18 * 0.01);
    }
    default:
      return x;
  }
}

double InterpolateTable(const CCumulativeVsSize& table, double size) {
  const std::unique_ptr<CPointInterpolator> curve =
      MakeInterpolator(table.GetSizeList().Values(), table.GetCumulativeList().Values());
  return curve && size > 0 ? curve->Interpolate(std::log(size)) : 0.0;
}

}  // namespace NPartlib
