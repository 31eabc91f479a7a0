#include "particle/reports/TableRow.h"

#include <algorithm>
#include <cmath>

#include "particle/ParticleQuantities.h"
#include "particle/ParticleScales.h"
#include "particle/ParticleSizeList.h"
#include "particle/PartReportOptions.h"
#include "particle/PreparedData.h"
#include "particle/reports/ParticleReportUnits.h"

namespace NPartlib {

namespace {

constexpr double kRowTolerance = 1e-9;
bool Differs(double a, double b) { return std::fabs(a - b) > kRowTolerance; }

// The first result of the test in the quantity's format; the format's
// default when the test has none.
double ResultOf(const CBasePreparedTestData& test, const CFmtNum& fmt) {
  TFormattedNumeric<double> q(&fmt);
  return test.FindResult(q) ? q.GetValue() : fmt.defaultValue;
}

double TopSizeOf(const CBasePreparedTestData& test) { return ResultOf(test, ParticleSizeFmt()); }

}  // namespace

const CFmtNum& RosinRammlerFmt() {
  static const CFmtNum fmt(-1e20, 1e20, 0.0, SNumFormatSpec{8, 3, 0}, SNumFormatSpec{0, 3, 0}, NoUnits());
  return fmt;
}

const CFmtNum& RowValueFormat(int type) {
  switch (type) {
    case 4: return CumulativeValueFmt();
    case 5: return FrequencyValueFmt();
    case 6:
    case 7: return SignedRelationFmt();
    case 10: return RosinRammlerFmt();
    case 11:
    case 12: return PartSpecificAreaFmt();
    case 13:
    case 14: return SpecificNumberFmt();
    case 15: return ProbabilityFmt();
    case 16:
    case 18: return PhiSizeFmt();
    case 17:
    case 19: return SettlingVelocityFmt();
    default: return ParticleSizeFmt();
  }
}

// --- CInterval ---

CInterval::CInterval(CTableRow& row, std::shared_ptr<CBasePreparedTestData> test)
    : row_(row), test_(std::move(test)), topSize_(TopSizeOf(*test_)) {}

uint16_t CInterval::Basis() const { return row_.GetDistType(); }

void CInterval::SetSizeBounds(double high, double low) {
  low_ = low;
  high_ = high < 0 ? std::max(topSize_, low) : high;
  fHigh_ = test_->InterpolateAtSize(Basis(), high_);
  fLow_ = test_->InterpolateAtSize(Basis(), low_);
  areaCached_ = numberCached_ = false;
}

void CInterval::SetCumulativeBounds(double upper, double lower) {
  fLow_ = lower;
  low_ = test_->SizeAtCumulative(Basis(), lower);
  if (upper < 0) {
    fHigh_ = 0;
    high_ = std::max(topSize_, low_);
  } else {
    fHigh_ = upper;
    high_ = test_->SizeAtCumulative(Basis(), upper);
  }
  areaCached_ = numberCached_ = false;
}

void CInterval::SetClassBounds(unsigned high, unsigned low) {
  const uint16_t basis = Basis();
  test_->ComputeBasis(basis);
  const unsigned n = test_->GetCount();
  high_ = high < n ? test_->GetSize(high) : 0.0;
  low_ = low < n ? test_->GetSize(low) : 0.0;
  fHigh_ = high < n ? test_->GetCumulative(basis, high) : 0.0;
  fLow_ = low < n ? test_->GetCumulative(basis, low) : 0.0;
  areaCached_ = numberCached_ = false;
}

void CInterval::ComputeSpecificArea() {
  if (areaCached_) return;
  const bool own = Basis() == 1;
  const double a = own ? fLow_ : test_->InterpolateAtSize(1, low_);
  const double b = own ? fHigh_ : test_->InterpolateAtSize(1, high_);
  const double s = ResultOf(*test_, PartSpecificAreaFmt());
  areaLow_ = s * a;
  areaHigh_ = s * b;
  areaCached_ = true;
}

void CInterval::ComputeSpecificNumber() {
  if (numberCached_) return;
  const bool own = Basis() == 2;
  const double a = own ? fLow_ : test_->InterpolateAtSize(2, low_);
  const double b = own ? fHigh_ : test_->InterpolateAtSize(2, high_);
  const double s = ResultOf(*test_, SpecificNumberFmt());
  numberLow_ = s * a;
  numberHigh_ = s * b;
  numberCached_ = true;
}

double CInterval::GetSettlingVelocity(double d) const {
  const double rs = test_->GetSampleDensity();
  const double rl = test_->GetLiquidDensity();
  const double eta = test_->GetViscosity();
  if (!(eta > 0) || rl >= rs) return 0.0;
  return (d * d / 10000 / 10000) * (rs - rl) * 980 / (eta * 18 * 0.01);
}

double CInterval::GetValue(int type, bool atHigh) {
  const bool high = atHigh && (type == 4 || type == 6 || type == 7 || type == 15);
  const double f = high ? fHigh_ : fLow_;
  const double at = high ? high_ : low_;
  switch (type) {
    case 1: return high_;
    case 2: return low_;
    case 3: return std::sqrt(high_ * low_);
    case 4: return f;
    case 5: return f - fHigh_;
    case 6: return f - row_.GetReferenceCumulative(Basis(), at);
    case 7: {
      const double u = row_.GetUpperSpecCumulative(Basis(), at);
      const double l = row_.GetLowerSpecCumulative(Basis(), at);
      auto outside = [](double v) { return v < 0 || v > 1; };
      if (outside(u) || outside(l) || outside(f)) return 0.0;
      if (f > u) return f - u;
      if (f < l) return f - l;
      return 0.0;
    }
    case 10: return RosinRammlerValue(f);
    case 11: ComputeSpecificArea(); return areaLow_;
    case 12: ComputeSpecificArea(); return areaLow_ - areaHigh_;
    case 13: ComputeSpecificNumber(); return numberLow_;
    case 14: ComputeSpecificNumber(); return numberLow_ - numberHigh_;
    case 15: return FractionToProbability(f).GetValue();
    case 16: return PhiSize(std::sqrt(high_ * low_));
    case 17: return GetSettlingVelocity(std::sqrt(high_ * low_));
    case 18: return PhiSize(low_);
    case 19: return GetSettlingVelocity(low_);
    default: return 0.0;
  }
}

// --- CTableRow ---

CTableRow::CTableRow(CPreparedData& data, CRowOpt& options, bool sieveRow)
    : data_(data), options_(options), sieveRow_(sieveRow) {
  intervals_.resize(data.GetCount());
  for (unsigned i = 0; i < data.GetCount(); ++i)
    if (auto test = data.GetTest(i)) intervals_[i] = std::make_shared<CInterval>(*this, std::move(test));
}

CTableRow::~CTableRow() = default;

bool CTableRow::Start() {
  // Without a test there is nothing to show: rows of zeros would look like
  // a result.
  if (GetTestCount() == 0) return false;
  return Next();
}

bool CTableRow::Next() {
  int next;
  if (options_.GetSorting() != 0) {
    next = current_ == -1 ? last_ : current_ - 1;
    if (next < first_) return false;
  } else {
    next = current_ == -1 ? first_ : current_ + 1;
    if (next > last_) return false;
  }
  current_ = next;
  Bind(current_);
  return true;
}

uint16_t CTableRow::GetDistType() const { return options_.GetDistType(); }

int CTableRow::GetTestCount() const {
  return static_cast<int>(std::count_if(intervals_.begin(), intervals_.end(), [](const auto& i) { return i != nullptr; }));
}

double CTableRow::GetLowDiameter() const {
  for (const auto& i : intervals_)
    if (i) return i->GetLow();
  return 0.0;
}

double CTableRow::GetHighDiameter() const {
  for (const auto& i : intervals_)
    if (i) return i->GetHigh();
  return 0.0;
}

double CTableRow::GetValue(const CRowVariable& variable, uint16_t test, bool atHigh) {
  const int type = variable.GetType();
  if (variable.IsFirstVariant()) {
    double s1 = 0, s2 = 0;
    int n = 0;
    for (auto& i : intervals_) {
      if (!i) continue;
      const double v = i->GetValue(type, atHigh);
      s1 += v;
      s2 += v * v;
      ++n;
    }
    if (n > 1 && s2 - s1 * s1 / n > 0) return std::sqrt((s2 - s1 * s1 / n) / (n - 1));
    return 0.0;
  }
  unsigned first = static_cast<unsigned>(intervals_.size()), last = first;
  for (unsigned k = 0; k < intervals_.size(); ++k) {
    if (!intervals_[k]) continue;
    if (first == intervals_.size()) first = k;
    last = k;
  }
  unsigned at = test;
  if (first < intervals_.size()) {
    if (test == kSelectFirst) at = first;
    else if (test == kSelectLast) at = last;
    else if (test != kSelectAverage && !(test < intervals_.size() && intervals_[test])) at = first;
  }
  if (at == kSelectAverage) {
    double sum = 0;
    int n = 0;
    for (auto& i : intervals_) {
      if (!i) continue;
      sum += i->GetValue(type, atHigh);
      ++n;
    }
    return n > 0 ? sum / n : 0.0;
  }
  return at < intervals_.size() && intervals_[at] ? intervals_[at]->GetValue(type, atHigh) : 0.0;
}

TFormattedNumeric<double> CTableRow::GetFormattedValue(const CRowVariable& variable, uint16_t test) {
  const bool finer = IsCumulativeMirrored();
  double v = GetValue(variable, test, finer);
  const int type = variable.GetType();
  if (!variable.IsFirstVariant() && finer) {
    if (type == 4) v = 1.0 - v;
    else if (type == 6 || type == 7 || type == 15) v = -v;
  }
  return TFormattedNumeric<double>(&RowValueFormat(type), v);
}

TFormattedNumeric<double> CTableRow::GetCellValue(const CRowVariable& variable) {
  return GetFormattedValue(variable, options_.GetTestSelection());
}

double CTableRow::GetReferenceCumulative(uint16_t basis, double size) {
  return options_.RefFile().GetCumulativeValue(basis, size);
}
double CTableRow::GetUpperSpecCumulative(uint16_t basis, double size) {
  return options_.FirstSpecFile().GetCumulativeValue(basis, size);
}
double CTableRow::GetLowerSpecCumulative(uint16_t basis, double size) {
  return options_.SecondSpecFile().GetCumulativeValue(basis, size);
}

double CTableRow::SelectedAt(double size) const {
  return data_.InterpolateAtSize(options_.GetTestSelection(), options_.GetDistType(), size);
}
double CTableRow::SelectedSizeAt(double fraction) const {
  return data_.SizeAtCumulative(options_.GetTestSelection(), options_.GetDistType(), fraction);
}
double CTableRow::SelectedGrid(unsigned index) const {
  return data_.GetCumulative(options_.GetTestSelection(), options_.GetDistType(), index);
}
double CTableRow::SelectedGridSize(unsigned index) const { return data_.GetSize(options_.GetTestSelection(), index); }
unsigned CTableRow::SelectedTest() const { return data_.ResolveSelector(options_.GetTestSelection()); }

// --- CSizeRow ---

CSizeRow::CSizeRow(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sizes)
    : CTableRow(data, options, false), sizes_(sizes) {
  const int n = static_cast<int>(sizes.GetCount());
  if (!options.GetTrimUnchanged()) {
    first_ = 0;
    last_ = n > 0 ? n - 1 : 0;
    return;
  }
  first_ = n - 1;
  for (int i = 0; i < n - 1; ++i)
    if (Differs(SelectedAt(sizes.GetValue(static_cast<unsigned>(i + 1))), SelectedAt(sizes.GetValue(static_cast<unsigned>(i))))) {
      first_ = i;
      break;
    }
  last_ = n - 1;
  double before = n > 0 ? SelectedAt(sizes.GetValue(static_cast<unsigned>(n - 1))) : 0.0;
  while (last_ > first_) {
    const double v = SelectedAt(sizes.GetValue(static_cast<unsigned>(last_)));
    if (Differs(v, before)) break;
    before = v;
    --last_;
  }
}

std::unique_ptr<CTableRow> CSizeRow::Create(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sizes) {
  std::unique_ptr<CTableRow> row(new CSizeRow(data, options, sizes));
  if (sizes.GetCount() == 0 && options.GetTrimUnchanged()) return nullptr;
  return row->Start() ? std::move(row) : nullptr;
}

void CSizeRow::Bind(int a) {
  const unsigned u = static_cast<unsigned>(a);
  const bool open = a == last_ && sizes_.GetCount() == u + 1;
  const double low = sizes_.GetValue(u);
  const double high = open ? -1.0 : sizes_.GetValue(u + 1);
  ForEachInterval([&](CInterval& i) { i.SetSizeBounds(high, low); });
}

// --- CCumulativeRow ---

CCumulativeRow::CCumulativeRow(CPreparedData& data, CRowOpt& options, const CCumulativeList& values)
    : CTableRow(data, options, false), values_(values) {
  const int n = static_cast<int>(values.GetCount());
  last_ = n - 1;
  first_ = 0;
  if (options.GetTrimUnchanged() && n >= 3) {
    first_ = n - 1;
    for (int r = 0; r < n - 1; ++r)
      if (SelectedSizeAt(values.GetValue(static_cast<unsigned>(r))) !=
          SelectedSizeAt(values.GetValue(static_cast<unsigned>(r + 1)))) {
        first_ = r;
        break;
      }
  }
}

std::unique_ptr<CTableRow> CCumulativeRow::Create(CPreparedData& data, CRowOpt& options,
                                                   const CCumulativeList& values) {
  std::unique_ptr<CTableRow> row(new CCumulativeRow(data, options, values));
  return row->Start() ? std::move(row) : nullptr;
}

void CCumulativeRow::Bind(int a) {
  const unsigned u = static_cast<unsigned>(a);
  const double lower = values_.GetValue(u);
  const double upper = a == last_ ? -1.0 : values_.GetValue(u + 1);
  ForEachInterval([&](CInterval& i) { i.SetCumulativeBounds(upper, lower); });
}

// --- CSieveRow ---

CSieveRow::CSieveRow(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sieves)
    : CTableRow(data, options, true), sieves_(sieves) {
  const int n = static_cast<int>(sieves.GetCount());
  const unsigned at = SelectedTest();
  unsigned m = data.GetLastSizeCount();
  if (at != kSelectAverage)
    if (auto t = data.GetTest(at)) m = t->GetCount();
  const unsigned lastGrid = m > 0 ? m - 1 : 0;
  if (!options.GetTrimUnchanged()) {
    first_ = 0;
    last_ = n > 0 ? n - 1 : 0;
  } else {
    first_ = n - 1;
    double before = SelectedGrid(0);
    for (int b = 0; b < n - 1; ++b) {
      const double v = SelectedAt(sieves.GetValue(static_cast<unsigned>(b)));
      // The curve first changes below sieve b: the class under it, which
      // starts at sieve b - 1, is the first that holds material.
      if (Differs(v, before)) {
        first_ = b > 0 ? b - 1 : 0;
        break;
      }
      before = v;
    }
    int t = n - 1;
    before = SelectedGrid(lastGrid);
    while (t > 0) {
      const double v = SelectedAt(sieves.GetValue(static_cast<unsigned>(t)));
      if (Differs(v, before)) break;
      before = v;
      --t;
    }
    last_ = t + 1;
  }
  closing_ = SelectedGridSize(lastGrid);
  if (last_ >= 0 && last_ < n && sieves.GetValue(static_cast<unsigned>(last_)) >= closing_)
    closing_ = sieves.GetValue(static_cast<unsigned>(last_));
}

std::unique_ptr<CTableRow> CSieveRow::Create(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sieves) {
  std::unique_ptr<CTableRow> row(new CSieveRow(data, options, sieves));
  if (sieves.GetCount() == 0 && options.GetTrimUnchanged()) return nullptr;
  return row->Start() ? std::move(row) : nullptr;
}

void CSieveRow::Bind(int a) {
  const unsigned n = sieves_.GetCount();
  const unsigned u = static_cast<unsigned>(a);
  const double low = u < n ? sieves_.GetValue(u) : 0.0;
  const double high = u + 1 < n ? sieves_.GetValue(u + 1) : closing_;
  ForEachInterval([&](CInterval& i) { i.SetSizeBounds(high, low); });
}

// --- CStdClassRow ---

CStdClassRow::CStdClassRow(CPreparedData& data, CRowOpt& options, int mode) : CTableRow(data, options, false), mode_(mode) {
  const int m = static_cast<int>(data.GetLastSizeCount());
  if (m < 2) {
    first_ = last_ = 0;
    return;
  }
  const int L = mode == 2 ? m - 1 : m - 2;
  lastGrid_ = static_cast<unsigned>(L);
  if (!options.GetTrimUnchanged()) {
    first_ = 0;
    last_ = L;
    return;
  }
  int i = L;
  for (int k = 0; k < L; ++k)
    if (Differs(SelectedGrid(static_cast<unsigned>(k + 1)), SelectedGrid(static_cast<unsigned>(k)))) {
      i = k;
      break;
    }
  first_ = mode == 0 && i > 0 ? i - 1 : i;
  int j = L;
  double before = SelectedGrid(static_cast<unsigned>(m - 1));
  while (j > first_) {
    const double v = SelectedGrid(static_cast<unsigned>(j));
    if (Differs(v, before)) break;
    before = v;
    --j;
  }
  if ((mode == 0 || mode == 2) && j < L) ++j;
  if (mode == 2 && j == L - 1) j = L;
  last_ = std::max(j, 0);
  first_ = std::min(first_, L);
}

std::unique_ptr<CTableRow> CStdClassRow::Create(CPreparedData& data, CRowOpt& options, int mode) {
  std::unique_ptr<CTableRow> row(new CStdClassRow(data, options, mode));
  return row->Start() ? std::move(row) : nullptr;
}

void CStdClassRow::Bind(int a) {
  const unsigned u = static_cast<unsigned>(a);
  const unsigned high = mode_ == 2 && u == lastGrid_ ? u : u + 1;
  ForEachInterval([&](CInterval& i) { i.SetClassBounds(high, u); });
}

// --- CMaxOutOfSpec ---

namespace {

// Trimmed, ascending, the given basis and test, the two limit files and no
// reference.
class COutOfSpecOpt : public CRowOpt {
 public:
  COutOfSpecOpt(CPartReportOpt& owner, CRefFile& upper, CRefFile& lower, uint16_t test, uint16_t basis)
      : CRowOpt(owner), upper_(upper), lower_(lower), test_(test), basis_(basis) {}
  uint16_t GetTrimUnchanged() const override { return 1; }
  uint16_t GetSorting() const override { return 0; }
  uint16_t GetDistType() const override { return basis_; }
  uint16_t GetTestSelection() const override { return test_; }
  CRefFile& RefFile() override { return none_; }
  CRefFile& FirstSpecFile() override { return upper_; }
  CRefFile& SecondSpecFile() override { return lower_; }

 private:
  CRefFile& upper_;
  CRefFile& lower_;
  CRefFile none_;
  uint16_t test_, basis_;
};

}  // namespace

CMaxOutOfSpec::CMaxOutOfSpec(CRefFile& lower, CRefFile& upper, uint16_t test, uint16_t basis, CPreparedData* data,
                             double& maximum) {
  const bool lowerOk = lower.Lock() != nullptr;
  const bool upperOk = upper.Lock() != nullptr;
  if (lowerOk && upperOk && data) {
    valid_ = true;
    maximum = 0;
    CPartReportOpt owner;
    COutOfSpecOpt options(owner, upper, lower, test, basis);
    const CRowVariable out(7, 0);
    if (auto row = CStdClassRow::Create(*data, options, 0)) do {
        maximum = std::max(maximum, std::fabs(row->GetCellValue(out).GetValue()));
      } while (row->Next());
  }
  if (lowerOk) lower.Unlock();
  if (upperOk) upper.Unlock();
}

}  // namespace NPartlib
