// One analytic peak shape with up to four parameters (height, centre, width,
// shape), its partial derivatives for fitting, and its stored record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>

class CNumParamCurve {
 public:
  enum ECurveType : uint16_t {
    Gaussian = 0,
    AsymmetricLogNormal = 1,
    LogNormal = 2,
    Lorentzian = 3,
    PearsonVII = 4,
    PseudoVoigt = 5,
  };
  static constexpr uint8_t kVersion = 2;

  CNumParamCurve() = default;
  CNumParamCurve(const CNumParamCurve&) = default;
  CNumParamCurve& operator=(const CNumParamCurve&) = default;
  virtual ~CNumParamCurve() = default;

  // Types above 5 are ignored; types 1, 4 and 5 also take the shape value.
  void SetCurveType(uint16_t type, double shape);
  uint16_t GetCurveType() const { return type_; }
  int ParameterCount() const { return ParameterCount(type_); }
  static int ParameterCount(uint16_t type) { return type == 0 || type == 2 || type == 3 ? 3 : 4; }

  // The value at x for the given parameters (its own when null); with
  // `derivatives`, also the partial derivative for each parameter.
  double Evaluate(double x, const double* params = nullptr, double* derivatives = nullptr) const;
  // The same at n points: adds the value at xs[k] into values[k] and writes
  // the derivatives at derivatives + k * stride, bit for bit what Evaluate
  // gives point by point.
  void EvaluateMany(const double* xs, size_t n, const double* params, double* values, double* derivatives,
                    size_t stride) const;

  double& Parameter(int i) { return params_[i]; }
  double Parameter(int i) const { return params_[i]; }
  const double* Parameters() const { return params_; }
  bool& Fixed(int i) { return fixed_[i]; }
  bool Fixed(int i) const { return fixed_[i]; }

  // The record: version byte 2, u16 type, the parameters, one flag byte
  // each. Version-1 records (no version byte, type 0 or 1) are read too.
  bool Read(std::istream& is);
  void Write(std::ostream& os) const;

 private:
  double EvaluateAt(double x, const double* p, double* d) const;
  double AsymmetricLogNormalAt(double x, const double* p, double* d) const;

  uint16_t type_ = Gaussian;
  double params_[4] = {1.0, 1.0, 1.0, 2.0};
  bool fixed_[4] = {false, false, false, false};
};
