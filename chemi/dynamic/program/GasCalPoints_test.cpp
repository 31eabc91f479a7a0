#include "chemi/dynamic/program/GasCalPoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::vector<std::pair<double, double>> Oracle(double f, double p, double c1, double c2) {
  plat::FileStat st;
  const std::string python = plat::Stat("/usr/bin/python3", st) == 0 ? "/usr/bin/python3" : "python3";
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/gas_cal_points_oracle.py");
  char args[128];
  std::snprintf(args, sizeof args, " %.17g %.17g %.17g %.17g", f, p, c1, c2);
  const std::string cmd = python + " '" + script + "'" + args;
  std::vector<std::pair<double, double>> out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  double x = 0, y = 0;
  while (std::fscanf(pipe, "%lf %lf", &x, &y) == 2) out.emplace_back(x, y);
  EXPECT_EQ(0, pclose(pipe)) << cmd;
  return out;
}

// The eleven pairs from the active gas in the second gas (c1 = 0) and from a
// blend as the first gas, against the independent script.
TEST(GasCalPoints, ElevenPairsMatchTheOracle) {
  struct Case {
    double f, p, c1, c2, firstX, firstY, lastX, lastY;
  };
  const Case cases[] = {
      {100, 20, 0, 50, 75, 50, 100, 0},
      {100, 5, 10, 0, 47.368421052631575, 47.368421052631575, 0, 90},
      {100, 99, 0, 100, 100, 1900, 100, 0},
  };
  for (const Case& k : cases) {
    std::vector<double> x, y;
    BuildGasCalPointsFrom(k.f, k.p, k.c1, k.c2, x, y);
    ASSERT_EQ(11u, x.size());
    ASSERT_EQ(11u, y.size());
    EXPECT_NEAR(k.firstX, x.front(), 1e-9);
    EXPECT_NEAR(k.firstY, y.front(), 1e-9);
    EXPECT_NEAR(k.lastX, x.back(), 1e-9);
    EXPECT_NEAR(k.lastY, y.back(), 1e-9);
    const auto oracle = Oracle(k.f, k.p, k.c1, k.c2);
    ASSERT_EQ(11u, oracle.size());
    for (size_t i = 0; i < 11; ++i) {
      EXPECT_NEAR(oracle[i].first, x[i], 1e-9) << i;
      EXPECT_NEAR(oracle[i].second, y[i], 1e-9) << i;
    }
  }
}

// The step that made an experiment: the second experiment opens at step 3
// of the program. A mass-spectrometer channel of that experiment is the
// first (number 0) linked under it; its steps are still its source's.
TEST(GasCalPoints, AnExperimentsStepIsFoundByTheExperimentItWasRecordedWith) {
  auto protos = CreatePrototypeListForCode(5, nullptr, nullptr);
  CChemLibTaskList list(nullptr, protos);
  using namespace NFlowTvor;
  for (uint16_t code : {kCodeExperiment, kCodeWait, kCodeWait, kCodeExperiment, kCodeWait, kCodeClosingSettings})
    list.Append(std::shared_ptr<CChemLibTaskBase>(protos->FindByTypeCode(code)->CreateNew(nullptr)));
  CExperiment detector;
  detector.SetNumber(1);
  EXPECT_EQ(3, FindExperimentStep(detector, list));
  CMSExperiment channel(nullptr, 0, 1700, 1);
  ASSERT_EQ(channel.GetNumber(), 0);
  EXPECT_EQ(3, FindExperimentStep(channel, list));
  CMSExperiment ofFirst(nullptr, 1, 1701, 0);
  EXPECT_EQ(0, FindExperimentStep(ofFirst, list));
}

}  // namespace
