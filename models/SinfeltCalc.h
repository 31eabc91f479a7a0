// CSinfeltCalc: static-chemisorption uptakes by extrapolating the straight
// part of the first, repeat and difference isotherms to zero pressure, with
// the difference of the first and repeat intercepts, and the active-metal
// results of each uptake.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "models/ActiveSurfaceCalc.h"
#include "models/NumLinRegress.h"

class CSinfeltCalc {
 public:
  enum EKind : int32_t { kFirst = 0, kRepeat = 1, kDifference = 2, kInterceptDifference = 3 };
  enum EStatus : int32_t {
    kDone = 0,
    kNoFirstPoints = 1,
    kNoFirstSelected = 2,
    kNoMetalAmount = 3,
    kNoMetalFraction = 4,
    kNotCalculated = 5,
  };
  using Points = std::vector<std::pair<double, double>>;  // (absolute pressure, quantity)

  struct SInput {
    std::vector<SMetalData> metals;
    // all, selected and remaining points of the first, repeat and difference isotherm
    Points points[9];
  };

  CSinfeltCalc();
  explicit CSinfeltCalc(const SInput& in);

  int32_t GetStatus() const { return status_; }
  bool IsSinglePoint() const { return singlePoint_ != 0; }
  double GetUptake(int kind) const { return kind >= 0 && kind <= 3 ? uptake_[kind] : 0; }
  double GetUptakePressure(int kind) const { return kind >= 0 && kind <= 3 ? pressure_[kind] : 0; }
  double GetInterceptDifferenceError() const { return kind3Error_; }
  bool IsValid(int kind) const { return kind >= 0 && kind <= 3 && valid_[kind]; }
  const CNumLinRegress& GetRegression(int kind) const;
  const CActiveSurfaceCalc& GetActiveSurfaceCalc() const { return surface_; }
  const Points& GetPoints(int i) const { return points_[i]; }

  double GetDispersion(int kind) const { return surface_.Dispersion(GetUptake(kind)); }
  double GetMetalSurfaceAreaPerGramMetal(int kind) const {
    return surface_.MetalSurfaceAreaPerMetal(GetUptake(kind));
  }
  double GetMetalSurfaceArea(int kind) const { return surface_.MetalSurfaceArea(GetUptake(kind)); }
  double GetCrystalliteSize(int kind) const { return surface_.CrystalliteSize(GetUptake(kind), 1); }

 private:
  int32_t status_ = kNotCalculated;
  int32_t singlePoint_ = 0;
  Points points_[9];
  CNumLinRegress reg_[3];
  double pressure_[4] = {0, 0, 0, 0};
  double uptake_[4] = {0, 0, 0, 0};
  double kind3Error_ = 0;
  bool valid_[4] = {false, false, false, false};  // by kind
  CActiveSurfaceCalc surface_;
};
