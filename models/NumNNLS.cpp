#include "models/NumNNLS.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The dot products and updates c += s u of the Householder steps and the
// gradient, on contiguous vectors, written with two-element vectors so that
// the compiler emits packed arithmetic on any target (its loop vectoriser
// leaves these reductions alone at the default optimisation level).
// Independent partial sums keep the additions from waiting on each other;
// the order of the additions is fixed by the code, so every build gives the
// same digits. The vectors passed are always distinct.
typedef double V2 __attribute__((vector_size(16)));

inline V2 Load(const double* p) {
  V2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(double* p, V2 v) { std::memcpy(p, &v, sizeof v); }
inline double Sum(V2 v) { return v[0] + v[1]; }

double Dot(const double* __restrict a, const double* __restrict b, int n) {
  V2 s0 = {0.0, 0.0}, s1 = s0, s2 = s0, s3 = s0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    s0 += Load(a + i) * Load(b + i);
    s1 += Load(a + i + 2) * Load(b + i + 2);
    s2 += Load(a + i + 4) * Load(b + i + 4);
    s3 += Load(a + i + 6) * Load(b + i + 6);
  }
  double tail = 0.0;
  for (; i < n; ++i) tail += a[i] * b[i];
  return (Sum(s0 + s2) + Sum(s1 + s3)) + tail;
}

// Two dot products with the same u: u is read once for both, and the two
// sums proceed side by side.
void Dot2(const double* __restrict u, const double* __restrict a, const double* __restrict b,
          int n, double& da, double& db) {
  V2 a0 = {0.0, 0.0}, a1 = a0, b0 = a0, b1 = a0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const V2 u0 = Load(u + i), u1 = Load(u + i + 2);
    a0 += Load(a + i) * u0;
    a1 += Load(a + i + 2) * u1;
    b0 += Load(b + i) * u0;
    b1 += Load(b + i + 2) * u1;
  }
  double ta = 0.0, tb = 0.0;
  for (; i < n; ++i) {
    ta += a[i] * u[i];
    tb += b[i] * u[i];
  }
  da = Sum(a0 + a1) + ta;
  db = Sum(b0 + b1) + tb;
}

void Axpy(double s, const double* __restrict u, double* __restrict c, int n) {
  const V2 sv = {s, s};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Store(c + i, Load(c + i) + sv * Load(u + i));
    Store(c + i + 2, Load(c + i + 2) + sv * Load(u + i + 2));
  }
  for (; i < n; ++i) c[i] += s * u[i];
}

void Axpy2(double sa, double sb, const double* __restrict u, double* __restrict a,
           double* __restrict b, int n) {
  const V2 av = {sa, sa}, bv = {sb, sb};
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const V2 ui = Load(u + i);
    Store(a + i, Load(a + i) + av * ui);
    Store(b + i, Load(b + i) + bv * ui);
  }
  for (; i < n; ++i) {
    a[i] += sa * u[i];
    b[i] += sb * u[i];
  }
}

