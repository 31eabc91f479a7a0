// One line drawn over a report graph: a polynomial (with straight-line ends)
// across the x range, or a vertical marker at one x.
#pragma once
#include <cstdint>

#include "models/NumFitParams.h"

class CReportGraphLine {
 public:
  enum EKind { Polynomial = 0, Vertical = 1 };

  CReportGraphLine(int32_t kind, int32_t xAxis, int32_t yAxis)
      : kind_(kind), xAxis_(xAxis), yAxis_(yAxis) {}

  // Copies the terms and the end settings, reusing this line's storage.
  void SetPolynomial(const CNumFitState& state) { polynomial_ = state; }
  void SetValue(double x) { value_ = x; }

  int32_t Kind() const { return kind_; }
  const CNumFitState& GetPolynomial() const { return polynomial_; }
  double Value() const { return value_; }
  int32_t visible = 1;
  int32_t colour = 0;    // RGB
  int32_t penStyle = 0;  // solid
  int32_t XAxis() const { return xAxis_; }
  int32_t YAxis() const { return yAxis_; }

 private:
  int32_t kind_;
  CNumFitState polynomial_;
  double value_ = 0.0;
  int32_t xAxis_;
  int32_t yAxis_;
};
