// CThicknessFunction: the statistical thickness t (Å) of the adsorbed film
// against relative pressure: one of five published equations with three
// editable coefficients, or a user table of (p/Po, t) pairs read through an
// Akima spline.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "models/NumInterpTable.h"
#include "models/NumVector.h"

class CThicknessFunction {
 public:
  enum EType : int32_t {
    Halsey = 0,
    Harkins = 1,  // Harkins and Jura
    Carbon = 2,   // carbon black STSA
    BroekhoffDeBoer = 3,
    UserDefined = 4,
    KrukJaroniecSayari = 5,
  };
  enum EField { C0 = 0, C1 = 1, C2 = 2 };

  explicit CThicknessFunction(EType type = Harkins);

  void SetDefaultCoefficients();
  void SetTable(const CNumVector<double>& pressures, const CNumVector<double>& thicknesses);
  void RebuildTable();
  bool IsValid() const;
  // Thickness at relative pressure x; -1 marks a failure. Halsey, Harkins-
  // Jura and Kruk-Jaroniec-Sayari give -1 above saturation (x > 1), where
  // their formulas have no physical meaning and soon no real value, and
  // wherever the formula is not finite.
  double GetThickness(double x) const;
  // GetThickness of each of n pressures into t, the same values; the
  // Harkins-Jura and Kruk-Jaroniec-Sayari curves are computed a stage at a
  // time over all points, so that the divisions and roots of neighbouring
  // points overlap.
  void GetThicknesses(const double* x, double* t, size_t n) const;
  // A band of pressures [lo, hi], a little wider than exact, outside which
  // every thickness of this curve lies outside [tMin, tMax] (the failures
  // and the 0 below 1e-10 among them): for the Harkins-Jura and
  // Kruk-Jaroniec-Sayari curves with a positive base and exponent and a
  // positive tMin. False when the curve gives no such band.
  bool GetPressureBand(double tMin, double tMax, double& lo, double& hi) const;
  // GetThicknesses of the pressures inside the band (a pressure that is not
  // a number counts as inside), NaN for the others; the [begin, end) runs of
  // the points inside are appended to runs, in order.
  void GetThicknessesInBand(const double* x, double* t, size_t n, double lo, double hi,
                            std::vector<std::pair<size_t, size_t>>& runs) const;
  // Newton solution of the Broekhoff-de Boer equation from t0.
  double ThicknessFromPressure(double t0, double log10x, bool& failed) const;

  EType GetType() const { return type_; }
  void SetType(EType t) { type_ = t; }
  double GetCoefficient(EField f) const { return c_[f]; }
  void SetCoefficient(EField f, double v) { c_[f] = v; }
  // The coefficient itself, for the option fields that edit it in place.
  double& CoefficientRef(EField f) { return c_[f]; }
  const CNumVector<double>& GetTablePressures() const { return tableX_; }
  const CNumVector<double>& GetTableThicknesses() const { return tableT_; }

 private:
  double c_[3] = {0, 0, 0};
  CNumVector<double> tableX_;
  CNumVector<double> tableT_;
  EType type_;
  // The look-up only moves the table's cached interval.
  mutable CNumInterpTable interp_{CNumInterpTable::kAkima};
};