// Householder transformation (Lawson-Hanson H12) on vectors with strides.
// mode 1 builds the transformation from u (pivot element lpivot, elements
// l1 .. m-1) and applies it; mode 2 applies a built one. c holds ncv vectors,
// element stride ice, vector stride icv.
void H12(int mode, int lpivot, int l1, int m, double* u, int iue, double& up, double* c, int ice,
         int icv, int ncv) {
  if (lpivot < 0 || lpivot >= l1 || l1 >= m) return;
  double cl = std::fabs(u[lpivot * iue]);
  if (mode == 1) {
    for (int j = l1; j < m; ++j) cl = std::max(std::fabs(u[j * iue]), cl);
    if (cl <= 0.0) return;
    double clinv = 1.0 / cl;
    double sm = (u[lpivot * iue] * clinv) * (u[lpivot * iue] * clinv);
    for (int j = l1; j < m; ++j) sm += (u[j * iue] * clinv) * (u[j * iue] * clinv);
    cl *= std::sqrt(sm);
    // The pivot becomes -sign(pivot) * norm, the sign taken as + for a zero pivot.
    if (u[lpivot * iue] >= 0.0) cl = -cl;
    up = u[lpivot * iue] - cl;
    u[lpivot * iue] = cl;
  } else if (cl <= 0.0) {
    return;
  }
  if (ncv <= 0) return;
  double b = up * u[lpivot * iue];
  if (b >= 0.0) return;
  b = 1.0 / b;
  if (ice == 1 && iue == 1) {
    // Contiguous vectors (the usual case): loops the compiler can vectorise.
    const double* uu = u + l1;
    const int len = m - l1;
    int j = 0;
    for (; j + 2 <= ncv; j += 2) {
      double* ca = c + j * icv;
      double* cb = ca + icv;
      double da, db;
      Dot2(uu, ca + l1, cb + l1, len, da, db);
      const double sa = (ca[lpivot] * up + da) * b;
      const double sb = (cb[lpivot] * up + db) * b;
      ca[lpivot] += sa * up;
      cb[lpivot] += sb * up;
      Axpy2(sa, sb, uu, ca + l1, cb + l1, len);
    }
    for (; j < ncv; ++j) {
      double* cv = c + j * icv;
      double sm = cv[lpivot] * up + Dot(cv + l1, uu, len);
      if (sm == 0.0) continue;
      sm *= b;
      cv[lpivot] += sm * up;
      Axpy(sm, uu, cv + l1, len);
    }
    return;
  }
  for (int j = 0; j < ncv; ++j) {
    double* cv = c + j * icv;
    double sm = cv[lpivot * ice] * up;
    for (int i = l1; i < m; ++i) sm += cv[i * ice] * u[i * iue];
    if (sm == 0.0) continue;
    sm *= b;
    cv[lpivot * ice] += sm * up;
    for (int i = l1; i < m; ++i) cv[i * ice] += sm * u[i * iue];
  }
}

}  // namespace

void CNumNNLS::Start() {
  const uint32_t m = a_->GetRows(), n = a_->GetColumns();
  x_.Fill(n, 0.0);
  z_.Fill(n, 0.0);
  zeroSet_.Fill(n, 1);
  freeSet_.Fill(n, 0);
  iterations_ = 0;
  phase_ = 0;
  cycleStore_.assign(cycleGuardDepth_, std::vector<unsigned char>(n, 0));
  cycleRowsUsed_ = 0;
  columnNorm_.assign(n, 0.0);
  InvalidateFactor();
  // Input that cannot give a solution ends the run at once, with NaN
  // throughout: a right-hand side whose length is not A's number of rows
  // (reading it would run past its end), or an entry that is not finite
  // (the iterations would run to their limit and could return zeros, a
  // plausible but wrong answer).
  inputValid_ = b_->GetCount() == m;
  for (uint32_t i = 0; inputValid_ && i < m; ++i) inputValid_ = std::isfinite((*b_)[i]);
  if (inputValid_) {
    at_.resize(static_cast<size_t>(m) * n);
    for (uint32_t i = 0; i < m; ++i) {
      const double* row = (*a_)[i].GetData();
      for (uint32_t j = 0; j < n; ++j) {
        at_[i + static_cast<size_t>(j) * m] = row[j];
        inputValid_ &= std::fabs(row[j]) <= DBL_MAX;  // false for NaN as well
      }
    }
  }
  if (!inputValid_) {
    x_.Fill(n, std::numeric_limits<double>::quiet_NaN());
    phase_ = 3;
    return;
  }
  for (uint32_t j = 0; j < n; ++j) {
    const double* col = at_.data() + static_cast<size_t>(j) * m;
    double s = 0.0;
    for (uint32_t i = 0; i < m; ++i) s += col[i] * col[i];
    columnNorm_[j] = std::sqrt(s);
  }
  qrRetry_ = true;
  phase1Tried_ = false;
  // Without the all-free start the free set begins empty: the factor of
  // no columns is Q = I.
  if (!startAllFree_) RebuildFactor();
}

void CNumNNLS::Finish() {
  z_.Clear();
  zeroSet_.Clear();
  freeSet_.Clear();
  InvalidateFactor();
  at_.clear();
  at_.shrink_to_fit();
  phase_ = 3;
}

void CNumNNLS::InvalidateFactor() {
  qrValid_ = false;
  qrBlocker_ = -1;
  qrOrder_.clear();
  qrR_.clear();
  qrRPool_.clear();
  qrOps_.clear();
  qrU_.clear();
}

