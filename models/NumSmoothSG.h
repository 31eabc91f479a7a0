// Savitzky-Golay least-squares smoothing and differentiation of equally
// spaced data: a streaming window filter (CNumSmoothSG) and a whole-array
// filter with shifted windows at both ends (CNumSGFilter). Both draw their
// coefficients from one process-wide cache.
#pragma once
#include <cstdint>
#include <vector>

// The nl + nr + 1 coefficients for a window of nl points before and nr after
// the target, polynomial order m and derivative order d (0 smoothing, 1 first
// derivative per sample step), oldest point first. Computed once per key and
// kept for the life of the process.
const double* SavitzkyGolayCoefficients(int nl, int nr, int m, int d);

class CNumSmoothSG {
 public:
  CNumSmoothSG(int nl, int nr, int m);
  // The window starts full with the nl + nr + 1 given values.
  CNumSmoothSG(int nl, int nr, int m, const double* values);
  CNumSmoothSG(const CNumSmoothSG&) = delete;
  CNumSmoothSG& operator=(const CNumSmoothSG&) = delete;
  virtual ~CNumSmoothSG() = default;

  void Setup(int nl, int nr, int m, const double* values, uint32_t count);
  // Pushes one sample; a full window drops its oldest value.
  void Add(double x);
  // Smoothed value of the target point (the (nl + 1)-th from the oldest).
  double Value() const;
  // First derivative per sample step at the target point.
  double Slope() const;

  uint32_t Filled() const { return filled_; }
  bool HasSmoothingSet() const { return smoothing_ != nullptr; }
  bool HasDerivativeSet() const { return derivative_ != nullptr; }

 private:
  double At(uint32_t k) const { return ring_[(static_cast<uint32_t>(start_) + k) % ring_.size()]; }

  std::vector<double> ring_;
  int32_t start_ = -1;
  uint32_t filled_ = 0;
  double sum_ = 0.0;
  const double* smoothing_ = nullptr;
  const double* derivative_ = nullptr;
};

class CNumSGFilter {
 public:
  CNumSGFilter(uint16_t nl, uint16_t nr, uint16_t m) : nl_(nl), nr_(nr), m_(m) {}
  // Smooths n values; fewer than nl + nr + 1 are copied unchanged. in and out
  // must not overlap.
  void Apply(uint32_t n, const double* in, double* out) const;

 private:
  uint16_t nl_, nr_, m_;
};
