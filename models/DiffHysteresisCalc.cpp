#include "models/DiffHysteresisCalc.h"

#include <algorithm>
#include <cmath>

namespace {

int MatchIndex(const CNumVector<double>& g, double w) {
  for (uint32_t i = 0; i < g.GetCount(); ++i)
    if (std::fabs(w - g[i]) < 0.001 * w) return static_cast<int>(i);
  return -1;
}

bool Succeeded(const std::shared_ptr<CDFTCalc>& c) { return c && c->IsSuccess(); }

}  // namespace

double SHysteresisBin::GetGainDensity() const {
  const double d = (upper - lower) * (limit - (hasPrevious ? previousLimit : 0.0));
  return d != 0.0 ? GetGain() / d : 0.0;
}

double CDiffHysteresisCalc::UpperEdge(const CNumVector<double>& g, double w) {
  const int i = MatchIndex(g, w);
  if (i < 0) return 0.0;
  const int n = static_cast<int>(g.GetCount());
  if (i + 1 < n) return (g[i] + g[i + 1]) / 2.0;
  return n >= 2 ? g[n - 1] + (g[n - 1] - g[n - 2]) / 2.0 : g[n - 1];
}

double CDiffHysteresisCalc::LowerEdge(const CNumVector<double>& g, double w) {
  const int i = MatchIndex(g, w);
  if (i < 0) return 0.0;
  if (i > 0) return (g[i] + g[i - 1]) / 2.0;
  return g.GetCount() >= 2 ? 1.5 * g[0] - 0.5 * g[1] : g[0];
}

CDiffHysteresisCalc::CDiffHysteresisCalc(const std::vector<std::shared_ptr<CDFTCalc>>& calcs) {
  if (calcs.size() < 2) {
    status_ = TooFew;
    return;
  }
  int failed = 0;
  for (const auto& c : calcs) failed += Succeeded(c) ? 0 : 1;
  if (failed > 2) {
    status_ = ManyFailed;
    return;
  }
  if (!Succeeded(calcs.back())) {
    status_ = LastFailed;
    return;
  }
  totalVolume_ = calcs.back()->GetTotalPoreVolume();
  // The grid of every bin: all columns of the first calculation's kernel.
  const CNumVector<double>& grid =
      calcs.front() ? calcs.front()->GetModelColumns() : calcs.back()->GetModelColumns();
  bool havePrevious = false;
  double previousLimit = 0.0;
  for (const auto& c : calcs) {
    if (!Succeeded(c)) continue;
    CNumVector<double> w, v;
    c->GetPoreWidths(w);
    c->GetIncrementalVolume(v);
    if (w.GetCount() <= 1) continue;
    const double limit = UpperEdge(grid, w.Last());
    if (havePrevious && limit <= previousLimit) {
      status_ = NotBeyondPrevious;
      return;
    }
    std::vector<SHysteresisBin> group;
    for (uint32_t i = 0; i < w.GetCount() && i < v.GetCount(); ++i) {
      SHysteresisBin b;
      b.previousLimit = havePrevious ? previousLimit : 0.0;
      b.hasPrevious = havePrevious ? 1 : 0;
      b.limit = limit;
      b.width = w[i];
      b.lower = LowerEdge(grid, w[i]);
      b.upper = UpperEdge(grid, w[i]);
      b.volume = v[i];
      if (!groups_.empty()) {
        for (const auto& prev : groups_.back()) {
          if (std::fabs(prev.upper - b.upper) <= 0.001 * std::fabs(b.upper)) {
            b.matchingVolume = prev.volume;
            b.hasMatching = 1;
            break;
          }
        }
      }
      group.push_back(b);
    }
    groups_.push_back(std::move(group));
    previousLimit = limit;
    havePrevious = true;
  }
  for (const auto& g : groups_)
    for (const auto& b : g) {
      if (!b.HasBothFlags()) continue;
      const double gain = b.GetGain();
      totalGain_ += gain;
      largestGain_ = std::max(largestGain_, gain);
      largestDensity_ = std::max(largestDensity_, b.GetGainDensity());
    }
  status_ = Done;
}

double CDiffHysteresisCalc::GetGroupLimit(size_t n) const {
  return n < groups_.size() && !groups_[n].empty() ? groups_[n].front().limit : 0.0;
}

std::vector<SHysteresisBin> CDiffHysteresisCalc::GetGroup(size_t n) const {
  return n < groups_.size() ? groups_[n] : std::vector<SHysteresisBin>();
}

double CDiffHysteresisCalc::GetGroupGain(size_t n) const {
  double s = 0.0;
  if (n < groups_.size())
    for (const auto& b : groups_[n])
      if (b.HasBothFlags()) s += b.GetGain();
  return s;
}

bool SameLargestWidth(const CDFTCalc* a, const CDFTCalc* b) {
  if (!a || !b || !(a->IsSuccess() || b->IsSuccess())) return false;
  CNumVector<double> wa, wb;
  a->GetPoreWidths(wa);
  b->GetPoreWidths(wb);
  return !wa.IsEmpty() && !wb.IsEmpty() && wa.Last() == wb.Last();
}

CReverberiCalc::CReverberiCalc(const std::vector<std::shared_ptr<CNumInterpTable>>& curves) {
  if (curves.size() < 2) {
    status_ = TooFew;
    return;
  }
  for (size_t i = 1; i < curves.size(); ++i) {
    CNumInterpTable& e = *curves[i - 1];
    CNumInterpTable& l = *curves[i];
    if (e.GetCount() == 0 || l.GetCount() == 0 || e.GetX().Last() >= l.GetX().Last()) {
      status_ = NotBeyondPrevious;
      return;
    }
    pairs_.push_back(Pair(e, l));
  }
  status_ = Done;
}

CReverberiCalc::SPair CReverberiCalc::Pair(CNumInterpTable& earlier, CNumInterpTable& later) {
  SPair pair;
  const CNumVector<double>& x = earlier.GetX();
  const CNumVector<double>& y = earlier.GetY();
  const int n = static_cast<int>(x.GetCount());
  const double xEnd = x[n - 1];
  pair.endX = xEnd;
  const double lEnd = later.Evaluate(xEnd);
  const double lFirst = later.GetX()[0];
  double a = xEnd, c = 0.0;
  for (int i = n - 1; i >= 0 && x[i] >= lFirst; --i) {
    const double g = (later.Evaluate(x[i]) - lEnd) - (y[i] - y[n - 1]);
    const double d = g - c;
    const double perUnit = a - x[i] > 1e-9 ? d / (a - x[i]) : 0.0;
    double perDecade = 0.0;
    if (x[i] > 1e-9 && a > 1e-9) {
      const double ld = std::log10(a) - std::log10(x[i]);
      if (ld > 1e-9) perDecade = d / ld;
    }
    // A point at a size of 0 or below (a pressure of 0 read as size 0) has
    // no ratio: 0, as for its gain per decade, rather than a division by it.
    const double ratio = x[i] > 1e-9 ? xEnd / x[i] : 0.0;
    pair.points.push_back({x[i], ratio, std::max(g, 0.0), std::max(d, 0.0),
                           std::max(perUnit, 0.0), std::max(perDecade, 0.0)});
    a = x[i];
    c = g;
  }
  return pair;
}
