#include "models/NumNNLS.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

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
  work_.Resize(m, n);
  z_.Fill(n, 0.0);
  zeroSet_.Fill(n, 1);
  freeSet_.Fill(n, 0);
  iterations_ = 0;
  phase_ = 0;
  cycleStore_.assign(cycleGuardDepth_, std::vector<unsigned char>(n, 0));
  cycleRowsUsed_ = 0;
}

void CNumNNLS::Finish() {
  work_.Resize(0, 0);
  z_.Clear();
  zeroSet_.Clear();
  freeSet_.Clear();
  phase_ = 3;
}

void CNumNNLS::HoldAtZero(uint32_t j) {
  const uint32_t m = a_->GetRows();
  freeSet_[j] = 0;
  zeroSet_[j] = 1;
  for (uint32_t i = 0; i < m; ++i) work_(i, j) = 0.0;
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
  if (k == 0 || m == 0) return;

  lsA_.assign(static_cast<size_t>(m) * k, 0.0);
  for (int c = 0; c < k; ++c)
    for (int i = 0; i < m; ++i) lsA_[i + static_cast<size_t>(c) * m] = work_(i, lsFree_[c]);
  lsB_.assign(b_->GetData(), b_->GetData() + m);
  lsH_.assign(k, 0.0);
  lsG_.assign(k, 0.0);
  lsPivot_.assign(k, 0);
  double* a = lsA_.data();
  auto A = [&](int i, int j) -> double& { return a[i + static_cast<size_t>(j) * m]; };

  const int ldiag = std::min(m, k);
  const double factor = 0.001;
  double hmax = 0.0;
  for (int j = 0; j < ldiag; ++j) {
    int lmax = j;
    bool recompute = j == 0;
    if (!recompute) {
      for (int l = j; l < k; ++l) {
        lsH_[l] -= A(j - 1, l) * A(j - 1, l);
        if (lsH_[l] > lsH_[lmax]) lmax = l;
      }
      recompute = hmax + factor * lsH_[lmax] == hmax;
    }
    if (recompute) {
      lmax = j;
      for (int l = j; l < k; ++l) {
        double h = 0.0;
        for (int i = j; i < m; ++i) h += A(i, l) * A(i, l);
        lsH_[l] = h;
        if (h > lsH_[lmax]) lmax = l;
      }
      hmax = lsH_[lmax];
    }
    lsPivot_[j] = lmax;
    if (lmax != j) {
      for (int i = 0; i < m; ++i) std::swap(A(i, j), A(i, lmax));
      lsH_[lmax] = lsH_[j];
    }
    double up = 0.0;
    H12(1, j, j + 1, m, &A(0, j), 1, up, j + 1 < k ? &A(0, j + 1) : nullptr, 1, m, k - j - 1);
    H12(2, j, j + 1, m, &A(0, j), 1, up, lsB_.data(), 1, m, 1);
    lsH_[j] = up;
  }

  // Pseudorank: leading diagonal elements above tolerance times the first.
  int rank = 0;
  const double limit = tolerance_ * std::fabs(A(0, 0));
  for (int j = 0; j < ldiag; ++j) {
    if (!(std::fabs(A(j, j)) > limit)) break;
    rank = j + 1;
  }
  if (rank == 0) return;

  // Below full rank, reduce the leading rows to triangular form from the
  // right so that the minimum-length solution can be formed.
  if (rank < k) {
    for (int i = rank - 1; i >= 0; --i)
      H12(1, i, rank, k, &A(i, 0), m, lsG_[i], &A(0, 0), m, 1, i);
  }
  std::vector<double> sol(k, 0.0);
  for (int i = rank - 1; i >= 0; --i) {
    double sm = 0.0;
    for (int j = i + 1; j < rank; ++j) sm += A(i, j) * sol[j];
    sol[i] = (lsB_[i] - sm) / A(i, i);
  }
  if (rank < k) {
    for (int i = 0; i < rank; ++i) H12(2, i, rank, k, &A(i, 0), m, lsG_[i], sol.data(), 1, 0, 1);
  }
  for (int j = ldiag - 1; j >= 0; --j) {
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
        for (uint32_t i = 0; i < m; ++i)
          for (uint32_t j = 0; j < n; ++j) work_(i, j) = A(i, j);
        phase_ = 1;
      } else {
        x_.Fill(0.0);
        phase_ = 2;
      }
      return true;

    case 1: {
      SolveSubproblem();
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
      }
      return true;
    }

    case 2: {
      if (CycleDetected()) {
        phase_ = 3;
        return false;
      }
      // Gradient of the held variables at the current x.
      std::vector<double> r(b_->GetData(), b_->GetData() + m);
      for (uint32_t j = 0; j < n; ++j)
        if (freeSet_[j] && x_[j] != 0.0)
          for (uint32_t i = 0; i < m; ++i) r[i] -= A(i, j) * x_[j];
      int pick = -1;
      double best = 0.0, pickW = 0.0;
      for (uint32_t j = 0; j < n; ++j) {
        if (!zeroSet_[j]) continue;
        double w = 0.0, norm2 = 0.0;
        for (uint32_t i = 0; i < m; ++i) w += A(i, j) * r[i];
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
      for (uint32_t i = 0; i < m; ++i) work_(i, pick) = A(i, pick);

      // Each pass of the inner loop holds at least one more variable at zero,
      // so it ends within n + 1 passes.
      for (uint32_t pass = 0; pass <= n + 1; ++pass) {
        SolveSubproblem();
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
