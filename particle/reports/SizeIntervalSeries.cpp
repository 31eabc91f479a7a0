#include "particle/reports/SizeIntervalSeries.h"

#include <algorithm>
#include <limits>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"

namespace NPartlib {

namespace {

constexpr int kSisFinerChoice = 7;

}  // namespace

void CSizeIntervalSeries::Init(const std::vector<double>& sizes, uint16_t test, const CPreparedData* data) {
  sizes_ = sizes;
  boundaries_.clear();
  test_ = test;
  reversed_ = false;
  data_ = data;
}

void CSizeIntervalSeries::Build(int mode, bool reversed) {
  const size_t n = sizes_.size();
  if (mode == 0) {
    boundaries_.assign(sizes_.begin(), sizes_.begin() + static_cast<std::ptrdiff_t>(n > 0 ? n - 1 : 0));
  } else {
    boundaries_ = sizes_;
    if (mode >= 2 && n > 0) {
      double top = sizes_.back();
      // The test's top size (for the average, the average of the tests'
      // top sizes): the open last interval reaches up to it.
      DParticleSize upper;
      if (data_ && data_->GetResult(test_, upper)) top = std::max(top, upper.GetValue());
      boundaries_.push_back(top);
    }
  }
  reversed_ = reversed;
}

int CSizeIntervalSeries::Index(int i) const {
  return reversed_ ? static_cast<int>(boundaries_.size()) - i - 2 : i;
}

double CSizeIntervalSeries::GetBoundary(int i, int kind) const {
  const int at = Index(i);
  if (at < 0 || at >= static_cast<int>(boundaries_.size())) return std::numeric_limits<double>::quiet_NaN();
  const double d = boundaries_[static_cast<size_t>(at)];
  return data_ ? data_->ConvertSize(kind, d) : kind == 0 ? d : std::numeric_limits<double>::quiet_NaN();
}

TFormattedNumeric<double> CSizeIntervalSeries::GetBoundaryQuantity(int i, int kind) const {
  return MakeSizeQuantity(kind, GetBoundary(i, kind));
}

TFormattedNumeric<double> CSizeIntervalSeries::GetValueQuantity(int i, uint16_t basis, int kind, bool cumulative) const {
  return MakeDistributionQuantity(basis, kind, GetValue(i, basis, cumulative), false);
}

std::shared_ptr<CBasePreparedTestData> CSizeIntervalSeries::OneTest() const {
  // The average is no slot of its own, whatever the number of slots.
  const unsigned pos = data_ ? data_->ResolveSelector(test_) : kSelectAverage;
  return pos != kSelectAverage && pos < data_->GetCount() ? data_->GetTest(pos) : nullptr;
}

double CSizeIntervalSeries::Cumulative(uint16_t basis, double size, int at) const {
  if (auto test = OneTest()) {
    const unsigned n = test->GetCount();
    auto on = [&](unsigned k) { return k < n && test->GetSize(k) == size; };
    unsigned k = at >= 0 && on(static_cast<unsigned>(at)) ? static_cast<unsigned>(at) : n;
    for (unsigned j = 0; k == n && j < n; ++j)
      if (on(j)) k = j;
    if (k < n) {
      test->ComputeBasis(basis);
      return test->GetCumulative(basis, k);
    }
  }
  return data_->InterpolateAtSize(test_, basis, size);
}

double CSizeIntervalSeries::GetValue(int i, uint16_t basis, bool cumulative) const {
  const int at = Index(i);
  if (!data_ || at < 0 || at + 1 >= static_cast<int>(boundaries_.size()) + (cumulative ? 1 : 0))
    return std::numeric_limits<double>::quiet_NaN();
  const double c = Cumulative(basis, boundaries_[static_cast<size_t>(at)], at);
  if (!cumulative) return c - Cumulative(basis, boundaries_[static_cast<size_t>(at) + 1], at + 1);
  if (UnitSelection_Cumulative()->GetCurrent() != kSisFinerChoice) return c;
  return data_->GetTotal(test_, basis) - c;
}

}  // namespace NPartlib
