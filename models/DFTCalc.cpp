#include "models/DFTCalc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "models/BSplineFit.h"
#include "models/NumNNLS.h"

namespace {

double Log10Or(double ratio, double fallback) { return ratio > 0.0 ? std::log10(ratio) : fallback; }

double GeometryFactor(const CDFTModelBase& k, int column) {
  return k.GetGeometry(column) == DFTCylinder ? 4.0 : 2.0;
}

// Gram matrices of the clamped uniform cubic basis, computed exactly (the
// product of two cubics is of degree 6, which four-point Gauss-Legendre
// integrates exactly on each knot interval) once per n.
const std::vector<std::vector<double>>& GramTable(int n) {
  static std::map<int, std::vector<std::vector<double>>> tables;
  auto it = tables.find(n);
  if (it != tables.end()) return it->second;
  const int nb = n + 3;
  std::vector<std::vector<double>> g(nb, std::vector<double>(nb, 0.0));
  const CNumVector<double> t = CBSplineFit::MakeKnots(0.0, 1.0, n);
  const double gx[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                        0.8611363115940526};
  const double gw[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                        0.3478548451374538};
  for (int l = 3; l < 3 + n; ++l) {
    const double a = t[l], b = t[l + 1];
    for (int q = 0; q < 4; ++q) {
      const double x = 0.5 * (a + b) + 0.5 * (b - a) * gx[q];
      const double w = 0.5 * (b - a) * gw[q];
      double h[4];
      CBSplineFit::BasisValues(t, 3, x, l, h);
      for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 4; ++r) g[l - 3 + p][l - 3 + r] += w * h[p] * h[r];
    }
  }
  return tables.emplace(n, std::move(g)).first->second;
}

}  // namespace

double BSplineGram(int n, int i, int j) {
  if (n < 4 || n > 26 || i < 0 || j < 0 || i > 28 || j > 28 || std::abs(i - j) > 3) return 0.0;
  if (i >= n + 3 || j >= n + 3) return 0.0;
  return GramTable(n)[i][j];
}

double CDFTCalc::CellWidth(const CNumVector<double>& v, int i) {
  const int n = static_cast<int>(v.GetCount());
  if (n == 0 || i < 0 || i >= n) return 1.0;
  if (n == 1) return 1.0;
  if (i == 0) return Log10Or(v[1] / v[0], 1e-9);
  if (i == n - 1) return Log10Or(v[n - 1] / v[n - 2], 1e-9);
  const double r = v[i + 1] / v[i - 1];
  return r > 0.0 ? std::log10(r) / 2.0 : 5e-10;
}

CDFTCalc::CDFTCalc(const SDFTCalcInput& input) { Compute(input); }