// The factor of the current free set from scratch, in column order.
bool CNumNNLS::RebuildFactor() {
  const uint32_t m = a_->GetRows(), n = a_->GetColumns();
  InvalidateFactor();
  // At most m columns fit in the factor, and one more as the blocker: a
  // larger free set would fail only after most of the work.
  uint32_t count = 0;
  for (uint32_t j = 0; j < n; ++j) count += freeSet_[j] ? 1 : 0;
  if (count > m + 1) {
    qrRetry_ = false;
    return false;
  }
  qrC_.assign(b_->GetData(), b_->GetData() + m);
  qrValid_ = true;
  // Right-looking: each reflection is applied to every later column at once
  // (two at a time, reading the reflection once for both), rather than each
  // column collecting every earlier reflection in turn.
  qrWork_.resize(static_cast<size_t>(m) * count);
  uint32_t c = 0;
  for (uint32_t j = 0; j < n; ++j)
    if (freeSet_[j])
      std::copy_n(at_.data() + static_cast<size_t>(j) * m, m,
                  qrWork_.data() + static_cast<size_t>(c++) * m);
  c = 0;
  for (uint32_t j = 0; j < n; ++j) {
    if (!freeSet_[j]) continue;
    double* v = qrWork_.data() + static_cast<size_t>(c) * m;
    ++c;
    if (qrOrder_.size() >= m || !AppendColumn(j, v, false, v + m, count - c)) {
      InvalidateFactor();
      qrRetry_ = false;
      return false;
    }
  }
  return true;
}

// Appends column j: Q^T A_j by the recorded transformations, then one
// Householder reflection on rows k .. m-1 (k the columns already in the
// factor), applied to Q^T b and recorded. A column whose diagonal element
// would come near the pseudorank threshold of the pivoted solve is left out
// as the blocker: while it is free the pivoted solve decides, and once it is
// held at zero again the factor is exact without a rebuild. False when the
// factor cannot serve (a second blocker, or an older diagonal element now
// near the threshold): the caller drops it.
bool CNumNNLS::AddToFactor(uint32_t j, bool force) {
  const uint32_t m = a_->GetRows();
  if (qrOrder_.size() >= m) return false;
  // Long runs pile up rotations; past a few per row a fresh factor is cheaper.
  if (qrOps_.size() > 4 * static_cast<size_t>(m) + 16) {
    freeSet_[j] = 0;
    const bool ok = RebuildFactor();
    freeSet_[j] = 1;
    if (!ok) return false;
  }
  std::vector<double>& v = qrColumn_;
  v.assign(at_.begin() + static_cast<ptrdiff_t>(j) * m,
           at_.begin() + static_cast<ptrdiff_t>(j + 1) * m);
  for (const SFactorOp& op : qrOps_) {
    if (op.householder) {
      double up = op.up;
      const int len = static_cast<int>(m - op.row);
      H12(2, 0, 1, len, qrU_.data() + op.u, 1, up, v.data() + op.row, 1, len, 1);
    } else {
      double& x = v[op.row];
      double& y = v[op.row + 1];
      const double t = op.cs * x + op.sn * y;
      y = -op.sn * x + op.cs * y;
      x = t;
    }
  }
  return AppendColumn(j, v.data(), force, nullptr, 0);
}

