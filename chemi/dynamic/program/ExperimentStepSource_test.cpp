// The experiments' vapour and loop-flow decisions through the step source
// the program installs: a first-generation program whose flow step sends a
// vapour through the loop, and a second-generation program whose gas-flow
// step opens the loop valve; the concentrations and calibrated flows follow
// from a hand computation.
#include "chemi/dynamic/program/ExperimentStepSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

GasDescription Blend(double percent) {
  GasDescription g;
  g.SetName(CStr(u"H2 blend"));
  g.SetMnemonic(CStr(u"H2b"));
  g.Data().isBlend = 1;
  g.Data().activeGas = CStr(u"H2");
  g.Data().balanceGas = CStr(u"Ar");
  g.SetConcentration(DActiveGasPctConc(percent));
  return g;
}

class StepSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    UseFlowChemAnalysisConditions();
    InstallProgramExperimentStepSource();
  }
  void TearDown() override {
    SetExperimentStepSource({});
    sample.reset();
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // A sample of two experiments under the options, its program built from
  // the family's prototypes of the model code.
  CChemLibTaskList& Sample(const std::vector<std::pair<int, bool>>& options, int modelCode) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File("s.SMP"));
    {
      std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
      EXPECT_TRUE(s && s->SaveAs(CFileSpec()));
    }
    zadtest::flowchem::SSampleContent content;
    content.experiments = 2;
    content.points = 10;
    content.linkedToFirst = 0;
    EXPECT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("s.SMP"), content));
    sample.reset(CreateFlowChemSample(spec, HRX_EDIT, true));
    sample->SetSubsetOptions(options);
    conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
    if (!conditions) throw std::runtime_error("no step program");
    conditions->InstallPrototypes(CreatePrototypeListForCode(modelCode, conditions, nullptr));
    return *conditions->GetTaskList();
  }
  template <class T>
  T& Add(CChemLibTaskList& list, uint16_t code) {
    list.Append(list.GetPrototypes()->FindByTypeCode(code)->CreateNew(conditions));
    return dynamic_cast<T&>(*list.GetItem(list.GetCount() - 1));
  }
  // Carrier blend of 10 % at 30, loop blend of 5 % at 10; the detector reads
  // 9.2 at the start and 11.2 a minute later; calibration y = x.
  CExperiment& Prepare(size_t n, uint16_t type) {
    CExperiment& e = *sample->GetChemCollectedData()->GetExperiment(n);
    e.SetExperimentType(type);
    e.GetGas1() = Blend(10);
    e.GetGas2() = Blend(5);
    e.GetGas3() = GasDescription();
    e.SetSignalCorrection(false);
    e.SetSmoothing(false);
    e.SetInitialValueBaseline(false);
    e.SetInvertSignal(false);
    e.Recorded().statusCodes.clear();
    e.Recorded().statusTimes.clear();
    e.Recorded().channels[0] = {{9.2, 11.2, 11.2}, {0, 60000, 120000}};
    e.Recorded().Channel(103) = {{30.0, 30.0}, {0, 120000}};
    e.Recorded().Channel(102) = {{10.0, 10.0}, {0, 120000}};
    CNexilCalibrationData c;
    c.SetName(CStr(u"linear"));
    c.SetDegree(1);
    c.SetCoefficient(0, 0.0);
    c.SetCoefficient(1, 1.0);
    e.SetCalibration(c);
    e.ClearCaches();
    return e;
  }
  // The calibrated flow at 1 min: the offset puts the start at the target
  // concentration; l = 11.2 + (target - 9.2).
  static double HandFlow(double target, bool loop) {
    const double l = 11.2 + (target - 9.2);
    return ((1 - 0.10) * 30 + (loop ? (1 - 0.05) * 10 : 0.0)) / (100.0 / l - 1.0);
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFlowChemSample> sample;
  CChemLibAnalysisConditions* conditions = nullptr;
};

TEST_F(StepSourceTest, SecondGenerationLoopValveDecidesTheMixedConcentration) {
  using namespace NFlowVostrik;
  CChemLibTaskList& program = Sample({{6149, true}}, 4);
  Add<CExperimentStep>(program, kCodeExperiment);
  Add<CGasFlowStep>(program, kCodeGasFlow).loopValve = 1;
  Add<CExperimentStep>(program, kCodeExperiment);
  Add<CGasFlowStep>(program, kCodeGasFlow).loopValve = 0;
  const std::vector<SExperimentStepView> views = ReadProgramStepViews(*conditions);
  ASSERT_EQ(views.size(), 4u);
  EXPECT_TRUE(views[1].configuratorLoopFlow);
  EXPECT_FALSE(views[3].configuratorLoopFlow);

  CExperiment& first = Prepare(0, 5);
  CExperiment& second = Prepare(1, 5);
  EXPECT_TRUE(first.UsesLoopFlow());
  EXPECT_FALSE(second.UsesLoopFlow());
  // (10 x 30 + 5 x 10) / 40 with the loop stream, the carrier's 10 without.
  const double mixed = (10.0 * 30 + 5.0 * 10) / 40;
  EXPECT_NEAR(first.ComputeActiveGasConcentration(0), mixed, 1e-12);
  EXPECT_NEAR(second.ComputeActiveGasConcentration(0), 10.0, 1e-12);
  EXPECT_NEAR(first.GetCalibratedValueAtTime(1.0, true), HandFlow(mixed, true), 1e-3);
  EXPECT_NEAR(second.GetCalibratedValueAtTime(1.0, true), HandFlow(10.0, false), 1e-3);
}

TEST_F(StepSourceTest, FirstGenerationFlowStepGovernsVapourAndLoop) {
  using namespace NFlowNexil;
  CChemLibTaskList& program = Sample({{6144, true}}, 0);
  Add<CNewExperiment>(program, kCodeNewExperiment);
  CFlow& vapour = Add<CFlow>(program, kCodeFlow);
  vapour.vapor = 0;
  vapour.inject = 1;
  Add<CNewExperiment>(program, kCodeNewExperiment);
  const std::vector<SExperimentStepView> views = ReadProgramStepViews(*conditions);
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].kind, SExperimentStepView::kNewExperiment);
  EXPECT_EQ(views[1].kind, SExperimentStepView::kFlow);
  EXPECT_FALSE(views[1].gasNotVapor);
  EXPECT_TRUE(views[1].loopFlow);

  CExperiment& first = Prepare(0, 5);
  CExperiment& second = Prepare(1, 5);
  EXPECT_TRUE(first.IsVaporExperiment());
  EXPECT_TRUE(first.UsesLoopFlow());
  EXPECT_FALSE(second.IsVaporExperiment());
  EXPECT_FALSE(second.UsesLoopFlow());
  // The second runs on the carrier blend alone.
  EXPECT_NEAR(second.ComputeActiveGasConcentration(0), 10.0, 1e-12);
  EXPECT_NEAR(second.GetCalibratedValueAtTime(1.0, true), HandFlow(10.0, false), 1e-3);
  // Without the installed source the records' own settings answer again.
  SetExperimentStepSource({});
  first.SetLoopFlowInUse(false);
  EXPECT_FALSE(first.UsesLoopFlow());
}

}  // namespace
