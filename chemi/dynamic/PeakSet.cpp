#include "chemi/dynamic/PeakSet.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "chemi/dynamic/RecordList.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "models/CurveFitter.h"


namespace {

// The program's wait cursor while a fit or a seeding runs.
struct SPeakSetWaitCursor {
  SPeakSetWaitCursor() { GetDocumentShell().BeginWaitCursor(); }
  ~SPeakSetWaitCursor() { GetDocumentShell().EndWaitCursor(); }
  SPeakSetWaitCursor(const SPeakSetWaitCursor&) = delete;
  SPeakSetWaitCursor& operator=(const SPeakSetWaitCursor&) = delete;
};

}  // namespace

CPeakSet::CPeakSet(const Series* times, const Series* temperatures, const Series* signal)
    : pointCount_(signal ? static_cast<uint32_t>(signal->size()) : 0u),
      times_(times),
      temperatures_(temperatures),
      signal_(signal) {}

CPeakSet::CPeakSet(const Series* times, const Series* temperatures, const Series* signal, double x1, double y1,
                   double x2, double y2)
    : CPeakSet(times, temperatures, signal) {
  SetRange(x1, y1, x2, y2);
}

void CPeakSet::Reset() {
  pointCount_ = 0;
  correctedRms_ = x1_ = x2_ = y1_ = y2_ = 0;
  first_ = end_ = 0;
  areas_.clear();
  curves_.clear();
  corrected_.clear();
  state_ = NotFitted;
  iterations_ = 0;
}

double CPeakSet::GetBaselineAt(double x) const {
  if (x2_ == x1_) return y1_;
  return (y2_ - y1_) * (x - x1_) / (x2_ - x1_) + y1_;
}

size_t CPeakSet::SetRange(double x1, double y1, double x2, double y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  const size_t n = times_ ? std::min<size_t>(times_->size(), pointCount_) : 0;
  size_t first = 0;
  while (first < n && !((*times_)[first] > x1)) ++first;
  size_t end = first;
  while (end < n && !((*times_)[end] > x2)) ++end;
  first_ = static_cast<uint32_t>(first);
  end_ = static_cast<uint32_t>(end);
  corrected_.assign(end - first, 0.0);
  double sum = 0;
  for (size_t k = 0; k < corrected_.size(); ++k) {
    corrected_[k] = SeriesAt(signal_, first + k) - GetBaselineAt(SeriesAt(times_, first + k));
    sum += corrected_[k] * corrected_[k];
  }
  correctedRms_ = corrected_.empty() ? 0.0 : std::sqrt(sum / corrected_.size());
  for (size_t i = 0; i < curves_.size(); ++i) areas_[i] = GetCurveArea(i);
  return curves_.size();
}

double CPeakSet::GetTimeAt(size_t i) const { return SeriesAt(times_, first_ + i); }

double CPeakSet::GetModelAt(size_t i) const {
  const double t = GetTimeAt(i);
  double v = 0;
  for (const CNumParamCurve& c : curves_) v += c.Evaluate(t);
  return v;
}

double CPeakSet::CurveAreaOf(const CNumParamCurve& c) const {
  const size_t n = GetWindowLength();
  if (n < 2) return 0.0;
  double sum = 0;
  for (size_t k = 0; k < n; ++k) sum += c.Evaluate(GetTimeAt(k));
  return sum * (GetTimeAt(n - 1) - GetTimeAt(0)) / static_cast<double>(n - 1);
}

double CPeakSet::GetCurveArea(size_t i) const { return i < curves_.size() ? CurveAreaOf(curves_[i]) : 0.0; }

double CPeakSet::GetRelativeResidual() const {
  const size_t n = GetWindowLength();
  if (n == 0 || correctedRms_ == 0) return 0.0;
  double sum = 0;
  for (size_t k = 0; k < n; ++k) {
    const double r = corrected_[k] - GetModelAt(k);
    sum += r * r;
  }
  return std::sqrt(sum / n) / correctedRms_;
}

std::pair<size_t, size_t> CPeakSet::HalfHeightEdges(double a, double h, double c, double d) const {
  const size_t n = GetWindowLength();
  size_t l = 1;
  while (l < n && GetTimeAt(l) < a) ++l;
  if (l >= n) l = n - 1;
  if (l > 1 && corrected_[l - 1] > corrected_[l]) --l;
  size_t j = l, k = l;
  while (j > 0 && corrected_[j] >= h / 2 && GetTimeAt(j) >= c) --j;
  while (k < n && corrected_[k] >= h / 2 && GetTimeAt(k) <= d) ++k;
  return {j, k};
}

