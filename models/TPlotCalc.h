// CTPlotCalc: the t-plot. Every isotherm point is converted to a film
// thickness, a straight line of quantity adsorbed against thickness is fitted
// over a thickness range, and its slope and intercept give the external
// surface area and the micropore volume.
#pragma once
#include <cstdint>
#include <memory>

#include "models/NumVector.h"

#include "models/ThicknessFunction.h"

class CTPlotCalc {
 public:
  enum EStatus : int32_t {
    kDone = 0,
    kNoReferenceArea = 1,  // done, but the micropore area is not meaningful
    kNotCalculated = 2,
    kTooFewPoints = 3,
    kTooFewInRange = 4,
    kNoThicknessCurve = 5,
  };

  struct SInput {
    CNumVector<double> relativePressures;
    CNumVector<double> quantities;  // cm3 STP/g
    double densityConversion = 0;   // D, cm3 liquid per cm3 STP
    const CThicknessFunction* thickness = nullptr;
    double thicknessMin = 0;  // Å
    double thicknessMax = 0;  // Å
    double referenceArea = 0;  // m2/g
    double areaCorrection = 1;  // F
  };

  CTPlotCalc() = default;
  explicit CTPlotCalc(const SInput& in);
  // Takes the input's points over instead of copying them.
  explicit CTPlotCalc(SInput&& in);

  double GetSlope() const { return slope_; }
  double GetSlopeError() const { return slopeError_; }
  double GetIntercept() const { return intercept_; }
  double GetInterceptError() const { return interceptError_; }
  double GetCorrelationCoefficient() const { return r_; }
  double GetMicroporeVolume() const { return microVolume_; }
  double GetMicroporeVolumeError() const { return microVolumeError_; }
  double GetMicroporeArea() const { return microArea_; }
  double GetExternalArea() const { return externalArea_; }
  double GetExternalAreaError() const { return externalAreaError_; }
  double GetThicknessMin() const { return tMin_; }
  double GetThicknessMax() const { return tMax_; }
  double GetDensityConversion() const { return d_; }
  double GetAreaCorrection() const { return f_; }
  double GetReferenceArea() const { return refArea_; }
  const CNumVector<double>& GetRelativePressures() const { return x_; }
  const CNumVector<double>& GetQuantities() const { return n_; }
  // The thickness of every point. Where the curve bounds its range by
  // pressures, the fit computes only the points inside that band and the
  // others are computed here on first request (the same values); a
  // calculation is used by one thread.
  const CNumVector<double>& GetThicknesses() const;
  int32_t GetStatus() const { return status_; }

 private:
  void Calculate(const SInput& in);

  double slope_ = 0, slopeError_ = 0, intercept_ = 0, interceptError_ = 0, r_ = 0;
  double microVolume_ = 0, microVolumeError_ = 0, microArea_ = 0, externalArea_ = 0,
         externalAreaError_ = 0;
  double tMin_ = 0, tMax_ = 0, d_ = 0, f_ = 0, refArea_ = 0;
  CNumVector<double> x_, n_;
  mutable CNumVector<double> t_;
  // The curve of the points still to be computed (a copy: the caller's may
  // change after the fit), when t_ holds only the band's.
  mutable std::shared_ptr<const CThicknessFunction> pending_;
  int32_t status_ = kNotCalculated;
};
