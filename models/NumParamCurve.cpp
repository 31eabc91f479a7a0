#include "models/NumParamCurve.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace {
const double kLn2 = std::log(2.0);
// The asymmetric log-normal keeps the literal of its published form.
const double kLogNormalC = 0.69314718056;
const double kLogNormal2C = 1.38629436112;
}  // namespace

void CNumParamCurve::SetCurveType(uint16_t type, double shape) {
  if (type > PseudoVoigt) return;
  type_ = type;
  if (type == AsymmetricLogNormal || type == PearsonVII || type == PseudoVoigt) params_[3] = shape;
}

double CNumParamCurve::Evaluate(double x, const double* params, double* derivatives) const {
  return EvaluateAt(x, params ? params : params_, derivatives);
}

double CNumParamCurve::AsymmetricLogNormalAt(double x, const double* p, double* d) const {
  const double A = p[0], w = p[2], r = p[3];
  const double dx = x - p[1];
  const double k = (r * r - 1.0) / (r * w);
  const double e = 1.0 + dx * k;
  if (!(e > 0.0)) {
    if (d) std::fill(d, d + 4, 0.0);
    return 0.0;
  }
  const double L = std::log(e), lr = std::log(r);
  const double E = std::exp(-kLogNormalC * L * L / (lr * lr));
  const double f = A * E;
  if (d) {
    const double dgde = -kLogNormal2C * L / (lr * lr * e);
    d[0] = E;
    d[1] = f * dgde * (-k);
    d[2] = f * dgde * (-dx * k / w);
    const double dedr = dx * (1.0 + 1.0 / (r * r)) / w;
    d[3] = f * (dgde * dedr + kLogNormal2C * L * L / (lr * lr * lr * r));
  }
  return f;
}

namespace {

// One Gaussian's value and derivatives; the single and the array evaluation
// share it so that both give the same bits.
inline double GaussianAt(double A, double dx, double w, double* d) {
  const double E = std::exp(-0.5 * dx * dx / (w * w));
  if (d) {
    d[0] = E;
    d[1] = A * E * dx / (w * w);
    d[2] = A * E * dx * dx / (w * w * w);
  }
  return A * E;
}

}  // namespace

void CNumParamCurve::EvaluateMany(const double* xs, size_t n, const double* params, double* values,
                                  double* derivatives, size_t stride) const {
  const double* p = params ? params : params_;
  if (type_ == Gaussian) {
    const double A = p[0], c = p[1], w = p[2];
    for (size_t k = 0; k < n; ++k) values[k] += GaussianAt(A, xs[k] - c, w, derivatives + k * stride);
    return;
  }
  const int m = ParameterCount();
  for (size_t k = 0; k < n; ++k) {
    double d[4] = {0, 0, 0, 0};
    values[k] += EvaluateAt(xs[k], p, d);
    for (int j = 0; j < m; ++j) derivatives[k * stride + j] = d[j];
  }
}

double CNumParamCurve::EvaluateAt(double x, const double* p, double* d) const {
  const double A = p[0], w = p[2];
  const double dx = x - p[1];
  switch (type_) {
    case Gaussian:
      return GaussianAt(A, dx, w, d);
    case AsymmetricLogNormal: {
      const double r = p[3];
      if (std::fabs(r - 1.0) >= 9e-6) return AsymmetricLogNormalAt(x, p, d);
      // At r = 1 the shape is 0/0: step to the nearest point where it is
      // defined and continue linearly in r.
      double q[4] = {p[0], p[1], p[2], r < 1.0 ? 0.99999 : 1.00001};
      double dd[4];
      double f = AsymmetricLogNormalAt(x, q, dd);
      if (d) std::copy(dd, dd + 4, d);
      return f + (r - q[3]) * dd[3];
    }
    case LogNormal: {
      const double xs = std::max(x, 1e-9), cs = std::max(p[1], 1e-9);
      const double q = std::log(xs / cs);
      const double E = std::exp(-0.5 * q * q / (w * w));
      if (d) {
        d[0] = E;
        d[1] = A * E * q / (w * w * cs);
        d[2] = A * E * q * q / (w * w * w);
      }
      return A * E;
    }
    case Lorentzian: {
      const double D = 1.0 + dx * dx / (w * w);
      if (d) {
        d[0] = 1.0 / D;
        d[1] = A * 2.0 * dx / (w * w) / (D * D);
        d[2] = A * 2.0 * dx * dx / (w * w * w) / (D * D);
      }
      return A / D;
    }
    case PearsonVII: {
      const double m = p[3];
      const double k = std::pow(2.0, 1.0 / m) - 1.0;
      const double B = 1.0 + dx * dx * k / (w * w);
      const double Bm = std::pow(B, -m);
      const double f = A * Bm;
      if (d) {
        const double Bm1 = Bm / B;
        d[0] = Bm;
        d[1] = 2.0 * A * m * dx * k * Bm1 / (w * w);
        d[2] = 2.0 * A * m * dx * dx * k * Bm1 / (w * w * w);
        const double dkdm = -std::pow(2.0, 1.0 / m) * kLn2 / (m * m);
        const double dBdm = dx * dx / (w * w) * dkdm;
        d[3] = f * (-std::log(B) - m * dBdm / B);
      }
      return f;
    }
    case PseudoVoigt: {
      const double eta = p[3];
      const double u = dx * dx / (w * w);
      const double G = std::exp(-kLn2 * u);
      const double Lz = 1.0 / (1.0 + u);
      if (d) {
        d[0] = (1.0 - eta) * G + eta * Lz;
        const double dudp1 = -2.0 * dx / (w * w), dudw = -2.0 * dx * dx / (w * w * w);
        // dG/du = -ln2 G, dLz/du = -Lz^2
        const double dfdu = A * ((1.0 - eta) * (-kLn2 * G) + eta * (-Lz * Lz));
        d[1] = dfdu * dudp1;
        d[2] = dfdu * dudw;
        d[3] = A * (Lz - G);
      }
      return A * ((1.0 - eta) * G + eta * Lz);
    }
    default:
      return 0.0;
  }
}

bool CNumParamCurve::Read(std::istream& is) {
  unsigned char first = 0;
  if (!zad::ReadLE(is, first)) return false;
  uint16_t type = 0;
  if (first <= 1) {
    // Version 1: the byte just read is the low byte of the type.
    unsigned char high = 0;
    if (!zad::ReadLE(is, high)) return false;
    type = static_cast<uint16_t>(first | (high << 8));
  } else if (!zad::ReadLE(is, type)) {
    return false;
  }
  if (type > PseudoVoigt) {
    is.setstate(std::ios::failbit);
    return false;
  }
  const int n = ParameterCount(type);
  double p[4];
  unsigned char flags[4];
  for (int i = 0; i < n; ++i)
    if (!zad::ReadLE(is, p[i])) return false;
  for (int i = 0; i < n; ++i)
    if (!zad::ReadLE(is, flags[i])) return false;
  type_ = type;
  for (int i = 0; i < n; ++i) {
    params_[i] = p[i];
    fixed_[i] = flags[i] != 0;
  }
  return true;
}

void CNumParamCurve::Write(std::ostream& os) const {
  zad::WriteLE(os, kVersion);
  zad::WriteLE(os, type_);
  const int n = ParameterCount();
  for (int i = 0; i < n; ++i) zad::WriteLE(os, params_[i]);
  for (int i = 0; i < n; ++i) zad::WriteLE(os, static_cast<unsigned char>(fixed_[i] ? 1 : 0));
}