double CPeakSet::ShapeFor(uint16_t type, double a, double h, double c, double d) const {
  if (type == 4) return 1.0;
  if (type == 5) return 0.5;
  if (type != 1) return 0.0;
  if (GetWindowLength() == 0) return 0.5;
  const auto [j, k] = HalfHeightEdges(a, h, c, d);
  const double r = GetTimeAt(k == 0 ? 0 : k - 1) - a, q = a - GetTimeAt(j);
  if (r <= 0) return 0.5;
  if (q <= 0) return 2.0;
  return r / q;
}

int CPeakSet::AddCurve(double a, double b, double c, double d, uint16_t type) {
  if (c >= d || d > x2_ || c < x1_) return -1;
  size_t p = 0;
  while (p < curves_.size() && !(curves_[p].Parameter(1) > a)) ++p;
  CNumParamCurve curve;
  const double h = b - GetBaselineAt(a);
  curve.Parameter(0) = h;
  curve.Parameter(1) = a;
  // The width at half height, walked outwards from the apex sample.
  double width = 0;
  if (GetWindowLength() > 0) {
    const auto [j, k] = HalfHeightEdges(a, h, c, d);
    if (k > 0) width = GetTimeAt(k - 1) - GetTimeAt(j);
  }
  curve.Parameter(2) = width > 0 ? width : (d - c) / 2;
  curve.SetCurveType(type, ShapeFor(type, a, h, c, d));
  curves_.insert(curves_.begin() + p, curve);
  areas_.insert(areas_.begin() + p, GetCurveArea(p));
  return static_cast<int>(p);
}

void CPeakSet::AddCurvesFromPeaks(const std::vector<SPeakRecord>& records, uint16_t type) {
  const SPeakSetWaitCursor wait;
  ClearCurves();
  for (const SPeakRecord& r : records) AddCurve(r.maxTime, r.signalAtMax, r.startTime, r.endTime, type);
}

void CPeakSet::SetCurveType(uint16_t type, size_t i) {
  if (i >= curves_.size()) return;
  CNumParamCurve& c = curves_[i];
  c.SetCurveType(type, ShapeFor(type, c.Parameter(1), c.Parameter(0), x1_, x2_));
  areas_[i] = GetCurveArea(i);
}

void CPeakSet::RemoveCurve(size_t i) {
  if (i >= curves_.size()) return;
  curves_.erase(curves_.begin() + i);
  areas_.erase(areas_.begin() + i);
}

void CPeakSet::ClearCurves() {
  curves_.clear();
  areas_.clear();
}

