#include "chemi/dynamic/program/NexilCalibrationSteps.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/NexilServiceTestStep.h"
#include "documents/DocumentShell.h"
#include "tests/NexilStepBytes.h"
#include "tests/ServiceModeShell.h"

namespace {

namespace nb = zadtest::nexil;
namespace st = zadtest::steps;
using namespace NFlowNexil;

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = CreatePrototypeListForCode(0, nullptr, nullptr);
  CChemLibTaskList list{nullptr, protos};
  bool Load(const std::string& bytes) {
    std::istringstream is(bytes, std::ios::binary);
    return list.Load(is);
  }
  std::string Save() {
    std::ostringstream os(std::ios::binary);
    EXPECT_TRUE(list.Save(os));
    return os.str();
  }
  template <class T>
  T& At(int i) {
    return dynamic_cast<T&>(*list.GetItem(i));
  }
};

const GasDescription& Argon() {
  static const GasDescription g(CStr(u"Argon"), CStr(u"Ar"), 1, 100);
  return g;
}

std::string Zones() { return nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40}); }
std::string Flow() {
  nb::SFlow f;
  f.gases = {st::GasRecord(), st::GasRecord(), st::GasRecord()};
  f.pressure = nb::PressureChange(0, 1, 20);
  return nb::Flow(10, f);
}
std::string Output() { return nb::Output({1, 1, 1, 1, 1, 1, 1, 1}); }

TEST(NexilCalibrationSteps, CurrentBodiesRoundTrip) {
  const std::array<std::string, 2> gases = {st::GasRecord(Argon()), st::GasRecord()};
  const std::string bytes =
      st::StepList({{kCodeGasLevelCal, nb::GasLevelCal(4, u"Level", gases, 1, 20, 5, Zones() + Flow() + Output())},
                    {kCodeLoopCal, nb::LoopCal(4, u"Loop", gases, 25, Zones() + Flow() + Output(), 12, 3, 0, 1, 0.25)},
                    {kCodeVaporCal, nb::VaporCal(2, u"Vapor", gases, 15, 16, Zones() + Output(), {40, 45, 30, 35, 6})}});
  CProgram p;
  ASSERT_TRUE(p.Load(bytes));
  EXPECT_TRUE(p.Save() == bytes);
  EXPECT_EQ(6, p.At<CGasLevelCal>(0).GetExperimentType());
  EXPECT_EQ(1, p.At<CGasLevelCal>(0).secondRateFlag);
  EXPECT_DOUBLE_EQ(0.25, p.At<CLoopCal>(1).injectionVolume.GetValue());
  EXPECT_EQ(8, p.At<CLoopCal>(1).GetExperimentType());
  EXPECT_EQ(7, p.At<CVaporCal>(2).GetExperimentType());
  EXPECT_EQ(6, p.At<CVaporCal>(2).vaporSteps.GetValue());
  EXPECT_EQ(CVaporCal::kDefaultVaporWait, p.At<CVaporCal>(2).vaporWait);
  CStr gas;
  EXPECT_EQ(CStr(u"Ar"), p.At<CLoopCal>(1).CreateConfigurator()->GetSecondGas(gas));
  double vapor = 0;
  EXPECT_DOUBLE_EQ(35, p.At<CVaporCal>(2).CreateConfigurator()->GetFirstVapor(vapor));
  CGasDescriptionSet set;
  p.At<CLoopCal>(1).CollectGases(set);
  EXPECT_EQ(1, set.GetCount());
}

// The vapour wait comes from the lab's settings when the step is made and
// every time it is reset, 5 where the settings name none; a copy carries it
// and the body never holds it.
TEST(NexilCalibrationSteps, VaporWaitFromTheSettings) {
  auto shell = std::make_shared<CDocumentShell>();
  InstallDocumentShell(shell);
  EXPECT_EQ(5, CVaporCal(nullptr).vaporWait);
  shell->WriteProfileString(CStr(u"private"), CStr(u"VaporWait"), CStr(u"12"));
  CVaporCal made(nullptr);
  EXPECT_EQ(12, made.vaporWait);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(made.Save(os));
  shell->WriteProfileString(CStr(u"private"), CStr(u"VaporWait"), CStr(u"30"));
  made.Reset();
  EXPECT_EQ(30, made.vaporWait);
  CVaporCal copy(nullptr);
  copy.vaporWait = 0;
  copy.AssignFrom(made);
  EXPECT_EQ(30, copy.vaporWait);
  // The stored body is the same whatever the wait.
  std::ostringstream again(std::ios::binary);
  ASSERT_TRUE(made.Save(again));
  EXPECT_TRUE(again.str() == os.str());
  InstallDocumentShell(nullptr);
}

