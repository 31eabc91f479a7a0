// Non-negative least squares: min |A x - b| subject to x >= 0, by the
// Lawson-Hanson active-set method with relative tests; each subproblem is a
// Householder least-squares solve with column pivoting. A and b are held by
// reference and must outlive the solver.
//
// Speed: while the free columns are clearly of full rank, the solver keeps a
// QR factorisation of them and updates it when a variable is freed (one
// Householder reflection) or held at zero (Givens rotations), so that a
// subproblem costs a back-substitution instead of a fresh factorisation. The
// full pivoted solve (the minimum-length solution below full rank) is used
// for an all-free start whose columns are not clearly of full rank, and to
// judge a freed column that would bring a diagonal element of the factor
// within a factor of 10 of the pseudorank threshold: when the pivoted solve
// finds full rank the column joins the factor, otherwise it stays out (and
// the pivoted solve serves) until it is held at zero again. The pivoted
// solve stops at the pseudorank (the rows past it do not enter the
// solution), and a free set with more columns than rows goes straight to it.
// The inner loops run on contiguous columns with packed arithmetic whose
// order of additions is fixed in the code, so the digits do not depend on
// the processor's vector width. bench/compare_scipy.py sets the times and
// solutions beside scipy.optimize.nnls's.
#pragma once
#include <cstdint>
#include <vector>

#include "models/NumLongFunction.h"
#include "models/NumMatrix.h"
#include "models/NumVector.h"

class CNumNNLS : public CNumLongFunction {
 public:
  CNumNNLS(const CNumMatrix<double>& a, const CNumVector<double>& b) : a_(&a), b_(&b) {}

  // Each setter first discards a run in progress or its result.
  void SetTolerance(double t) {
    Reset();
    tolerance_ = t;
  }
  void SetMaxIterations(int32_t n) {
    Reset();
    maxIterations_ = n;
  }
  void SetStartAllFree(int32_t on) {
    Reset();
    startAllFree_ = on;
  }
  void SetGradientTolerance(double t) {
    Reset();
    gradientTolerance_ = t;
  }
  // 0: largest gradient entry; 1: largest w_j weight_j / |A_j|^2 (the
  // weights must hold one value per column and outlive the solver);
  // 2: largest w_j^2 / |A_j|^2; rules 1 and 2 consider positive w_j only.
  void SetSelectionRule(int32_t rule, const double* weights = nullptr) {
    Reset();
    selectionRule_ = rule;
    weights_ = weights;
  }
  // Remembers that many earlier zero-set patterns and stops on a repeat.
  void SetCycleGuardDepth(uint16_t depth) {
    Reset();
    cycleGuardDepth_ = depth;
  }

  const CNumVector<double>& GetSolution() const { return x_; }
  const CNumVector<double>& Solution() {
    Run();
    return x_;
  }
  int32_t GetIterations() const { return iterations_; }
  // False when the last run found b's length unequal to A's rows or an entry
  // of A or b not finite; its solution is then NaN throughout.
  bool GetInputValid() const { return inputValid_; }

 protected:
  void Start() override;
  void Finish() override;
  bool Step() override;

 private:
  void SolveSubproblem();
  void HoldAtZero(uint32_t j);
  bool CycleDetected();
  // The updated factorisation A_F = Q R of the free columns: Q kept as the
  // list of transformations that built it (Householder reflections and
  // Givens rotations, applied in order to a column that enters), R by
  // columns in factor order, and Q^T b. The reflections' vectors and R's
  // columns sit in two pools that only grow until the factor is rebuilt, so
  // that the updates allocate nothing once the pools have their size.
  struct SFactorOp {
    bool householder;
    uint32_t row;  // pivot row, or the first of the two rotated rows
    double up, cs, sn;
    size_t u;  // householder: offset in qrU_ of its elements row .. m-1
  };
  // Column q of R in factor order (elements 0 .. q at least).
  double* RColumn(uint32_t q) { return qrRPool_.data() + qrR_[q]; }
  void InvalidateFactor();
  bool RebuildFactor();
  bool AddToFactor(uint32_t j, bool force = false);
  void RemoveFromFactor(uint32_t j);
  void SolveWithFactor();
  void SolveCurrent();
  bool AppendColumn(uint32_t j, double* v, bool force, double* rest, uint32_t later);
  bool FullRankCertified(const double* v, double d, double largest);

  int32_t phase_ = 0;
  double tolerance_ = 1e-6;
  int32_t maxIterations_ = 500;
  int32_t startAllFree_ = 0;
  double gradientTolerance_ = 1e-6;
  int32_t selectionRule_ = 0;
  const double* weights_ = nullptr;
  uint16_t cycleGuardDepth_ = 0;
  const CNumMatrix<double>* a_;
  const CNumVector<double>* b_;
  CNumVector<double> x_;
  CNumVector<double> z_;
  CNumVector<unsigned char> zeroSet_;
  CNumVector<unsigned char> freeSet_;
  int32_t iterations_ = 0;
  bool inputValid_ = true;
  std::vector<std::vector<unsigned char>> cycleStore_;
  uint32_t cycleRowsUsed_ = 0;

  // Work of the subproblem solver: the free columns (column-major), the
  // right-hand side, column lengths, Householder scalars, free indices and
  // column interchanges.
  std::vector<double> lsA_;
  std::vector<double> lsB_;
  std::vector<double> lsH_;
  std::vector<double> lsG_;
  std::vector<int> lsFree_;
  std::vector<int> lsPivot_;
  std::vector<double> lsT_;  // the leading rows of the factor by rows
  std::vector<double> lsS_;  // the solution in pivoted order
  int lsRank_ = 0;  // pseudorank found by the last pivoted solve

  bool qrValid_ = false;
  bool qrRetry_ = true;  // a rebuild may succeed (a variable left since the last failure)
  int64_t qrBlocker_ = -1;
  bool phase1Tried_ = false;  // a free column left out of the factor (near-dependent)
  std::vector<SFactorOp> qrOps_;
  std::vector<double> qrU_;
  std::vector<size_t> qrR_;  // offsets of the columns of R in qrRPool_
  std::vector<double> qrRPool_;
  std::vector<double> qrC_;
  std::vector<uint32_t> qrOrder_;
  std::vector<double> qrColumn_;  // the column entering the factor
  std::vector<double> qrWork_;  // the free columns while the factor is rebuilt
  std::vector<double> columnNorm_;
  std::vector<double> at_;  // A by columns (A^T by rows): contiguous column access
};