// Appends column j given v = Q^T A_j (m elements, overwritten): it becomes
// the blocker when its diagonal element would come near the threshold (false
// if there is one already), else its reflection is built, applied to Q^T b
// and to the `later` columns after v (stride m) and recorded.
bool CNumNNLS::AppendColumn(uint32_t j, double* v, bool force, double* rest, uint32_t later) {
  const uint32_t m = a_->GetRows();
  const uint32_t kk = static_cast<uint32_t>(qrOrder_.size());
  // The pivoted solve keeps |R_ii| > tolerance * (largest column length);
  // stay well clear of that line, or let the pivoted solve decide.
  double largest = columnNorm_[j];
  for (uint32_t c : qrOrder_) largest = std::max(largest, columnNorm_[c]);
  if (qrBlocker_ >= 0) largest = std::max(largest, columnNorm_[static_cast<uint32_t>(qrBlocker_)]);
  const double limit = 10.0 * tolerance_ * largest;
  double tail = 0.0;
  for (uint32_t i = kk; i < m; ++i) tail += v[i] * v[i];
  if (!force && !(std::sqrt(tail) > limit) && !FullRankCertified(v, std::sqrt(tail), largest)) {
    if (qrBlocker_ >= 0) return false;
    qrBlocker_ = static_cast<int64_t>(j);
    return true;
  }
  if (kk + 1 < m) {
    SFactorOp op{true, kk, 0.0, 0.0, 0.0, {}};
    const int row = static_cast<int>(kk), rows = static_cast<int>(m);
    H12(1, row, row + 1, rows, v, 1, op.up, nullptr, 1, rows, 0);
    H12(2, row, row + 1, rows, v, 1, op.up, qrC_.data(), 1, rows, 1);
    if (later > 0) H12(2, row, row + 1, rows, v, 1, op.up, rest, 1, rows, static_cast<int>(later));
    op.u = qrU_.size();
    qrU_.insert(qrU_.end(), v + kk, v + m);
    qrOps_.push_back(op);
  }
  qrR_.push_back(qrRPool_.size());
  qrRPool_.insert(qrRPool_.end(), v, v + kk + 1);
  qrOrder_.push_back(j);
  return true;
}

// Whether the pivoted solve would find full rank with column v (its part in
// the factor's rows, diagonal element d) appended: every pivoted diagonal
// element is at least the smallest singular value of the free columns, which
// is at least 1 / |R^-1| (Frobenius norm), so 1 / |R^-1| above the pseudorank
// threshold (tolerance times the largest column length, the first pivot)
// proves it. R^-1 by columns, O(k^3 / 6); abandoned as soon as the bound fails.
bool CNumNNLS::FullRankCertified(const double* v, double d, double largest) {
  const uint32_t k = static_cast<uint32_t>(qrOrder_.size());
  if (!(d > 0.0)) return false;
  const double limit = 1.01 * tolerance_ * largest;
  if (!(limit > 0.0)) return false;
  const double budget = 1.0 / (limit * limit);  // largest |R^-1|^2 allowed
  auto column = [&](uint32_t q) { return q < k ? RColumn(q) : v; };
  auto diag = [&](uint32_t q) { return q < k ? RColumn(q)[q] : d; };
  // Column j of R^-1 by back-substitution along the columns of R (each
  // contiguous): acc collects the products of the elements already known.
  std::vector<double>& acc = lsS_;
  acc.resize(k + 1);
  double sum = 0.0;
  for (uint32_t j = 0; j <= k; ++j) {
    const double djj = diag(j);
    if (djj == 0.0) return false;
    std::fill_n(acc.begin(), j, 0.0);
    double xl = 1.0 / djj;
    sum += xl * xl;
    for (uint32_t l = j; l > 0; --l) {
      Axpy(xl, column(l), acc.data(), static_cast<int>(l));
      xl = -acc[l - 1] / diag(l - 1);
      sum += xl * xl;
    }
    if (!(sum < budget)) return false;
  }
  return true;
}

// Takes column j out of the factor: the columns after it move up one place
// and Givens rotations of neighbouring rows restore the triangle (and are
// recorded, so that a column entering later is rotated alike).
void CNumNNLS::RemoveFromFactor(uint32_t j) {
  auto it = std::find(qrOrder_.begin(), qrOrder_.end(), j);
  if (it == qrOrder_.end()) return;
  const uint32_t p = static_cast<uint32_t>(it - qrOrder_.begin());
  qrOrder_.erase(it);
  qrR_.erase(qrR_.begin() + p);
  const uint32_t k = static_cast<uint32_t>(qrOrder_.size());
  for (uint32_t q = p; q < k; ++q) {
    const double a = RColumn(q)[q], b = RColumn(q)[q + 1];
    if (b == 0.0) continue;
    const double r = std::hypot(a, b);
    const double cs = a / r, sn = b / r;
    for (uint32_t l = q; l < k; ++l) {
      double* col = RColumn(l);
      double& x = col[q];
      double& y = col[q + 1];
      const double t = cs * x + sn * y;
      y = -sn * x + cs * y;
      x = t;
    }
    RColumn(q)[q + 1] = 0.0;
    const double t = cs * qrC_[q] + sn * qrC_[q + 1];
    qrC_[q + 1] = -sn * qrC_[q] + cs * qrC_[q + 1];
    qrC_[q] = t;
    qrOps_.push_back({false, q, 0.0, cs, sn, 0});
  }
}