TEST(NexilCalibrationSteps, OlderVersions) {
  const std::array<std::string, 2> legacy = {nb::LegacyGasRecord(u"Argon", u"Ar", 1),
                                            nb::LegacyGasRecord(u"Helium", u"He", 1.4)};
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeGasLevelCal, nb::GasLevelCal(2, u"L2", legacy, 1, 20, 5, Zones() + Flow() + Output(), 1, 1)},
                                   {kCodeLoopCal, nb::LoopCal(1, u"L1", legacy, 25, Zones() + Flow() + Output())},
                                   {kCodeVaporCal, nb::VaporCal(1, u"V1", legacy, 15, 16, Zones() + Output(), {40, 45, 30, 35, 6})}})));
  CGasLevelCal& level = p.At<CGasLevelCal>(0);
  EXPECT_EQ(CStr(u"L2"), level.name);
  EXPECT_EQ(CStr(u"Ar"), level.firstGas.GetMnemonic());
  EXPECT_EQ(CStr(u"He"), level.secondGas.GetMnemonic());
  EXPECT_EQ(1, level.experimentFlag1);
  CLoopCal& loop = p.At<CLoopCal>(1);
  EXPECT_EQ(10, loop.secondRate.GetValue());
  EXPECT_DOUBLE_EQ(0, loop.holdTime.GetValue());
  EXPECT_EQ(1, loop.experimentFlag1);
  EXPECT_EQ(0, loop.experimentFlag2);
  EXPECT_DOUBLE_EQ(DPhysicalInjectionVol().GetValue(), loop.injectionVolume.GetValue());
  EXPECT_EQ(CStr(u"He"), p.At<CVaporCal>(2).secondGas.GetMnemonic());
  CProgram again;
  ASSERT_TRUE(again.Load(p.Save()));
  EXPECT_EQ(4, again.At<CLoopCal>(1).GetStoredVersion());
  EXPECT_EQ(CStr(u"He"), again.At<CGasLevelCal>(0).secondGas.GetMnemonic());
}

TEST(NexilCalibrationSteps, DefaultsPlacementAndServiceTest) {
  CVaporCal v(nullptr);
  EXPECT_EQ(v.firstGenerator.GetValue() + 5, v.secondGenerator.GetValue());
  EXPECT_EQ(v.firstFlask.GetValue() + 5, v.secondFlask.GetValue());
  EXPECT_TRUE(v.IsFirstSelectionOn());
  EXPECT_FALSE(v.IsSecondSelectionOn());
  CLoopCal l(nullptr);
  EXPECT_EQ(1, l.experimentFlag2);

  // A calibration opens a block like a new experiment; after it, the
  // service test (in service mode) and the family's steps are refused.
  CProgram p;
  p.list.Reset();
  CChemLibTaskBase* cal = p.protos->FindByTypeCode(kCodeLoopCal);
  EXPECT_TRUE(cal->IsValidAtPosition(p.list, 0));
  p.list.InsertAt(std::shared_ptr<CChemLibTaskBase>(cal->CreateNew(nullptr)), 0);
  {
    zadtest::CServiceModeShell service;
    EXPECT_FALSE(p.protos->FindByTypeCode(kCodeServiceTest)->IsValidAtPosition(p.list, 1));
  }
  EXPECT_FALSE(p.protos->FindByTypeCode(kCodeFlow)->IsValidAtPosition(p.list, 1));
  EXPECT_FALSE(p.protos->FindByTypeCode(kCodeStartRec)->IsValidAtPosition(p.list, 1));
  // The pressure-change variant has no gas-level or vapor calibration.
  auto pressure = CreatePrototypeListForCode(3, nullptr, nullptr);
  EXPECT_FALSE(pressure->FindByTypeCode(kCodeGasLevelCal));
  EXPECT_FALSE(pressure->FindByTypeCode(kCodeVaporCal));
  EXPECT_TRUE(pressure->FindByTypeCode(kCodeLoopCal));
}

}  // namespace
