#include "chemi/static/reports/ChemiLangmuirCalc.h"

#include <cmath>
#include <limits>

#include "chemi/static/reports/ChemStatReportGen.h"

std::vector<SMetalData> ChemStatMetalRecords(const CChemStatDataSet& set) {
  std::vector<SMetalData> records;
  for (uint16_t i = 0; i < set.metals.GetCount(); ++i) {
    const SMetalOxideData d = set.metals.GetAt(i).ComputeOxideData(set.GetGasName());
    SMetalData r;
    r.oxideMolecularWeight = d.oxideMolecularWeight;
    r.atomicWeight = d.atomicWeight;
    r.reducedFraction = d.fractionReduced;
    r.metalAtoms = d.metalAtoms;
    r.oxygenAtoms = d.oxygenAtoms;
    r.percentOfSample = d.percentOfSample;
    r.name = d.name;
    r.crossSection = d.crossSectionalArea;
    r.stoichiometry = d.stoichiometryFactor;
    r.stoichiometryDefaulted = d.defaultFactor != 0;
    r.density = d.density;
    records.push_back(r);
  }
  return records;
}

bool CChemiLangmuirCalc::Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst, bool dissociative) {
  dst.clear();
  bool allZero = true;
  for (const CQdPoint& p : src) {
    const double x = dissociative ? std::sqrt(p.x) : p.x;
    const double y = p.y == 0 ? 0 : x / p.y;
    if (y != 0) allZero = false;
    dst.push_back(CQdPoint{x, y});
  }
  return src.empty() || allZero;
}

CChemiLangmuirCalc::CChemiLangmuirCalc(const CChemStatDataSet& set, int kind, bool dissociative,
                                       const CPressureRange& first, const CPressureRange& second, ReportID report) {
  all_ = set.GetReportPoints(report, kind, 0, first, second);
  fit_ = set.GetReportPoints(report, kind, 1, first, second);
  excluded_ = set.GetReportPoints(report, kind, 2, first, second);
  const bool unusable = Transform(fit_, fitTransformed_, dissociative);
  Transform(excluded_, excludedTransformed_, dissociative);
  if (unusable) return;
  line_.FitPoints(fitTransformed_);
  if (!line_.IsValid() || line_.GetSlope() == 0) return;
  vm_ = 1 / line_.GetSlope();
  const double u = vm_ * line_.GetIntercept();
  if (u == 0) return;
  b_ = 1 / u;
  if (dissociative) b_ *= b_;
  for (const CQdPoint& p : all_) {
    if (!(p.x > 0)) {
      model_.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    const double t = dissociative ? std::sqrt(b_ * p.x) : b_ * p.x;
    model_.push_back(t * vm_ / (t + 1.0));
  }
  surface_ = std::make_unique<CActiveSurfaceCalc>(ChemStatMetalRecords(set));
  area_ = surface_->MetalSurfaceArea(vm_);
  areaError_ = line_.GetSlopeError() / line_.GetSlope() * area_;
  const double f = surface_->GetWeightFraction();
  if (f != 0) {
    areaPerMetal_ = area_ / f;
    areaPerMetalError_ = areaError_ / f;
  }
}

bool CChemiLangmuirCalc::IsUsable() const {
  return fit_.size() >= 2 && !all_.empty() && line_.IsValid() && line_.GetSlope() != 0;
}