// The subproblem of the current free set: by the factor when it serves,
// else by the pivoted solve, which also judges a blocker: at full rank the
// factor with it gives the same solution, so it joins the factor.
void CNumNNLS::SolveCurrent() {
  if (qrValid_ && qrBlocker_ < 0) {
    SolveWithFactor();
    return;
  }
  SolveSubproblem();
  if (qrValid_ && qrBlocker_ >= 0 && lsRank_ == static_cast<int>(lsFree_.size())) {
    const uint32_t blocker = static_cast<uint32_t>(qrBlocker_);
    qrBlocker_ = -1;
    if (!AddToFactor(blocker, true)) {
      InvalidateFactor();
      qrRetry_ = false;
    }
  }
}

// z over the free set by back-substitution in the factor; held variables 0.
void CNumNNLS::SolveWithFactor() {
  z_.Fill(0.0);
  const uint32_t k = static_cast<uint32_t>(qrOrder_.size());
  // Back-substitution along the columns of R (each contiguous).
  std::vector<double>& sol = lsB_;
  sol.assign(qrC_.begin(), qrC_.begin() + k);
  for (uint32_t q = k; q-- > 0;) {
    const double* col = RColumn(q);
    sol[q] /= col[q];
    Axpy(-sol[q], col, sol.data(), static_cast<int>(q));
  }
  for (uint32_t q = 0; q < k; ++q) z_[qrOrder_[q]] = sol[q];
}

void CNumNNLS::HoldAtZero(uint32_t j) {
  freeSet_[j] = 0;
  zeroSet_[j] = 1;
  if (!qrValid_)
    qrRetry_ = true;
  else if (static_cast<int64_t>(j) == qrBlocker_)
    qrBlocker_ = -1;  // the factor now holds exactly the free set
  else
    RemoveFromFactor(j);
}