void CDFTCalc::Compute(const SDFTCalcInput& in) {
  smoothingWeight_ = in.smoothingWeight;
  dual_ = in.secondModel.valid ? 1 : 0;
  category_ = in.firstModel.valid ? in.firstModel.category : 0;
  status_ = Success;
  if (!in.firstModel.valid) {
    status_ = NoModel;
    return;
  }
  // The kernels come from the shared store (read once per file and
  // modification time) and are copied, since preparing changes them.
  CDFTModel first(*CDFTModel::Load(in.firstModel.path));
  if (!first.IsValid()) {
    status_ = NoModel;
    return;
  }
  category_ = first.GetCategory();
  auto finite = [](const CNumVector<double>& v) {
    for (double x : v)
      if (!std::isfinite(x)) return false;
    return true;
  };
  if (!finite(in.firstPressures) || !finite(in.firstAmounts) ||
      (dual_ && (!finite(in.secondPressures) || !finite(in.secondAmounts)))) {
    status_ = InvalidInput;
    return;
  }
  pressures_ = in.firstPressures;
  amounts_ = in.firstAmounts;
  if (dual_) {
    for (double p : in.secondPressures) pressures_.Append(p);
    for (double a : in.secondAmounts) amounts_.Append(a);
  }
  firstPointCount_ = static_cast<int32_t>(in.firstPressures.GetCount());

  const CDFTModelSpecBase& h1 = first.GetHeader();
  if (!h1.MatchesAdsorptive(in.firstAdsorptive))
    status_ = FirstAdsorptiveDiffers;
  else if (!h1.MatchesTemperature(in.firstTemperature))
    status_ = FirstTemperatureDiffers;
  if (first.PrepareForIsotherm(in.firstPressures, in.firstAmounts, in.splineRepresentation) != 0)
    status_ = PrepareFailed;
  if (status_ != Success) return;

  std::unique_ptr<CDFTModel> second;
  std::unique_ptr<CDFTDualModel> dualModel;
  const CDFTModelBase* used = &first;
  if (dual_) {
    second = std::make_unique<CDFTModel>(*CDFTModel::Load(in.secondModel.path));
    if (!second->IsValid()) {
      status_ = NoModel;
      return;
    }
    const CDFTModelSpecBase& h2 = second->GetHeader();
    if (!h2.MatchesAdsorptive(in.secondAdsorptive))
      status_ = SecondAdsorptiveDiffers;
    else if (!h2.MatchesTemperature(in.secondTemperature))
      status_ = SecondTemperatureDiffers;
    if (second->PrepareForIsotherm(in.secondPressures, in.secondAmounts,
                                   in.splineRepresentation) != 0)
      status_ = PrepareFailed;
    if (status_ != Success) return;
    dualModel = std::make_unique<CDFTDualModel>(&first, second.get());
    if (!dualModel->IsValid()) {
      status_ = DualFailed;
      return;
    }
    used = dualModel.get();
  }

  modelColumns_ = used->columnValues;
  for (uint32_t i = 1; i < modelColumns_.GetCount(); ++i)
    if (modelColumns_[i] == modelColumns_[i - 1]) status_ = EqualColumns;

  const bool adaptation = in.logSpacingAdaptation && category_ != DFTAllColumns && status_ != EqualColumns;
  if (in.splineRepresentation)
    SplineMethod(*used);  // the spline density is smooth by itself: no weight to choose
  else if (in.automaticRegularization)
    AutomaticDirectMethod(*used, adaptation, in.candidateWeights);
  else
    DirectMethod(*used, adaptation);
}

int CDFTCalc::LCurveCorner(const std::vector<SLCurvePoint>& points) {
  std::vector<std::pair<double, double>> xy;  // log residual norm, log solution norm
  std::vector<int> index;
  for (size_t i = 0; i < points.size(); ++i) {
    const SLCurvePoint& p = points[i];
    if (!(p.residualNorm > 0.0) || !(p.solutionNorm > 0.0) || !std::isfinite(p.residualNorm) ||
        !std::isfinite(p.solutionNorm))
      continue;
    xy.emplace_back(std::log10(p.residualNorm), std::log10(p.solutionNorm));
    index.push_back(static_cast<int>(i));
  }
  if (xy.size() < 3) return -1;
  // The chord from the least smoothed fit (small residual, rough solution)
  // to the most smoothed one; the corner lies below it, towards the origin.
  const double x0 = xy.front().first, y0 = xy.front().second;
  const double dx = xy.back().first - x0, dy = xy.back().second - y0;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return -1;
  int best = -1;
  double bestDistance = 1e-12;
  for (size_t i = 1; i + 1 < xy.size(); ++i) {
    // Positive on the origin's side for a chord running down and to the right.
    const double d = (dx * (xy[i].second - y0) - dy * (xy[i].first - x0)) / length;
    const double below = dx >= 0 ? -d : d;
    if (below > bestDistance) {
      bestDistance = below;
      best = index[i];
    }
  }
  return best;
}

