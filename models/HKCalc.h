// Micropore-size distribution from the low-pressure part of an isotherm by
// the Horvath-Kawazoe method: for every point the pore width whose mean
// potential (slit, cylinder or sphere geometry) corresponds to its relative
// pressure, optionally corrected for the coverage of the adsorbed layer
// (Cheng-Yang, with the monolayer capacity from a Langmuir fit), and the
// cumulative pore volume against that width.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

// Physical constants of one species (the adsorbent's surface atoms or the
// adsorbate molecule).
struct SHKParameters {
  double diameter = 2.0;         // A
  double zeroDistance = 1.0;     // A
  double surfaceDensity = 1e14;  // per cm2
  double polarizability = 1e-24; // cm3
  double susceptibility = 1e-29; // cm3

  SHKParameters() = default;
  SHKParameters(double d, double s, double k, double alpha, double chi)
      : diameter(d), zeroDistance(s), surfaceDensity(k), polarizability(alpha),
        susceptibility(chi) {}
  void Reset() { *this = SHKParameters(); }
};

double HKInteractionParameter(const SHKParameters& adsorbent, const SHKParameters& adsorbate);

class CHKCalc {
 public:
  enum EPoreModel : int32_t { Slit = 0, Cylinder = 1, Sphere = 2 };
  enum EStatus {
    Done = 0,
    TooFewFitPoints = 1,
    PoorFit = 2,
    MonolayerReached = 3,
    TooFewPoints = 4,
    ZeroTemperature = 5,
    // The width search of a point did not settle within its step limit; the
    // results hold the points solved before it.
    SearchAborted = 6,
  };
  static constexpr int kMaxSearchSteps = 100000;

  struct SInput {
    CNumVector<double> relativePressures;
    CNumVector<double> quantities;
    SHKParameters adsorbent;
    SHKParameters adsorbate;
    double densityConversion = 1.0;  // cm3 liquid per cm3 STP
    double temperature = 0.0;
    EPoreModel geometry = Slit;
    uint8_t smoothDerivative = 0;
    uint8_t chengYang = 0;
    CNumVector<double> fitPressures;
    CNumVector<double> fitQuantities;
    uint8_t computeInteraction = 1;
    double enteredInteraction = 1.0;
  };

  CHKCalc();
  explicit CHKCalc(const SInput& in);

  int32_t GetStatus() const { return status_; }
  bool IsSuccess() const { return status_ == Done || status_ == MonolayerReached; }
  void GetPoreWidths(CNumVector<double>& out) const { out = widths_; }
  void GetCumulativeVolumes(CNumVector<double>& out) const { out = volumes_; }
  void GetDerivative(CNumVector<double>& out) const { out = derivative_; }
  bool IsChengYangApplied() const { return chengYangAsked_ && chengYangUsable_; }
  bool WidthsNotMonotonic() const { return notMonotonic_ != 0; }
  double GetLargestVolume() const { return largestVolume_; }
  double GetPressureOfLargestVolume() const { return pressureOfLargest_; }
  double GetMedianWidth() const { return medianWidth_; }
  double GetMonolayerCapacity() const { return nm_; }
  double GetInteraction() const { return KA_; }

  // ln(p/Po) of the geometry at the nuclear distance H (A).
  double Potential(double H) const;

 private:
  void Compute();
  void ChengYangFit();

  int32_t status_ = TooFewPoints;
  CNumVector<double> widths_, volumes_, derivative_;
  double largestVolume_ = 0.0, pressureOfLargest_ = 0.0, medianWidth_ = 0.0;
  double KA_ = 0.0;
  double d_ = 0.0, d0_ = 0.0, d03_ = 0.0, d04_ = 0.0, d06_ = 0.0, d09_ = 0.0;
  double sigma_ = 0.0, sigma4_ = 0.0, sigma10_ = 0.0;
  double Ka_ = 0.0, KA2_ = 0.0, Aa_ = 0.0, AA_ = 0.0;
  double Ps_ = 0.0, Pc_ = 0.0;
  double eps12_ = 0.0, eps22_ = 0.0;
  uint8_t chengYangAsked_ = 0, chengYangUsable_ = 0, notMonotonic_ = 1, smooth_ = 0;
  EPoreModel geometry_ = Slit;
  SHKParameters adsorbate_, adsorbent_;
  double D_ = 1.0, T_ = 0.0, entered_ = 1.0;
  uint8_t computeInteraction_ = 1;
  double nm_ = 1.0;
  CNumVector<double> x_, n_;
  CNumVector<double> fitX_, fitN_;
};