// The least-squares solution over the free columns of the work matrix
// (Householder with column pivoting; minimum length below full rank),
// scattered into z; held variables get 0.
void CNumNNLS::SolveSubproblem() {
  const int m = static_cast<int>(a_->GetRows());
  const int n = static_cast<int>(a_->GetColumns());
  z_.Fill(0.0);
  lsFree_.clear();
  for (int j = 0; j < n; ++j)
    if (freeSet_[j]) lsFree_.push_back(j);
  const int k = static_cast<int>(lsFree_.size());
  lsRank_ = 0;
  if (k == 0 || m == 0) return;

  lsA_.assign(static_cast<size_t>(m) * k, 0.0);
  for (int c = 0; c < k; ++c)
    std::copy_n(at_.data() + static_cast<size_t>(lsFree_[c]) * m, m,
                lsA_.data() + static_cast<size_t>(c) * m);
  lsB_.assign(b_->GetData(), b_->GetData() + m);
  lsH_.assign(k, 0.0);
  lsG_.assign(k, 0.0);
  lsPivot_.assign(k, 0);
  double* a = lsA_.data();
  auto A = [&](int i, int j) -> double& { return a[i + static_cast<size_t>(j) * m]; };

  // The factorisation stops at the first diagonal element at or below the
  // pseudorank threshold (tolerance times the first, the largest column
  // length): later steps touch only rows past the pseudorank, which the
  // solution does not use. Below full rank this saves most of the work.
  const int ldiag = std::min(m, k);
  const double factor = 0.001;
  double hmax = 0.0, limit = 0.0;
  int rank = 0, steps = 0;
  for (int j = 0; j < ldiag; ++j) {
    int lmax = j;
    bool recompute = j == 0;
    if (!recompute) {
      const double* prev = &A(j - 1, 0);
      for (int l = j; l < k; ++l) {
        const double v = prev[static_cast<size_t>(l) * m];
        lsH_[l] -= v * v;
        if (lsH_[l] > lsH_[lmax]) lmax = l;
      }
      recompute = hmax + factor * lsH_[lmax] == hmax;
    }
    if (recompute) {
      lmax = j;
      for (int l = j; l < k; ++l) {
        const double h = Dot(&A(j, l), &A(j, l), m - j);
        lsH_[l] = h;
        if (h > lsH_[lmax]) lmax = l;
      }
      hmax = lsH_[lmax];
    }
    lsPivot_[j] = lmax;
    steps = j + 1;
    if (lmax != j) {
      std::swap_ranges(&A(0, j), &A(0, j) + m, &A(0, lmax));
      lsH_[lmax] = lsH_[j];
    }
    double up = 0.0;
    H12(1, j, j + 1, m, &A(0, j), 1, up, nullptr, 1, m, 0);
    if (j == 0) limit = tolerance_ * std::fabs(A(0, 0));
    if (!(std::fabs(A(j, j)) > limit)) break;
    rank = j + 1;
    H12(2, j, j + 1, m, &A(0, j), 1, up, j + 1 < k ? &A(0, j + 1) : nullptr, 1, m, k - j - 1);
    H12(2, j, j + 1, m, &A(0, j), 1, up, lsB_.data(), 1, m, 1);
    lsH_[j] = up;
  }

  lsRank_ = rank;
  if (rank == 0) return;

  // The leading rows by rows (T, row stride k), so that the reduction
  // below and the back-substitution run along contiguous memory. Below full
  // rank, they are reduced to triangular form from the right so that the
  // minimum-length solution can be formed.
  std::vector<double>& t = lsT_;
  t.resize(static_cast<size_t>(rank) * k);
  for (int c = 0; c < k; ++c) {
    const double* col = &A(0, c);
    for (int i = 0; i < rank; ++i) t[static_cast<size_t>(i) * k + c] = col[i];
  }
  auto T = [&](int i, int j) -> double& { return t[static_cast<size_t>(i) * k + j]; };
  if (rank < k) {
    for (int i = rank - 1; i >= 0; --i)
      H12(1, i, rank, k, &T(i, 0), 1, lsG_[i], t.data(), 1, k, i);
  }
  std::vector<double>& sol = lsS_;
  sol.assign(k, 0.0);
  for (int i = rank - 1; i >= 0; --i) {
    const double sm = Dot(&T(i, i + 1), sol.data() + i + 1, rank - i - 1);
    sol[i] = (lsB_[i] - sm) / T(i, i);
  }
  if (rank < k) {
    for (int i = 0; i < rank; ++i) H12(2, i, rank, k, &T(i, 0), 1, lsG_[i], sol.data(), 1, 0, 1);
  }
  for (int j = steps - 1; j >= 0; --j) {
    int l = lsPivot_[j];
    if (l != j) std::swap(sol[l], sol[j]);
  }
  for (int c = 0; c < k; ++c) z_[lsFree_[c]] = sol[c];
}

bool CNumNNLS::CycleDetected() {
  if (cycleGuardDepth_ == 0) return false;
  const uint32_t n = zeroSet_.GetCount();
  for (uint32_t r = 0; r < cycleRowsUsed_; ++r)
    if (std::equal(cycleStore_[r].begin(), cycleStore_[r].end(), zeroSet_.begin())) return true;
  auto& row = cycleStore_[static_cast<uint32_t>(iterations_) % cycleGuardDepth_];
  std::copy(zeroSet_.begin(), zeroSet_.begin() + n, row.begin());
  cycleRowsUsed_ = std::min<uint32_t>(cycleRowsUsed_ + 1, cycleGuardDepth_);
  return false;
}