void CDFTCalc::AutomaticDirectMethod(const CDFTModelBase& k, bool adaptation, const std::vector<double>& candidates) {
  std::vector<double> weights;
  for (double w : candidates)
    if (w > 0.0 && std::isfinite(w)) weights.push_back(w);
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  lCurve_.clear();
  const int32_t before = status_;
  for (double w : weights) {
    smoothingWeight_ = w;
    status_ = before;
    DirectMethod(k, adaptation);
    // A fit that failed is no point of the curve.
    if (status_ != before) continue;
    lCurve_.push_back({w, lastResidualNorm_, lastSolutionNorm_});
  }
  int corner = LCurveCorner(lCurve_);
  // A curve that never bends towards the origin has no corner: smoothing
  // only costs fit there (data the kernel reproduces exactly), so the
  // smallest weight is kept. Fewer than three fits make no curve at all.
  if (corner < 0 && lCurve_.size() >= 3) corner = 0;
  if (corner < 0) {
    smoothingWeight_ = 0.0;
    status_ = AutomaticFailed;
    return;
  }
  smoothingWeight_ = lCurve_[static_cast<size_t>(corner)].weight;
  status_ = before;
  DirectMethod(k, adaptation);
  automaticChosen_ = 1;
}

CNumVector<double> SolveDFTNonNegative(const CNumMatrix<double>& a, const CNumVector<double>& b, bool* inputValid) {
  // The solver stops once no held column's gradient A_j . r reaches its
  // gradient tolerance. A tolerance of a fixed share of the largest amount
  // (1e-5 of it) has the units of the amounts alone: with the kernel's
  // columns and the smoothing rows it stopped fits well short of their
  // least squares, most visibly at some weights, so that a larger weight
  // could fit better than a smaller one. The tolerance here is a share of
  // |A_j| |b| that lies well above the rounding of the gradient and well
  // below any gradient that still lowers the misfit, whatever the units.
  double bnorm = 0.0, column = 0.0;
  for (double v : b) bnorm += v * v;
  for (uint32_t j = 0; j < a.GetColumns(); ++j) {
    double c = 0.0;
    for (uint32_t i = 0; i < a.GetRows(); ++i) c += a(i, j) * a(i, j);
    column = std::max(column, c);
  }
  CNumNNLS nnls(a, b);
  nnls.SetTolerance(1e-7);
  nnls.SetStartAllFree(1);
  nnls.SetGradientTolerance(1e-10 * std::sqrt(bnorm * column));
  // A variable released once per iteration: a kernel of more columns than
  // a hundred needs as many releases to reach its optimum.
  nnls.SetMaxIterations(std::max<int32_t>(100, 3 * static_cast<int32_t>(a.GetColumns())));
  nnls.Run();
  if (inputValid) *inputValid = nnls.GetInputValid();
  return nnls.GetSolution();
}

CNumVector<double> CDFTCalc::SolveNonNegative(const CNumMatrix<double>& a,
                                              const CNumVector<double>& b) {
  bool valid = true;
  CNumVector<double> x = SolveDFTNonNegative(a, b, &valid);
  if (!valid) status_ = InvalidInput;
  return x;
}

