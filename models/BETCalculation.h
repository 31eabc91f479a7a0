// CNumBETCalculation: BET surface area, C constant and monolayer capacity
// from the adsorption points the caller marked as lying in the BET range.
// Everything is computed in the constructor; the object then holds the
// inputs, the results, the status and the plotted series.
#pragma once
#include "models/NumVector.h"

// Input of the BET calculation.
struct CNumBETData {
  enum : short { kExists = 1, kUsable = 2, kInRange = 4, kInterpolated = 8 };
  CNumVector<double> relativePressures;  // p/p0
  CNumVector<double> quantities;         // cm3 STP/g, one per pressure
  CNumVector<short> flags;               // one per pressure, bits above
  double crossSection = 0;               // nm2
};

// BET transform x / ((1 - x) n); a denominator below 1e-30 in magnitude is
// replaced by +1e-30.
double BETTransform(double x, double n);

class CNumBETCalculation {
 public:
  enum EStatus {
    kComputed = 4,
    kTooFewPoints = 1,     // fewer than 2 regression points
    kZeroIntercept = 17,
    kPressureAtOrAboveOne = 35,  // a point at p/p0 >= 1 was marked usable or in range
    kNoMonolayer = 18,  // slope + intercept is 0: no finite monolayer capacity
  };

  CNumBETCalculation();
  explicit CNumBETCalculation(const CNumBETData& data);

  double GetCrossSection() const { return crossSection_; }
  const CNumVector<double>& GetRelativePressures() const { return x_; }
  const CNumVector<double>& GetQuantities() const { return n_; }
  const CNumVector<short>& GetFlags() const { return flags_; }

  double GetSurfaceArea() const { return area_; }
  double GetSurfaceAreaError() const { return areaError_; }
  double GetSlope() const { return slope_; }
  double GetSlopeError() const { return slopeError_; }
  double GetIntercept() const { return intercept_; }
  double GetInterceptError() const { return interceptError_; }
  double GetC() const { return c_; }
  double GetVm() const { return vm_; }
  double GetCorrelationCoefficient() const { return r_; }
  int GetStatus() const { return status_; }
  // Regression-range or usable points whose amount adsorbed is not positive:
  // their transform is undefined, so they are left out of both sets.
  int GetNonPositiveAmountCount() const { return nonPositive_; }

  const CNumVector<double>& GetFitQuantities() const { return fitN_; }
  const CNumVector<double>& GetFitPressures() const { return fitX_; }
  const CNumVector<double>& GetOtherQuantities() const { return otherN_; }
  const CNumVector<double>& GetOtherPressures() const { return otherX_; }
  const CNumVector<double>& GetFittedIsotherm() const { return isotherm_; }
  const CNumVector<double>& GetFitTransform() const { return fitY_; }
  const CNumVector<double>& GetOtherTransform() const { return otherY_; }
  const CNumVector<double>& GetFitRouquerol() const { return fitRouq_; }
  const CNumVector<double>& GetOtherRouquerol() const { return otherRouq_; }

 private:
  double crossSection_ = 1.0;
  CNumVector<double> x_, n_;
  CNumVector<short> flags_;
  double area_ = 0, areaError_ = 0, slope_ = 0, slopeError_ = 0, intercept_ = 0,
         interceptError_ = 0, c_ = 0, vm_ = 0, r_ = 0;
  int status_ = kTooFewPoints;
  int nonPositive_ = 0;
  CNumVector<double> fitN_, fitX_, otherN_, otherX_, isotherm_, fitY_, otherY_, fitRouq_,
      otherRouq_;
};
