// CBJHCalc: pore-size distribution of cylindrical pores from one branch of a
// gas-adsorption isotherm, by the method of Barrett, Joyner and Halenda (with
// an optional Kruk-Jaroniec-Sayari radius correction or limited film
// thinning) or by that of Dollimore and Heal. The result is a list of pore
// groups (mean diameter, pore length per gram) and two binned distributions,
// incremental area and incremental volume against diameter. Everything is
// computed in the constructor.
//
// Point order: the method walks the branch from high to low pressure. A
// desorption branch is expected as measured (high to low pressure), an
// adsorption branch as measured (low to high; it is reversed). A point whose
// pressure and quantity are not both below those of the point before it is
// left out; GetDroppedPointCount() counts them, so status 2 (too few points)
// can be explained. A branch given in the opposite order keeps only its
// first point and so ends in status 2.
#pragma once
#include <cstdint>

#include "models/NumVector.h"
#include "models/PoreDistribution.h"

class CThicknessFunction;

class CBJHCalc {
 public:
  enum ECorrection : int32_t { None = 0, KrukJaroniecSayari = 1, ThinningLimited = 2 };
  enum EStatus : int32_t {
    kDone = 0,
    kTooFewInputPoints = 1,
    kTooFewPreparedPoints = 2,
    kNoGroups = 3,
    kNoGroupInRange = 4,
    kNoThicknessCurve = 5,
    kKelvinConstantNotPositive = 6,
    kDensityConversionNotPositive = 7,
    kNotCalculated = 8,
  };

  struct SInput {
    CNumVector<double> relativePressures;
    CNumVector<double> quantities;  // cm3 STP/g
    const CThicknessFunction* thickness = nullptr;
    uint8_t bjh = 1;         // 1 BJH, 0 Dollimore-Heal
    uint8_t adsorption = 1;  // 1 adsorption branch, 0 desorption branch
    int32_t correction = None;
    double densityConversion = 1;  // cm3 liquid per cm3 STP
    double kelvinConstant = 1;     // Å; r = -K / ln x
    double kelvinFactor = 0;       // BJH: the radius is divided by 1 + f
    double largestDiameter = 1;    // Å
    double smallestDiameter = 1;   // Å
  };

  CBJHCalc() = default;
  explicit CBJHCalc(const SInput& in);

  double KelvinRadius(double x) const;

  void GetGroupDiameters(CNumVector<double>& out) const;
  void GetBoundaryDiameters(CNumVector<double>& out) const;
  void GetBoundaryPressures(CNumVector<double>& out) const;
  void GetAreaIncrements(CNumVector<double>& out) const { out = area_.GetIncrements(); }
  void GetVolumeIncrements(CNumVector<double>& out) const { out = volume_.GetIncrements(); }

  void GetAreaCumulative(CNumVector<double>& out, bool forward) const {
    area_.GetCumulative(out, forward);
  }
  void GetVolumeCumulative(CNumVector<double>& out, bool forward) const {
    volume_.GetCumulative(out, forward);
  }
  void GetAreaDensity(CNumVector<double>& out, bool smoothed) const {
    area_.GetDensity(out, smoothed);
  }
  void GetVolumeDensity(CNumVector<double>& out, bool smoothed) const {
    volume_.GetDensity(out, smoothed);
  }
  void GetAreaLogDensity(CNumVector<double>& out, bool smoothed) const {
    area_.GetLogDensity(out, smoothed);
  }
  void GetVolumeLogDensity(CNumVector<double>& out, bool smoothed) const {
    volume_.GetLogDensity(out, smoothed);
  }

  int32_t GetStatus() const { return status_; }
  // Input points left out because they did not fall below their
  // predecessor in both pressure and quantity.
  uint32_t GetDroppedPointCount() const { return droppedPoints_; }
  double GetTotalArea() const { return totalArea_; }
  double GetTotalVolume() const { return totalVolume_; }
  uint32_t GetGroupCount() const { return groupCount_; }
  uint32_t GetReportedGroupCount() const { return reportedCount_; }
  uint32_t GetFirstReportedGroup() const { return firstReported_; }
  uint32_t GetEndReportedGroup() const { return endReported_; }
  const CNumVector<double>& GetWorkingPressures() const { return workP_; }
  const CNumVector<double>& GetWorkingQuantities() const { return workV_; }
  const CNumVector<double>& GetAllGroupDiameters() const { return groupDiam_; }
  const CNumVector<double>& GetAllGroupLengths() const { return groupLen_; }
  const CBJHPoreDistribution& GetAreaDistribution() const { return area_; }
  const CBJHPoreDistribution& GetVolumeDistribution() const { return volume_; }

 private:
  void StandardBJH(const CThicknessFunction& tf);
  void ThinningLimitedBJH(const CThicknessFunction& tf);
  void DollimoreHeal(const CThicknessFunction& tf);
  double MeanPressure(double meanDiameter) const;
  void Report();

  int32_t correction_ = None;
  uint8_t bjh_ = 1;
  uint8_t adsorption_ = 1;
  double k_ = 1.0, d_ = 1.0, dMax_ = 1.0, dMin_ = 1.0, f_ = 1.0;
  double totalArea_ = -1, totalVolume_ = -1;
  int32_t status_ = kNotCalculated;
  uint32_t droppedPoints_ = 0;
  uint32_t groupCount_ = 0, reportedCount_ = 0, firstReported_ = 0, endReported_ = 0;
  CNumVector<double> workP_, workV_;
  CNumVector<double> boundaryDiam_, boundaryP_;
  CNumVector<double> groupDiam_, groupLen_;
  CBJHPoreDistribution area_, volume_;
};

// 2 (-K / ln x + t(x)): the pore diameter whose core empties at x.
double PoreDiameterAtPressure(double x, double kelvinConstant, const CThicknessFunction& curve);
