// CChemiModelCalc: what the straight-line model fits of one isotherm of one
// data set share (Freundlich, Temkin): the used points (not excluded, in the
// first range), the fit points among them (also in the second range) and
// the others, their transforms, the line through the transformed fit
// points and the model uptake at every used point.
//
// The model has no value at a pressure of 0 or less (its logarithm does not
// exist): those entries are NaN, so that no curve draws them at the value of
// some other pressure.
#pragma once
#include <vector>

#include "core/QdPoint.h"
#include "models/PointTableFit.h"
#include "reports/framework/ReportID.h"

class CChemStatDataSet;
class CPressureRange;

class CChemiModelCalc {
 public:
  virtual ~CChemiModelCalc() = default;

  // More than one fit point, at least one used point and a valid line.
  bool IsUsable() const { return fit_.size() > 1 && !all_.empty() && line_.IsValid(); }

  const std::vector<CQdPoint>& GetAllPoints() const { return all_; }
  const std::vector<CQdPoint>& GetFitPoints() const { return fit_; }
  const std::vector<CQdPoint>& GetExcludedPoints() const { return excluded_; }
  const std::vector<CQdPoint>& GetTransformedFit() const { return fitTransformed_; }
  const std::vector<CQdPoint>& GetTransformedExcluded() const { return excludedTransformed_; }
  const CPointTableFit& GetFit() const { return line_; }
  // One entry per used point, NaN where the model has no value.
  const std::vector<double>& GetModel() const { return model_; }

 protected:
  // The three point selections of a report and isotherm kind.
  void SelectPoints(const CChemStatDataSet& set, ReportID report, int kind, const CPressureRange& first,
                    const CPressureRange& second);

  std::vector<CQdPoint> all_, fit_, excluded_, fitTransformed_, excludedTransformed_;
  CPointTableFit line_;
  std::vector<double> model_;
};

// Whether a model calculation is shown; a missing one is not.
inline bool IsCalcUsable(const CChemiModelCalc* calc) { return calc && calc->IsUsable(); }
