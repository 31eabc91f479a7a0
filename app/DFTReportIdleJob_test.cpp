#include "app/DFTReportIdleJob.h"

#include <gtest/gtest.h>

#include <vector>

#include "gasads/reports/DFTReportTestSupport.h"

using namespace dfttest;

namespace {

// The interactive DFT run goes through the application's idle queue one
// calculation per step: three data sets, then sixteen scans, and the job
// ends itself when the report is complete.
TEST(DFTCalculationInterupt, OneCalculationPerIdleStep) {
  plat::testing::TempDir dir;
  SKernel carbon;
  ASSERT_TRUE(WriteCarbonKernel(dir.Path(), carbon));
  RegisterModels(dir.Path());
  CDFTSample sample;
  ChooseModel(sample.Type(118).modelSpec, carbon);
  auto gad = sample.MakeData(KernelIsotherm(carbon.table, TwoModeArea(carbon.table), 1e-5, 0.9));
  CDFTReportType& report = sample.Type(118);
  report.SetAllDataSets(true);

  CIntrFuncQueue queue(4);
  std::vector<size_t> results, scans;
  int completions = 0;
  CDFTCalculationInterupt::Start(queue, report, GADList{gad, gad, gad}, [&](bool complete) {
    results.push_back(report.GetResultCount());
    scans.push_back(report.GetScanCount());
    completions += complete ? 1 : 0;
  });
  EXPECT_TRUE(report.IsBeingEdited());
  int passes = 0;
  while (RunIntrFuncQueues() && passes < 40) ++passes;
  ASSERT_EQ(results.size(), 19u);
  EXPECT_EQ(results[0], 1u);
  EXPECT_EQ(results[2], 3u);
  EXPECT_EQ(scans[2], 0u);
  EXPECT_EQ(scans[3], 1u);
  EXPECT_EQ(scans.back(), 16u);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(queue.IsEmpty());
  report.SetBeingEdited(false);
  CDFTModelList::Instance().Clear();
}

// A report without data ends the job at its first step.
TEST(DFTCalculationInterupt, NoDataEndsTheJob) {
  CDFTSample sample;
  CIntrFuncQueue queue(4);
  int steps = 0;
  bool done = false;
  CDFTCalculationInterupt::Start(queue, sample.Type(118), GADList{}, [&](bool complete) {
    ++steps;
    done = complete;
  });
  while (RunIntrFuncQueues()) {
  }
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(done);
  sample.Type(118).SetBeingEdited(false);
}

}  // namespace
