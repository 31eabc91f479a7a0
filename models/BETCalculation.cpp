#include "models/BETCalculation.h"

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "models/NumLinRegress.h"

namespace {
constexpr double kAvogadro = 6.02214129e23;
// 22414 cm3/mol expressed per nm2 -> m2: Vm / 22414 * NA * sigma * 1e-18.
constexpr double kMolarVolumeTimes1e18 = 2.2414e22;
// The BET transform and the Rouquerol quantity of n points:
// y = x / ((1 - x) n) with the divisor held at 1e-30 from zero, as
// BETTransform gives it, and n (1 - x).
void Transforms(const double* x, const double* n, double* y, double* rouq, uint32_t count, uint32_t from) {
  for (uint32_t k = from; k < count; ++k) {
    y[k] = BETTransform(x[k], n[k]);
    rouq[k] = n[k] * (1 - x[k]);
  }
}

// The model isotherm c vm x / (((c - 1) x + 1)(1 - x)), the divisor held
// at 1e-30 from zero, from point `from` on.
void ModelIsotherm(const double* x, double* out, uint32_t count, uint32_t from, double c, double vm) {
  for (uint32_t k = from; k < count; ++k) {
    double d = ((c - 1) * x[k] + 1) * (1 - x[k]);
    if (std::fabs(d) < 1e-30) d = 1e-30;
    out[k] = c * vm * x[k] / d;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same four at a time, each value with the same operations in the same
// order (no fused multiply-adds): bit for bit the one-at-a-time results.
// Answer how many points they did.
__attribute__((target("avx"))) uint32_t TransformsWide(const double* x, const double* n, double* y, double* rouq,
                                                        uint32_t count) {
  const __m256d one = _mm256_set1_pd(1.0), tiny = _mm256_set1_pd(1e-30), sign = _mm256_set1_pd(-0.0);
  uint32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d vx = _mm256_loadu_pd(x + k), vn = _mm256_loadu_pd(n + k);
    const __m256d q = _mm256_sub_pd(one, vx);
    __m256d d = _mm256_mul_pd(q, vn);
    const __m256d small = _mm256_cmp_pd(_mm256_andnot_pd(sign, d), tiny, _CMP_LT_OQ);
    d = _mm256_blendv_pd(d, tiny, small);
    _mm256_storeu_pd(y + k, _mm256_div_pd(vx, d));
    _mm256_storeu_pd(rouq + k, _mm256_mul_pd(vn, q));
  }
  return k;
}

__attribute__((target("avx"))) uint32_t ModelIsothermWide(const double* x, double* out, uint32_t count, double c,
                                                           double vm) {
  const __m256d one = _mm256_set1_pd(1.0), tiny = _mm256_set1_pd(1e-30), sign = _mm256_set1_pd(-0.0);
  const __m256d cm1 = _mm256_set1_pd(c - 1), cvm = _mm256_set1_pd(c * vm);
  uint32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d vx = _mm256_loadu_pd(x + k);
    __m256d d = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(cm1, vx), one), _mm256_sub_pd(one, vx));
    const __m256d small = _mm256_cmp_pd(_mm256_andnot_pd(sign, d), tiny, _CMP_LT_OQ);
    d = _mm256_blendv_pd(d, tiny, small);
    _mm256_storeu_pd(out + k, _mm256_div_pd(_mm256_mul_pd(cvm, vx), d));
  }
  return k;
}

bool HasAVX() {
  static const bool avx = __builtin_cpu_supports("avx");
  return avx;
}
#endif

void FillTransforms(const double* x, const double* n, double* y, double* rouq, uint32_t count) {
  uint32_t from = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (HasAVX()) from = TransformsWide(x, n, y, rouq, count);
#endif
  Transforms(x, n, y, rouq, count, from);
}

void FillModelIsotherm(const double* x, double* out, uint32_t count, double c, double vm) {
  uint32_t from = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (HasAVX()) from = ModelIsothermWide(x, out, count, c, vm);
#endif
  ModelIsotherm(x, out, count, from, c, vm);
}

}  // namespace

double BETTransform(double x, double n) {
  double d = (1 - x) * n;
  if (std::fabs(d) < 1e-30) d = 1e-30;
  return x / d;
}

CNumBETCalculation::CNumBETCalculation() = default;

