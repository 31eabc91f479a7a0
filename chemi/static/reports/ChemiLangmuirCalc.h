// CChemiLangmuirCalc: the Langmuir fit of one isotherm of one data set (the
// first analysis, the repeat analysis or their difference). A straight line
// through p/V against p (dissociative: sqrt(p)/V against sqrt(p)) over the
// points in the fit range gives the monolayer uptake Vm = 1/slope and the
// constant b = slope/intercept (dissociative: its square), the model
// isotherm at every used point and, from the data set's metals, the
// metallic surface area.
//
// A fit whose slope is exactly zero has no monolayer uptake: it counts as a
// failed fit, not as Vm = 0. The model has no value at p <= 0 (the
// logarithm-free forms would still give one there, or a root of a negative
// number): those entries are NaN and are left out of any curve.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QdPoint.h"
#include "models/ActiveSurfaceCalc.h"
#include "models/PointTableFit.h"
#include "reports/framework/ReportID.h"

class CChemStatDataSet;
class CPressureRange;

// The metal records of a data set's metal table for its analysis gas.
std::vector<SMetalData> ChemStatMetalRecords(const CChemStatDataSet& set);

class CChemiLangmuirCalc {
 public:
  static constexpr ReportID kListId = 1004;

  // kind: CAD::kFirst, kRepeat or kDifference; the ranges pick the used
  // points (first) and the fit points among them (second).
  CChemiLangmuirCalc(const CChemStatDataSet& set, int kind, bool dissociative, const CPressureRange& first,
                     const CPressureRange& second, ReportID report = kListId);

  // The transform of the points into dst; true when they cannot be fitted
  // (none, or every transformed value 0).
  static bool Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst, bool dissociative);

  // At least two fit points, one used point and a fit with a slope.
  bool IsUsable() const;

  const std::vector<CQdPoint>& GetAllPoints() const { return all_; }
  const std::vector<CQdPoint>& GetFitPoints() const { return fit_; }
  const std::vector<CQdPoint>& GetExcludedPoints() const { return excluded_; }
  const std::vector<CQdPoint>& GetTransformedFit() const { return fitTransformed_; }
  const std::vector<CQdPoint>& GetTransformedExcluded() const { return excludedTransformed_; }
  const CPointTableFit& GetFit() const { return line_; }
  // One entry per used point, NaN where the model has no value.
  const std::vector<double>& GetModel() const { return model_; }
  const CActiveSurfaceCalc* GetActiveSurface() const { return surface_.get(); }
  double GetMonolayerUptake() const { return vm_; }
  double GetConstant() const { return b_; }
  double GetMetalArea() const { return area_; }
  double GetMetalAreaError() const { return areaError_; }
  double GetAreaPerMetal() const { return areaPerMetal_; }
  double GetAreaPerMetalError() const { return areaPerMetalError_; }

 private:
  std::vector<CQdPoint> all_, fit_, excluded_, fitTransformed_, excludedTransformed_;
  CPointTableFit line_;
  std::vector<double> model_;
  std::unique_ptr<CActiveSurfaceCalc> surface_;
  double vm_ = 0, b_ = 0, area_ = 0, areaError_ = 0, areaPerMetal_ = 0, areaPerMetalError_ = 0;
};
