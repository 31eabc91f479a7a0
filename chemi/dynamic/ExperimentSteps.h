// What an experiment's decisions need of its sample's step program: one
// plain view per step, in program order. The step classes live above this
// library; the program layer installs the source that reads a sample's
// analysis conditions into these views.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CCoordSubset;

struct SExperimentStepView {
  enum EKind : uint8_t { kOther, kNewExperiment, kFlow };
  uint16_t typeCode = 0;
  bool startsExperiment = false;
  EKind kind = kOther;
  // Settings of experiment and flow steps.
  bool gasNotVapor = false;
  bool loopFlow = false;
  // The configurator's loop-flow answer (second-generation steps).
  bool configuratorLoopFlow = false;
};

using ExperimentStepSource = std::function<std::vector<SExperimentStepView>(const CCoordSubset& analysisConditions)>;
// Installed once at start-up; empty uninstalls it.
void SetExperimentStepSource(ExperimentStepSource source);
bool HasExperimentStepSource();
// The views of the sample's conditions; empty without a source.
std::vector<SExperimentStepView> ReadExperimentSteps(const CCoordSubset& analysisConditions);

// The position of the n-th experiment-starting step; the step count when
// there is none.
size_t FindExperimentStepIndex(const std::vector<SExperimentStepView>& steps, unsigned n);
// First generation: the step at index, or the last type-3 step met before
// the next step of type 7 or 14 or the next experiment; none past the end.
std::optional<size_t> FindGoverningStep(const std::vector<SExperimentStepView>& steps, size_t index);
// Second generation (codes 100 and up): whether the loop stream reaches the
// detector in the experiment starting at index.
bool UsesLoopFlowInSecondGeneration(const std::vector<SExperimentStepView>& steps, size_t index);
