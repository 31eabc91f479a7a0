#include "chemi/dynamic/program/GasCalPoints.h"

#include <algorithm>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"

int FindExperimentStep(const CExperiment& experiment, const CChemLibTaskList& list) {
  // A mass-spectrometer channel's own number is its place under the
  // experiment it was recorded with; the steps made that experiment.
  const auto* ms = dynamic_cast<const CMSExperiment*>(&experiment);
  return FindExperimentStep(static_cast<int>(ms ? ms->GetSourceNumber() : experiment.GetNumber()), list);
}

void BuildGasCalPointsFrom(double f, double p, double c1, double c2, std::vector<double>& x,
                           std::vector<double>& y) {
  auto share = [](double h) { return h > 0 ? h : 0.0; };
  if (c1 > 0 && c1 < 100) {
    const double b = c1 / 100;
    const double h = share(std::min({p / 100, b, 0.95}));
    const double c0 = (1 - b) * f;
    const double fa = h / (1 - h) * c0 / b;
    const double e = c0 - (1 - b) * fa;
    for (int k = 0; k <= 10; ++k) {
      x.push_back(fa - k * fa / 10);
      y.push_back(e + k * (c0 - e) / 10);
    }
    return;
  }
  const double g = c2 > 0 && c2 / 100 < 1 ? c2 / 100 : 1.0;
  const double h = share(std::min({p / 100, g, 0.95}));
  const double e = h / (1 - h) * f / g;
  const double d = (1 - g) * e;
  for (int k = 0; k <= 10; ++k) {
    x.push_back((f - d) + k * d / 10);
    y.push_back(e - k * e / 10);
  }
}

void BuildGasCalPoints(const CExperiment& experiment, std::vector<double>& x, std::vector<double>& y) {
  CCoordSubset* owner = experiment.GetOwner();
  auto* sample = owner ? dynamic_cast<CFlowChemSample*>(owner->GetRootRecord()) : nullptr;
  auto* conditions = sample ? dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions()) : nullptr;
  const CChemLibTaskList* list = conditions ? conditions->GetTaskList() : nullptr;
  if (!list) return;
  auto* step = dynamic_cast<const NFlowTvor::CGasCalStep*>(list->GetItem(FindExperimentStep(experiment, *list)));
  if (!step) return;
  BuildGasCalPointsFrom(step->c.primaryFlow.GetValue(), step->target.GetValue(),
                        experiment.GetGas1().GetActiveGasConcentration().GetValue(),
                        experiment.GetGas2().GetActiveGasConcentration().GetValue(), x, y);
}