bool CNumNNLS::Step() {
  const uint32_t m = a_->GetRows(), n = a_->GetColumns();
  const CNumMatrix<double>& A = *a_;
  auto totalZ = [&]() {
    double s = 0.0;
    for (uint32_t j = 0; j < n; ++j) s += z_[j];
    return s > 0.0 ? s : 1e-20;
  };

  switch (phase_) {
    case 0:
      if (startAllFree_) {
        freeSet_.Fill(1);
        zeroSet_.Fill(0);
        phase_ = 1;
      } else {
        x_.Fill(0.0);
        phase_ = 2;
      }
      return true;

    case 1: {
      // The all-free start: a factor of every column serves when they are
      // of full rank (as with smoothing rows); tried once, since a failed
      // attempt costs as much as a pivoted solve.
      if (!phase1Tried_) {
        phase1Tried_ = true;
        RebuildFactor();
      } else if (!qrValid_ && !lsFree_.empty() && lsRank_ == static_cast<int>(lsFree_.size())) {
        // The last pivoted solve found full rank, and pruning keeps it: the
        // remaining passes can use a factor.
        RebuildFactor();
      } else if (!qrValid_) {
        qrRetry_ = false;
      }
      SolveCurrent();
      double s = 0.0;
      for (uint32_t j = 0; j < n; ++j)
        if (freeSet_[j]) s += z_[j];
      bool moved = false;
      for (uint32_t j = 0; j < n; ++j) {
        if (freeSet_[j] && z_[j] < s * tolerance_) {
          HoldAtZero(j);
          z_[j] = 0.0;
          moved = true;
        }
      }
      if (!moved) {
        x_ = z_;
        phase_ = 2;
        qrRetry_ = true;
      }
      return true;
    }

    case 2: {
      if (CycleDetected()) {
        phase_ = 3;
        return false;
      }
      // Gradient of the held variables at the current x, w = A^T (b - A x),
      // on the copy of A by columns (every column contiguous).
      std::vector<double>& grad = lsG_;
      grad.assign(n, 0.0);
      std::vector<double>& r = lsB_;
      r.assign(b_->GetData(), b_->GetData() + m);
      for (uint32_t j = 0; j < n; ++j) {
        if (!freeSet_[j] || x_[j] == 0.0) continue;
        Axpy(-x_[j], at_.data() + static_cast<size_t>(j) * m, r.data(), static_cast<int>(m));
      }
      for (uint32_t j = 0; j < n; ++j)
        if (zeroSet_[j])
          grad[j] = Dot(at_.data() + static_cast<size_t>(j) * m, r.data(), static_cast<int>(m));
      int pick = -1;
      double best = 0.0, pickW = 0.0;
      for (uint32_t j = 0; j < n; ++j) {
        if (!zeroSet_[j]) continue;
        double w = grad[j], norm2 = 0.0;
        double crit = w;
        if (selectionRule_ == 1 || selectionRule_ == 2) {
          // Only a positive gradient entry is a direction of descent; the
          // squared form would otherwise pick a variable that cannot move.
          if (w <= 0.0) continue;
          for (uint32_t i = 0; i < m; ++i) norm2 += A(i, j) * A(i, j);
          if (norm2 <= 0.0) continue;
          crit = selectionRule_ == 1 ? w * (weights_ ? weights_[j] : 1.0) / norm2 : w * w / norm2;
        }
        if (pick < 0 || crit > best) {
          pick = static_cast<int>(j);
          best = crit;
          pickW = w;
        }
      }
      if (pick < 0 || pickW < gradientTolerance_) {
        phase_ = 3;
        return false;
      }
      if (++iterations_ > maxIterations_) {
        phase_ = 3;
        return false;
      }
      freeSet_[pick] = 1;
      zeroSet_[pick] = 0;
      if (qrValid_) {
        if (!AddToFactor(static_cast<uint32_t>(pick))) {
          InvalidateFactor();
          qrRetry_ = false;
        }
      } else if (qrRetry_) {
        RebuildFactor();
      }

      // Each pass of the inner loop holds at least one more variable at zero,
      // so it ends within n + 1 passes.
      for (uint32_t pass = 0; pass <= n + 1; ++pass) {
        if (!qrValid_ && qrRetry_) RebuildFactor();
        SolveCurrent();
        const double small = totalZ() * tolerance_;
        bool feasible = true;
        for (uint32_t j = 0; j < n; ++j)
          if (freeSet_[j] && !(z_[j] > small)) feasible = false;
        if (feasible) {
          x_ = z_;
          return true;
        }
        double alpha = DBL_MAX;
        for (uint32_t j = 0; j < n; ++j) {
          if (!freeSet_[j] || z_[j] > small) continue;
          double q = x_[j] / (x_[j] - z_[j]);
          if (q < alpha) alpha = q;
        }
        // No finite step (x_j == z_j for every candidate): stay where we are
        // rather than move by an unbounded step.
        if (alpha == DBL_MAX) alpha = 0.0;
        for (uint32_t j = 0; j < n; ++j) x_[j] += alpha * (z_[j] - x_[j]);
        for (uint32_t j = 0; j < n; ++j) {
          if (freeSet_[j] && x_[j] <= small) {
            x_[j] = 0.0;
            HoldAtZero(j);
          }
        }
      }
      return true;
    }

    default:
      return false;
  }
}
