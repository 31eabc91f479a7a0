#include "chemi/dynamic/ExperimentSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V = SExperimentStepView;

V Step(uint16_t code, bool starts = false, bool configuratorLoop = false) {
  V s;
  s.typeCode = code;
  s.startsExperiment = starts;
  s.configuratorLoopFlow = configuratorLoop;
  return s;
}

TEST(ExperimentSteps, IndexOfTheNthExperiment) {
  const std::vector<V> steps{Step(1), Step(0, true), Step(3), Step(0, true), Step(7)};
  EXPECT_EQ(FindExperimentStepIndex(steps, 0), 1u);
  EXPECT_EQ(FindExperimentStepIndex(steps, 1), 3u);
  EXPECT_EQ(FindExperimentStepIndex(steps, 2), steps.size());
  EXPECT_EQ(FindExperimentStepIndex({}, 0), 0u);
}

TEST(ExperimentSteps, GoverningStepIsTheLastFlowStepOfItsExperiment) {
  struct Case {
    const char* what;
    std::vector<V> steps;
    size_t index;
    std::optional<size_t> governing;
  } const cases[] = {
      {"alone", {Step(0, true)}, 0, 0},
      {"two type-3 steps", {Step(0, true), Step(3), Step(5), Step(3), Step(4)}, 0, 3},
      {"type 7 ends the walk", {Step(0, true), Step(3), Step(7), Step(3)}, 0, 1},
      {"type 14 ends the walk", {Step(0, true), Step(14), Step(3)}, 0, 0},
      {"the next experiment ends it", {Step(0, true), Step(0, true), Step(3)}, 0, 0},
      {"past the end", {Step(0, true)}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindGoverningStep(c.steps, c.index), c.governing);
  }
}

TEST(ExperimentSteps, SecondGenerationLoopFlow) {
  struct Case {
    const char* what;
    std::vector<V> steps;
    size_t index;
    bool loop;
  } const cases[] = {
      {"code 100", {Step(100, true)}, 0, true},
      {"code 101", {Step(101, true)}, 0, false},
      {"code 106", {Step(106, true)}, 0, false},
      {"102 after a loop configurator", {Step(105, false, true), Step(102, true)}, 1, true},
      {"102, the configurator undone by 104", {Step(105, false, true), Step(104), Step(102, true)}, 2, false},
      {"102, a loop step after it", {Step(102, true), Step(107, false, true)}, 0, true},
      {"102, 103 ends the walk", {Step(102, true), Step(103), Step(107, false, true)}, 0, false},
      {"102, 109 ends the walk", {Step(105, false, true), Step(102, true), Step(109), Step(104)}, 1, true},
      {"102, the next experiment ends it", {Step(102, true), Step(100, true), Step(105, false, true)}, 0, false},
      {"102, 104 after it", {Step(107, false, true), Step(102, true), Step(104)}, 1, false},
      {"past the end", {Step(100, true)}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UsesLoopFlowInSecondGeneration(c.steps, c.index), c.loop);
  }
}

}  // namespace