CNumBETCalculation::CNumBETCalculation(const CNumBETData& data)
    : crossSection_(data.crossSection),
      x_(data.relativePressures),
      n_(data.quantities),
      flags_(data.flags),
      status_(kComputed) {
  const uint32_t count = x_.GetCount();
  const uint32_t known = std::min(count, std::min(n_.GetCount(), flags_.GetCount()));
  // Sized once for every point and cut to what was kept: growing eight
  // vectors point by point cost more than the fit on long isotherms.
  CNumVector<double>* kept[] = {&fitX_, &fitN_, &fitY_, &fitRouq_,
                                &otherX_, &otherN_, &otherY_, &otherRouq_};
  for (CNumVector<double>* v : kept) v->SetSize(known);
  uint32_t nFit = 0, nOther = 0;
  for (uint32_t k = 0; k < known; ++k) {
    const double x = x_[k], n = n_[k];
    const short f = flags_[k];
    const bool usable = (f & CNumBETData::kUsable) != 0;
    const bool inRange = (f & CNumBETData::kInRange) != 0;
    if (!(x < 1)) {
      if (usable || inRange) {
        status_ = kPressureAtOrAboveOne;
        ++aboveOne_;
        warnings_ |= kWarnPressureAtOrAboveOne;
      }
      continue;
    }
    if (!usable) {
      // Marked in range but not usable: the caller's range holds a point it
      // excluded. Left out as before, but counted so a report can say so.
      if (inRange) {
        ++inRangeNotUsable_;
        warnings_ |= kWarnInRangeNotUsable;
      }
      continue;
    }
    // An amount of 0 (or below) has no BET transform: x / 1e-30 would pull
    // the line wherever that point lies. Such points are counted, not used.
    if (!(n > 0)) {
      ++nonPositive_;
      warnings_ |= kWarnNonPositiveAmount;
      continue;
    }
    if (inRange) {
      fitX_[nFit] = x;
      fitN_[nFit] = n;
      ++nFit;
    } else {
      otherX_[nOther] = x;
      otherN_[nOther] = n;
      ++nOther;
    }
  }
  // The transforms of the points fitted, in a pass of their own, where the
  // divisions of neighbouring points overlap; the other series wait until
  // they are shown.
  FillTransforms(fitX_.GetData(), fitN_.GetData(), fitY_.GetData(), fitRouq_.GetData(), nFit);
  for (int v = 0; v < 4; ++v) kept[v]->Resize(nFit);
  for (int v = 4; v < 8; ++v) kept[v]->Resize(nOther);

  if (fitX_.GetCount() < 2) {
    status_ = kTooFewPoints;
    return;
  }
  CNumLinRegress reg(static_cast<int32_t>(fitX_.GetCount()), fitX_.GetData(), fitY_.GetData(),
                     CNumLinRegress::kLine);
  reg.ScaleByResidualVariance();
  slope_ = reg.Slope();
  slopeError_ = std::sqrt(reg.SlopeErrorFactor());
  intercept_ = reg.Intercept();
  interceptError_ = std::sqrt(reg.InterceptErrorFactor());
  r_ = reg.CorrelationCoefficient();
  if (intercept_ == 0) {
    status_ = kZeroIntercept;
    return;
  }
  const double s = slope_ + intercept_;
  if (s == 0) {
    status_ = kNoMonolayer;
    return;
  }
  c_ = s / intercept_;
  vm_ = 1 / s;
  const bool haveCrossSection = crossSection_ > 0 && std::isfinite(crossSection_);
  if (haveCrossSection) {
    area_ = crossSection_ * kAvogadro / (s * kMolarVolumeTimes1e18);
    areaError_ =
        std::sqrt(slopeError_ * slopeError_ + interceptError_ * interceptError_) * area_ / s;
  }
  // A fit that is no BET fit must not look like one: the most serious
  // condition decides the status; the warnings keep the rest.
  if (s < 0)
    status_ = kNegativeMonolayer;
  else if (c_ < 0)
    status_ = kNegativeC;
  else if (!haveCrossSection)
    status_ = kNoCrossSection;
  modelReady_ = true;
}

const CNumBETCalculation& CNumBETCalculation::Shown() const {
  if (shownReady_) return *this;
  shownReady_ = true;
  FillTransforms(otherX_.GetData(), otherN_.GetData(), otherY_.GetData(), otherRouq_.GetData(),
                 otherX_.GetCount());
  const uint32_t count = x_.GetCount();
  if (modelReady_) {
    isotherm_.SetSize(count);
    FillModelIsotherm(x_.GetData(), isotherm_.GetData(), count, c_, vm_);
  } else {
    isotherm_.Fill(count, 0.0);
  }
  return *this;
}