void CDFTCalc::DirectMethod(const CDFTModelBase& k, bool adaptation) {
  std::vector<int> cols;
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j)
    if (k.columnSelection[j]) cols.push_back(static_cast<int>(j));
  const int m = static_cast<int>(cols.size());
  std::vector<int> rows;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  const int nd = static_cast<int>(rows.size());
  const bool smoothing = smoothingWeight_ != 0.0 && m >= 3;
  const int total = nd + (smoothing ? m - 2 : 0);
  CNumMatrix<double> a(total, m, 0.0);
  CNumVector<double> b(total, 0.0);
  double S = 0.0;
  for (int r = 0; r < nd; ++r) {
    for (int c = 0; c < m; ++c) {
      a(r, c) = k.kernel(rows[r], cols[c]);
      S += a(r, c) * a(r, c);
    }
    b[r] = k.measuredAmounts[rows[r]];
  }
  if (smoothing) {
    CNumVector<double> w(m);
    for (int c = 0; c < m; ++c) w[c] = k.columnValues[cols[c]];
    const double c0 = smoothingWeight_ * std::sqrt(S / (6.0 * (m - 2)));
    const double e = m <= 2 ? 1.0 : Log10Or(w[m - 2] / w[0], 1e-9) / (m - 2);
    for (int j = 1; j <= m - 2; ++j) {
      const int row = nd + j - 1;
      if (!adaptation) {
        a(row, j - 1) = c0;
        a(row, j) = -2.0 * c0;
        a(row, j + 1) = c0;
        continue;
      }
      const double o = Log10Or(w[j] / w[j - 1], 1e-9) / e;
      const double u = Log10Or(w[j + 1] / w[j], 1e-9) / e;
      const double F = (o + u) / 2.0;
      double G = CellWidth(w, j - 1) / e * o * F;
      double I = CellWidth(w, j + 1) / e * u * F;
      double H = CellWidth(w, j) / e * u * o;
      if (G == 0.0 || I == 0.0 || H == 0.0) {
        status_ = DualFailed;
        G = I = H = 1.0;
      }
      a(row, j - 1) = c0 / G;
      a(row, j) = -2.0 * c0 / H;
      a(row, j + 1) = c0 / I;
    }
  }
  const CNumVector<double> x = SolveNonNegative(a, b);
  // The two norms of the L-curve: the misfit of the data rows and the
  // smoothing rows' size per unit of their weight.
  double r2 = 0.0, s2 = 0.0;
  for (int r = 0; r < total && x.GetCount() == static_cast<uint32_t>(m); ++r) {
    double v = 0.0;
    for (int c = 0; c < m; ++c) v += a(r, c) * x[c];
    if (r < nd) r2 += (v - b[r]) * (v - b[r]);
    else s2 += v * v;
  }
  lastResidualNorm_ = std::sqrt(r2);
  const double c0 = smoothing ? smoothingWeight_ * std::sqrt(S / (6.0 * (m - 2))) : 0.0;
  lastSolutionNorm_ = c0 > 0.0 ? std::sqrt(s2) / c0 : 0.0;
  FittedIsotherm(k, a, b, x);
  Distributions(k, x);
  Roughness(adaptation, x);
}

bool CDFTCalc::ProjectKernel(const CDFTModelBase& k, const CNumVector<double>& u,
                             const std::vector<int>& cols, int n, CNumMatrix<double>& projected) {
  std::vector<int> rows;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  const double span = u.IsEmpty() ? 0.0 : u.Last() - u[0];
  CNumMatrix<double> p(static_cast<uint32_t>(rows.size()), n + 3, 0.0);
  CNumVector<double> values(static_cast<uint32_t>(cols.size()));
  // Every row is fitted over the same widths: one decomposition serves all.
  CBSplineSeriesFit fit(u, n);
  if (!fit.IsValid()) return false;
  CNumVector<double> q;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < cols.size(); ++c) values[c] = k.kernel(rows[r], cols[c]);
    if (!fit.Fit(values, q) || q.GetCount() != static_cast<uint32_t>(n + 3)) return false;
    for (int i = 0; i < n + 3; ++i) {
      double s = 0.0;
      for (int j = std::max(0, i - 3); j <= std::min(n + 2, i + 3); ++j)
        s += BSplineGram(n, i, j) * q[j];
      p(static_cast<uint32_t>(r), i) = span * s;
    }
  }
  projected = std::move(p);
  return true;
}

