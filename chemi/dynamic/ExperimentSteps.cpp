#include "chemi/dynamic/ExperimentSteps.h"

namespace {

ExperimentStepSource& Source() {
  static ExperimentStepSource source;
  return source;
}

}  // namespace

void SetExperimentStepSource(ExperimentStepSource source) { Source() = std::move(source); }
bool HasExperimentStepSource() { return static_cast<bool>(Source()); }

std::vector<SExperimentStepView> ReadExperimentSteps(const CCoordSubset& analysisConditions) {
  return Source() ? Source()(analysisConditions) : std::vector<SExperimentStepView>{};
}

size_t FindExperimentStepIndex(const std::vector<SExperimentStepView>& steps, unsigned n) {
  unsigned seen = 0;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].startsExperiment && seen++ == n) return i;
  return steps.size();
}

std::optional<size_t> FindGoverningStep(const std::vector<SExperimentStepView>& steps, size_t index) {
  if (index >= steps.size()) return std::nullopt;
  size_t result = index;
  for (size_t i = index + 1; i < steps.size(); ++i) {
    const SExperimentStepView& s = steps[i];
    if (s.typeCode == 7 || s.typeCode == 14 || s.startsExperiment) break;
    if (s.typeCode == 3) result = i;
  }
  return result;
}

bool UsesLoopFlowInSecondGeneration(const std::vector<SExperimentStepView>& steps, size_t index) {
  if (index >= steps.size()) return false;
  const uint16_t code = steps[index].typeCode;
  if (code == 100) return true;
  if (code != 102) return false;
  bool c = false;
  for (size_t i = 0; i < index; ++i) {
    const uint16_t k = steps[i].typeCode;
    if (k == 100 || k == 101 || k == 104) c = false;
    if (k == 105 || k == 107) c = steps[i].configuratorLoopFlow;
  }
  for (size_t i = index + 1; i < steps.size(); ++i) {
    const SExperimentStepView& s = steps[i];
    if (s.typeCode == 109 || s.typeCode == 103 || s.startsExperiment) break;
    if (s.typeCode == 104) c = false;
    if (s.typeCode == 105 || s.typeCode == 107) c = s.configuratorLoopFlow;
  }
  return c;
}
