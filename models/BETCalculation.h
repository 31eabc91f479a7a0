// CNumBETCalculation: BET surface area, C constant and monolayer capacity
// from the adsorption points the caller marked as lying in the BET range.
// Everything is computed in the constructor; the object then holds the
// inputs, the results, the status and the plotted series.
//
// Status 4 means a valid fit only: a line whose C or monolayer capacity is
// negative, or an area computed without a cross-section, gets a status of its
// own (the numbers are still filled in so that a report can show them next
// to the message). Points the calculation had to leave out are counted and
// flagged in GetWarnings(), so a status of 1 can be explained.
#pragma once
#include "models/NumVector.h"

// Input of the BET calculation.
struct CNumBETData {
  enum : short { kExists = 1, kUsable = 2, kInRange = 4, kInterpolated = 8 };
  CNumVector<double> relativePressures;  // p/p0
  CNumVector<double> quantities;         // cm3 STP/g, one per pressure
  CNumVector<short> flags;               // one per pressure, bits above
  double crossSection = 0;               // nm2; 0 (unset) gives status 20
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
    // C = (slope + intercept) / intercept is negative (a negative intercept):
    // the range is not one where the BET equation holds. C, Vm and the area
    // are still computed.
    kNegativeC = 19,
    // The cross-sectional area is 0, negative or not a number: C and Vm are
    // computed, the area and its error stay 0.
    kNoCrossSection = 20,
    // slope + intercept is negative: a negative monolayer capacity (and
    // area), whatever the sign of C. The numbers are still computed.
    kNegativeMonolayer = 21,
  };
  // Bits of GetWarnings(): conditions that do not stop the calculation but
  // that a report should mention. They are set whatever the status.
  enum EWarning {
    kWarnInRangeNotUsable = 1,   // points marked in range without the usable bit: ignored
    kWarnNonPositiveAmount = 2,  // usable points with an amount <= 0: left out
    kWarnPressureAtOrAboveOne = 4,  // a marked point at p/p0 >= 1: left out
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
  // Points marked in the BET range whose usable bit is clear: ignored.
  int GetInRangeNotUsableCount() const { return inRangeNotUsable_; }
  // Marked points at p/p0 >= 1: left out (status 35 unless another status
  // takes precedence).
  int GetAboveSaturationCount() const { return aboveOne_; }
  int GetWarnings() const { return warnings_; }

  const CNumVector<double>& GetFitQuantities() const { return fitN_; }
  const CNumVector<double>& GetFitPressures() const { return fitX_; }
  const CNumVector<double>& GetOtherQuantities() const { return otherN_; }
  const CNumVector<double>& GetOtherPressures() const { return otherX_; }
  const CNumVector<double>& GetFitTransform() const { return fitY_; }
  // The series that only the pages show (the fitted isotherm at every
  // point, the transforms outside the range, the Rouquerol quantities) are
  // computed on first request; a calculation is used by one thread.
  const CNumVector<double>& GetFittedIsotherm() const { return Shown().isotherm_; }
  const CNumVector<double>& GetOtherTransform() const { return Shown().otherY_; }
  const CNumVector<double>& GetFitRouquerol() const { return Shown().fitRouq_; }
  const CNumVector<double>& GetOtherRouquerol() const { return Shown().otherRouq_; }

 private:
  double crossSection_ = 1.0;
  CNumVector<double> x_, n_;
  CNumVector<short> flags_;
  double area_ = 0, areaError_ = 0, slope_ = 0, slopeError_ = 0, intercept_ = 0,
         interceptError_ = 0, c_ = 0, vm_ = 0, r_ = 0;
  int status_ = kTooFewPoints;
  int nonPositive_ = 0;
  int inRangeNotUsable_ = 0;
  int aboveOne_ = 0;
  int warnings_ = 0;
  CNumVector<double> fitN_, fitX_, otherN_, otherX_, fitY_;
  mutable CNumVector<double> isotherm_, otherY_, fitRouq_, otherRouq_;
  // The fit got as far as C and Vm, so the model isotherm has values.
  bool modelReady_ = false;
  mutable bool shownReady_ = false;
  const CNumBETCalculation& Shown() const;
};