void CDFTCalc::SplineMethod(const CDFTModelBase& k) {
  std::vector<int> cols;
  CNumVector<double> w, u;
  for (uint32_t j = 0; j < k.columnSelection.GetCount() && k.columnSelection[j]; ++j) {
    cols.push_back(static_cast<int>(j));
    w.Append(k.columnValues[j]);
    u.Append(k.columnValues[j] > 0.0 ? std::log10(k.columnValues[j]) : 1e-9);
  }
  CNumMatrix<double> projected;
  auto test = [&](int n) {
    if (!ProjectKernel(k, u, cols, n, projected)) return false;
    splineOrder_ = static_cast<uint16_t>(n);
    return true;
  };
  // A fixed descent over 4 .. 26 intervals: the largest order that works,
  // found with at most seven projections.
  if (!test(26)) {
    if (!test(4)) {
      status_ = NoSplineOrder;
      return;
    }
    if (test(15)) {
      if (test(21)) {
        if (test(24))
          test(25);
        else
          test(23);
      } else if (test(18)) {
        if (!test(20)) test(19);
      } else if (!test(17)) {
        test(16);
      }
    } else if (test(10)) {
      if (!test(13)) test(14);
    } else if (test(7)) {
      if (!test(9)) test(8);
    } else if (!test(6)) {
      test(5);
    }
  }
  // A failed projection leaves the matrix of the last success in place.
  CNumVector<double> b;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) b.Append(k.measuredAmounts[i]);
  if (b.GetCount() != projected.GetRows()) return;
  for (double v : b)
    if (!(v > 0.0)) return;
  const CNumVector<double> c = SolveNonNegative(projected, b);
  const int n = splineOrder_;
  CBSplineFit spline(CBSplineFit::MakeKnots(u[0], u.Last(), n), c);
  CNumVector<double> density = spline.Evaluate(u);
  CNumVector<double> areas(w.GetCount(), 0.0);
  for (uint32_t i = 0; i < density.GetCount() && i < w.GetCount(); ++i)
    areas[i] = density[i] * CellWidth(w, static_cast<int>(i));
  FittedIsotherm(k, projected, b, c);
  Distributions(k, areas);
  Roughness(true, areas);
}

void CDFTCalc::FittedIsotherm(const CDFTModelBase& k, const CNumMatrix<double>& a,
                              const CNumVector<double>& b, const CNumVector<double>& x) {
  fitPressures_.Clear();
  measured_.Clear();
  fitted_.Clear();
  for (int i = k.firstSelectedRow; i <= k.lastSelectedRow && i >= 0; ++i) {
    const uint32_t r = static_cast<uint32_t>(i - k.firstSelectedRow);
    if (r >= b.GetCount() || r >= a.GetRows()) break;
    fitPressures_.Append(k.rowPressures[i]);
    measured_.Append(b[r]);
    double f = 1.0;
    if (a.GetColumns() == x.GetCount()) {
      f = 0.0;
      for (uint32_t j = 0; j < x.GetCount(); ++j) f += a(r, j) * x[j];
    }
    fitted_.Append(f);
  }
  firstFitPoints_ = dual_ ? k.rowsOfFirstKernel : static_cast<int32_t>(fitPressures_.GetCount());
}

void CDFTCalc::Distributions(const CDFTModelBase& k, const CNumVector<double>& perColumn) {
  if (perColumn.GetCount() != static_cast<uint32_t>(k.selectedColumnCount)) return;
  const int f = k.firstResolvableColumn, l = k.lastResolvableColumn;
  widths_.Clear();
  incArea_.Clear();
  incVolume_.Clear();
  volumeBelow_ = areaAbove_ = 0.0;
  uint32_t s = 0;
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j) {
    if (!k.columnSelection[j]) continue;
    const double area = perColumn[s++];
    const double w = k.columnValues[j];
    const double volume = area * w / GeometryFactor(k, static_cast<int>(j)) * 1e-4;
    const int c = static_cast<int>(j);
    if (c < f) {
      volumeBelow_ += volume;
    } else if (c > l) {
      areaAbove_ += area;
    } else {
      widths_.Append(w);
      incArea_.Append(area);
      incVolume_.Append(volume);
    }
  }
  cumArea_.SetSize(incArea_.GetCount());
  cumVolume_.SetSize(incVolume_.GetCount());
  double sa = 0.0, sv = k.GetCategory() == DFTPoreSize ? volumeBelow_ : 0.0;
  for (uint32_t i = 0; i < incArea_.GetCount(); ++i) {
    cumArea_[i] = sa += incArea_[i];
    cumVolume_[i] = sv += incVolume_[i];
  }
  areaAbovePresent_ = l < static_cast<int>(k.columnValues.GetCount()) - 1 ? 1 : 0;
  volumeBelowPresent_ = f > 0 ? 1 : 0;
}