bool CPeakSet::Fit() {
  iterations_ = 0;
  if (curves_.empty()) {
    state_ = NoCurves;
    return false;
  }
  const SPeakSetWaitCursor wait;
  // Only a set of nothing but negative curves is turned over as a whole:
  // with mixed signs the positive curves would be fitted to the wrong sign.
  const bool allNegative =
      std::all_of(curves_.begin(), curves_.end(), [](const CNumParamCurve& c) { return c.Parameter(0) < 0; });
  const bool signedAmplitudes =
      !allNegative &&
      std::any_of(curves_.begin(), curves_.end(), [](const CNumParamCurve& c) { return c.Parameter(0) < 0; });
  if (allNegative)
    for (CNumParamCurve& c : curves_) c.Parameter(0) = -c.Parameter(0);

  std::vector<SCurveFitParam> params;
  std::vector<size_t> offsets;
  for (const CNumParamCurve& c : curves_) {
    offsets.push_back(params.size());
    for (int j = 0; j < c.ParameterCount(); ++j) {
      SCurveFitParam p;
      p.value = c.Parameter(j);
      p.free = !c.Fixed(j);
      p.bounded = !(j == 0 && signedAmplitudes);
      params.push_back(p);
    }
  }
  std::vector<SCurveFitPoint> points(GetWindowLength());
  for (size_t k = 0; k < points.size(); ++k) {
    points[k].x = GetTimeAt(k);
    points[k].y = allNegative ? -corrected_[k] : corrected_[k];
  }
  const std::vector<CNumParamCurve> shapes = curves_;
  const CurveFitModel model = [&shapes, &offsets](double x, std::vector<SCurveFitParam>& p) {
    double sum = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
      const int m = shapes[i].ParameterCount();
      double values[4] = {0, 0, 0, 0}, derivatives[4] = {0, 0, 0, 0};
      for (int j = 0; j < m; ++j) values[j] = p[offsets[i] + j].value;
      sum += shapes[i].Evaluate(x, values, derivatives);
      for (int j = 0; j < m; ++j) p[offsets[i] + j].derivative = derivatives[j];
    }
    return sum;
  };
  // The damped least-squares loop, one Marquardt step at a time. It ends
  // after five small improvements in a row, when rejected steps have
  // raised the damping to 1e10, when the misfit is gone (a perfect fit
  // would otherwise divide 0 by 0 and never settle), or after
  // kMaxIterations steps.
  std::vector<double> xs(points.size());
  for (size_t k = 0; k < points.size(); ++k) xs[k] = points[k].x;
  const CurveFitBatchModel batch = [&shapes, &offsets, &xs](const std::vector<SCurveFitPoint>&,
                                                             const std::vector<SCurveFitParam>& p, double* ym,
                                                             double* d) {
    const size_t stride = p.size();
    for (size_t i = 0; i < shapes.size(); ++i) {
      double values[4] = {0, 0, 0, 0};
      for (int j = 0; j < shapes[i].ParameterCount(); ++j) values[j] = p[offsets[i] + j].value;
      shapes[i].EvaluateMany(xs.data(), xs.size(), values, ym, d + offsets[i], stride);
    }
  };
  std::vector<SCurveFitParam> unused;
  CCurveFitter stepper({}, unused, model);
  stepper.SetBatchModel(batch);
  CNumMatrix<double> alpha, covariance;
  double chi0 = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    const double r = points[k].y - GetModelAt(k);
    chi0 += r * r;
  }
  const double tiny = 1e-24 * (1.0 + chi0);
  double lambda = -1, previous = chi0, current = chi0;
  int small = 0;
  state_ = points.size() < 2 ? Failed : NotConverged;
  while (state_ == NotConverged) {
    if (lambda >= 0 && previous <= tiny) {
      lambda = 0;
    } else if (previous > 0) {
      const double r = (previous - current) / previous;
      if (r > 0) {
        if (r < 1e-6) {
          if (++small >= 5) lambda = 0;
        } else {
          small = 0;
        }
      } else if (lambda >= 1e10) {
        lambda = 0;
      }
    }
    const bool last = lambda == 0;
    previous = current;
    // The last call only solves for the covariance, which is not kept.
    if (stepper.MarquardtStep(points, params, alpha, covariance, current, model, lambda) != 0 && !last) {
      state_ = Failed;
      break;
    }
    if (last || lambda == 0) {
      state_ = Converged;
      break;
    }
    if (++iterations_ >= kMaxIterations) break;
  }
  if (state_ != Failed)
    for (size_t i = 0; i < curves_.size(); ++i)
      for (int j = 0; j < curves_[i].ParameterCount(); ++j) curves_[i].Parameter(j) = params[offsets[i] + j].value;
  // The areas while turned-over amplitudes are still positive.
  for (size_t i = 0; i < curves_.size(); ++i) areas_[i] = GetCurveArea(i);
  if (allNegative)
    for (CNumParamCurve& c : curves_) c.Parameter(0) = -c.Parameter(0);
  return state_ == Converged;
}

bool CPeakSet::Read(std::istream& is) {
  ClearCurves();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t count = 0;
  if (!zad::ReadLE(is, x1) || !zad::ReadLE(is, y1) || !zad::ReadLE(is, x2) || !zad::ReadLE(is, y2)) return false;
  SetRange(x1, y1, x2, y2);
  if (!zad::ReadLE(is, count)) return false;
  // A curve takes at least its type, three parameters, three locks and
  // its area.
  if (!NFlowChemRecords::CountFits(is, count, 2 + 3 * 8 + 3 + 8)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    CNumParamCurve c;
    double area = 0;
    if (!c.Read(is) || !zad::ReadLE(is, area)) return false;
    curves_.push_back(c);
    areas_.push_back(area);
  }
  return !is.fail();
}

bool CPeakSet::Write(std::ostream& os) {
  zad::WriteLE(os, x1_);
  zad::WriteLE(os, y1_);
  zad::WriteLE(os, x2_);
  zad::WriteLE(os, y2_);
  zad::WriteLE(os, static_cast<uint16_t>(curves_.size()));
  for (size_t i = 0; i < curves_.size(); ++i) {
    curves_[i].Write(os);
    zad::WriteLE(os, areas_[i]);
  }
  return os.good();
}