void CDFTCalc::Roughness(bool adaptive, const CNumVector<double>& solution) {
  roughness_ = adaptive ? SecondDifferenceRoughness(widths_, incArea_, true)
                        : SecondDifferenceRoughness(CNumVector<double>(), solution, false);
}

// The root mean square of the second differences. Its divisor is the number
// of second-difference terms (count - 2); with fewer than three values there
// is no term and the roughness is 0.
double CDFTCalc::SecondDifferenceRoughness(const CNumVector<double>& w,
                                           const CNumVector<double>& y, bool adaptive) {
  if (adaptive) {
    const int n = static_cast<int>(std::min(w.GetCount(), y.GetCount()));
    if (n < 3) return 0.0;
    const double e = Log10Or(w[n - 2] / w[0], 1e-9) / (n - 2);
    double sum = 0.0;
    for (int i = 1; i <= n - 2; ++i) {
      const double d = Log10Or(w[i] / w[i - 1], 1e-9) / e;
      const double f = Log10Or(w[i + 1] / w[i], 1e-9) / e;
      const double o = (d + f) / 2.0;
      const double t = y[i - 1] / (CellWidth(w, i - 1) / e * d * o) -
                       2.0 * y[i] / (f * d * CellWidth(w, i) / e) +
                       y[i + 1] / (f * o * CellWidth(w, i + 1) / e);
      sum += t * t;
    }
    return std::sqrt(sum / (n - 2));
  }
  const int m = static_cast<int>(y.GetCount());
  if (m < 3) return 0.0;
  double sum = 0.0;
  for (int i = 1; i <= m - 2; ++i) {
    const double t = y[i - 1] - 2.0 * y[i] + y[i + 1];
    sum += t * t;
  }
  return std::sqrt(sum / (m - 2));
}

double CDFTCalc::GetTotalSurfaceArea() const {
  const double last = cumArea_.IsEmpty() ? 0.0 : cumArea_.Last();
  if (category_ == DFTAllColumns) return last;
  return last + (areaAbovePresent_ ? areaAbove_ : 0.0);
}

double CDFTCalc::GetRelativeResidual(int i) const {
  if (measured_[i] == 0.0) return 0.0;
  const double r = (measured_[i] - fitted_[i]) / measured_[i];
  return std::clamp(r, -9.9999, 9.9999);
}

double CDFTCalc::GetRmsResidual() const {
  const uint32_t n = fitted_.GetCount();
  if (n == 0) return 0.0;
  double s = 0.0;
  for (uint32_t i = 0; i < n; ++i) s += GetResidual(static_cast<int>(i)) * GetResidual(static_cast<int>(i));
  return s == 0.0 ? 0.0 : std::sqrt(s / n);
}

void CDFTCalc::PerWidthStep(const CNumVector<double>& v, CNumVector<double>& out) const {
  const uint32_t n = std::min(v.GetCount(), widths_.GetCount());
  out.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    double step;
    if (n == 1)
      step = 1.0;
    else if (i == 0)
      step = widths_[1] - widths_[0];
    else if (i == n - 1)
      step = widths_[n - 1] - widths_[n - 2];
    else
      step = (widths_[i + 1] - widths_[i - 1]) / 2.0;
    out[i] = step != 0.0 ? v[i] / step : 0.0;
  }
}

void CDFTCalc::PerLogCell(const CNumVector<double>& v, CNumVector<double>& out) const {
  const uint32_t n = std::min(v.GetCount(), widths_.GetCount());
  out.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const double h = CellWidth(widths_, static_cast<int>(i));
    out[i] = h != 0.0 ? v[i] / h : 0.0;
  }
}
