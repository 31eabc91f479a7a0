#include "chemi/dynamic/calibration/ui/CalibrationCalculators.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/PeakRecords.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

// The amounts worked by hand. 273.15 is the single-precision constant:
// 273.149993896484375 as a double.
TEST(CalibrationAmounts, HandValues) {
  EXPECT_EQ(kCalZeroCelsius, 273.149993896484375);
  EXPECT_NE(kCalZeroCelsius, 273.15);
  struct SCase {
    const char* what;
    double got, expected;
  };
  const double T = 25.0 + 273.149993896484375;
  // Water at 40 °C over the Antoine equation (mmHg, °C).
  const double psat = std::pow(10.0, 8.07131 - 1730.63 / (233.426 + 40.0));
  const double ptot = 760.0, F1 = 20.0, F2 = 30.0;
  const SCase cases[] = {
      {"reduced gas, 1 cm3 at 760 mmHg and 25 C", ReducedGasAmount(1.0, 760.0, T), 273.149993896484375 / T},
      {"reduced gas, 0.5 cm3 at 700 mmHg and 0 C",
       ReducedGasAmount(0.5, 700.0, 0 + kCalZeroCelsius), 0.5 * 700.0 / 760.0},
      {"reduced gas differs from the double constant by about 1e-8",
       ReducedGasAmount(1.0, 760.0, 298.15) - 273.15 / 298.15, (273.149993896484375 - 273.15) / 298.15},
      {"reduced gas at 0 K", ReducedGasAmount(1.0, 760.0, 0.0), 1.0},
      {"mixture 10 % and 0 %, 3:1", MixtureConcentration(10.0, 3.0, 0.0, 1.0), 7.5},
      {"mixture of equal flows", MixtureConcentration(100.0, 5.0, 20.0, 5.0), 60.0},
      {"mixture without flow", MixtureConcentration(10.0, 0.0, 5.0, 0.0), 1.0},
      {"vapour flow, water at 40 C",
       VaporFlowConcentration(psat, ptot, F1, F2), 100.0 * psat * F2 / ((ptot - psat) * (F1 + F2) + psat * F2)},
      {"vapour flow, saturated at the total pressure", VaporFlowConcentration(760.0, 760.0, F1, F2), 0.0},
      {"vapour flow without flow", VaporFlowConcentration(psat, ptot, 0.0, 0.0), 0.0},
      {"vapour flow, blank level", VaporFlowConcentration(0.0, ptot, F1, F2), 0.0},
  };
  for (const SCase& k : cases) EXPECT_NEAR(k.got, k.expected, 1e-13 * std::max(1.0, std::fabs(k.expected))) << k.what;
  // Water's vapour pressure at 40 °C is about 55.3 mmHg: r = 0.0784, and
  // 100 r 30 / (50 + 30 r) is about 4.49 %.
  EXPECT_NEAR(psat, 55.3, 0.2);
  EXPECT_NEAR(VaporFlowConcentration(psat, ptot, F1, F2), 4.49, 0.01);
}

// An experiment of the type with peaks of the heights, its active gas
// entered as pure.
CExperiment& WithPeaks(CExperiment& e, uint16_t type, std::initializer_list<double> heights) {
  e.SetExperimentType(type);
  e.SetActiveGasConcentration(100, true);
  uint32_t t = 60000;
  for (double h : heights) {
    NFlowChem::CPeak p;
    p.startMs = t;
    p.stopMs = t + 30000;
    p.centerMs = t + 15000;
    p.maxHeight = DTCDSignal(h);
    p.peakHeight = DTCDSignal(h);
    p.area = DSpecificArea(10 * h);
    e.GetPeakTable().Append(p);
    t += 60000;
  }
  return e;
}

TEST(CalibrationCalculators, NexilGasLevelsFromTheRangeAndCancelRefuses) {
  CExperiment e;
  WithPeaks(e, 6, {0.5, 1.0, 1.5});
  CNexilCalibrationData cal;
  std::vector<CNexilNewPeakInfo> points;
  int asked = 0;
  auto cancel = [&](double&, double&) {
    ++asked;
    return false;
  };
  auto gas = CreateCalibrationCalculator(0, true, cancel);
  EXPECT_FALSE(gas->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: Gas"), MakeExperimentFunctions(nullptr)));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(points.empty()) << "a cancelled range adds no point";

  auto range = [](double& first, double& last) {
    EXPECT_DOUBLE_EQ(first, 100.0);
    EXPECT_DOUBLE_EQ(last, 0.0);
    first = 90;
    last = 10;
    return true;
  };
  auto accepted = CreateCalibrationCalculator(0, true, range);
  ASSERT_TRUE(accepted->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: Gas"), MakeExperimentFunctions(nullptr)));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].label1, CStr(u"s"));
  EXPECT_EQ(points[2].label2, CStr(u"1: Gas"));
}

TEST(CalibrationCalculators, TypesRefusedSilentlyAndConvertedExperimentsWithAMessage) {
  struct SCase {
    uint16_t calibrationType, experimentType;
    bool accepted;
  };
  const SCase cases[] = {{0, 6, true}, {0, 0, false}, {2, 0, true}, {2, 6, false}, {2, 9, false}, {3, 6, false}};
  for (const SCase& k : cases) {
    CExperiment e;
    WithPeaks(e, k.experimentType, {1.0});
    CNexilCalibrationData cal;
    std::vector<CNexilNewPeakInfo> points;
    auto calc = CreateCalibrationCalculator(k.calibrationType, false, {});
    EXPECT_EQ(calc->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: E"), MakeExperimentFunctions(nullptr)),
              k.accepted)
        << k.calibrationType << " on " << k.experimentType;
  }
  CExperiment converted;
  WithPeaks(converted, 0, {1.0});
  converted.SetUseCalibration(1);
  CNexilCalibrationData cal;
  std::vector<CNexilNewPeakInfo> points;
  CLogQuietScope quiet;
  EXPECT_FALSE(CreateCalibrationCalculator(2, false, {})
                   ->AddExperiment(points, converted, cal, CStr(u"s"), CStr(u"1: E"), MakeExperimentFunctions(nullptr)));
  EXPECT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_EQ(CreateCalibrationCalculator(4, false, {}), nullptr);
}

TEST(CalibrationCalculators, UserInjectionsReducedWithTheAmbientValues) {
  CExperiment e;
  WithPeaks(e, 0, {1.0, -2.0});
  e.SetLoopVolumes({0.25});
  e.SetAmbientTemperature(25.0, true);
  e.SetAmbientPressure(700.0, true);
  CNexilCalibrationData cal;
  std::vector<CNexilNewPeakInfo> points;
  ASSERT_TRUE(CreateCalibrationCalculator(2, false, {})
                  ->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: E"), MakeExperimentFunctions(nullptr)));
  ASSERT_EQ(points.size(), 2u);
  // One stored volume serves every injection; areas count by magnitude.
  for (const auto& p : points) EXPECT_DOUBLE_EQ(p.y, ReducedGasAmount(0.25, 700.0, 25.0 + kCalZeroCelsius));
  EXPECT_DOUBLE_EQ(points[1].x, 20.0);
  EXPECT_EQ(cal.GetPeakAreaFlag(), 1);
}

// Injections of known volume recorded with their status events and stored
// without peaks, in a sample file written and opened again: the peaks are
// the windows that the injection events open (from each injection to the
// next event), whatever peak search the experiment's type would run. A
// type-10 run has no search at all; a type-0 run would be searched, and the
// search puts its limits where the signal leaves its baseline.
TEST(CalibrationCalculators, UserInjectionsWithoutPeaksTakeTheWindowsOfTheirInjectionEvents) {
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
  plat::testing::TempDir dir;
  const std::string path = dir.File("inj.SMP");
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true));
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.points = 3000;  // 0.1 s apart: 5 minutes
  c.linkedToFirst = 0;
  c.detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225) +
                              0.5 * std::exp(-0.5 * (t - 3.5) * (t - 3.5) / 0.0225));
  };
  // Injections at 1 and 3 minutes, the run ended at 4.9 minutes.
  c.events = [](size_t) { return zadtest::flowchem::StatusEvents{{2, 60000}, {2, 180000}, {14, 294000}}; };
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.type = i == 0 ? 10 : 0;
    e.peaks.clear();
    e.useCalibration = 0;
    e.useFitPeaks = 0;
    e.loopVolumes = {0.5};
  };
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(path, c));
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true));
    ASSERT_TRUE(s && s->IsValid());
    auto* data = dynamic_cast<CChemLibCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data && data->GetExperimentCount() == 2u);
    for (size_t k = 0; k < 2; ++k) {
      CExperiment& e = *data->GetExperiment(k);
      SCOPED_TRACE(e.GetExperimentType());
      ASSERT_EQ(e.GetPeakCount(), 0u);
      ASSERT_FALSE(e.GetStatusEvents(false).empty());
      CNexilCalibrationData cal;
      std::vector<CNexilNewPeakInfo> points;
      CLogQuietScope quiet;
      ASSERT_TRUE(CreateCalibrationCalculator(2, false, {})
                      ->AddExperiment(points, e, cal, CStr(u"inj"), CStr(u"1: Pulse"), MakeExperimentFunctions(nullptr)))
          << (quiet.HeldBack().empty() ? std::string() : quiet.HeldBack().back().ToUtf8());
      ASSERT_EQ(e.GetPeakCount(), 2u);
      ASSERT_EQ(points.size(), 2u);
      const double starts[] = {1.0, 3.0}, stops[] = {3.0, 4.9};
      for (size_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(e.GetPeakStartTime(i).GetValue(), starts[i]) << i;
        EXPECT_DOUBLE_EQ(e.GetPeakEndTime(i).GetValue(), stops[i]) << i;
        EXPECT_DOUBLE_EQ(points[i].x, std::fabs(e.GetPeakAreaValue(i).GetValue())) << i;
        EXPECT_GT(points[i].x, 0.0) << i;
      }
      EXPECT_GT(points[0].x, points[1].x) << "the larger injection first";
      EXPECT_EQ(cal.GetPeakAreaFlag(), 1);
    }
  }
  CFileManager::Destroy();
  ResetSubsetOptionsForTests();
  ResetSampleTypesForTests();
  ResetLogFrontEndForTests();
}

TEST(CalibrationCalculators, VaporPulseWithoutAVaporPressureRefusesThePoint) {
  CExperiment e;
  WithPeaks(e, 7, {1.0});
  GasDescription vapor;
  e.GetGas3() = vapor;
  CNexilCalibrationData cal;
  std::vector<CNexilNewPeakInfo> points;
  CLogQuietScope quiet;
  EXPECT_FALSE(CreateCalibrationCalculator(1, false, {})
                   ->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: V"), MakeExperimentFunctions(nullptr)));
  EXPECT_TRUE(points.empty()) << "no point with a made-up amount";
  EXPECT_FALSE(quiet.HeldBack().empty());
}

// A vapour whose adsorptive file gives a saturation pressure between 0 and
// 100 °C only, so that a recorded vapour temperature of 150 °C has none.
class VaporCalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/Vap.ADP")), HRX_EDIT);
    BuildStandardAdsorptive(CStr(u"H2O"), f.Data());
    f.SetMnemonic(CStr(u"Vap"));
    f.SetName(CStr(u"Test vapour"));
    SAdsorptiveData& d = f.Data();
    d.vaporPressureRelation = kVaporPressureAntoine;
    d.antoineA.SetValue(5.0);
    d.antoineB.SetValue(1700.0);
    d.antoineC.SetValue(-40.0);
    d.antoineTMin.SetValue(273.0);
    d.antoineTMax.SetValue(373.0);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // Two peaks (1 to 1.5 and 2 to 2.5 minutes); the vapour is at 25 °C
  // during the first and at secondCelsius from 100 s on.
  static void Build(CExperiment& e, uint16_t type, double secondCelsius) {
    WithPeaks(e, type, {1.0, 2.0});
    GasDescription vapor;
    vapor.SetMnemonic(CStr(u"Vap"));
    e.GetGas3() = vapor;
    e.SetLoopVolumes({0.5});
    SRecordedData::SChannel& signal = e.Recorded().Channel(100);
    SRecordedData::SChannel& temperature = e.Recorded().Channel(108);
    for (uint32_t t = 0; t <= 240000; t += 1000) {
      signal.times.push_back(t);
      signal.values.push_back(0.0);
      temperature.times.push_back(t);
      temperature.values.push_back(t < 100000 ? 25.0 : secondCelsius);
    }
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

// When a later peak has no vapour pressure the whole experiment is refused:
// none of its points stays behind to be fitted, and a refused first
// experiment does not hand its gases to the calibration.
TEST_F(VaporCalibrationTest, ARefusedExperimentAddsNoPointOfItsEarlierPeaks) {
  struct SCase {
    const char* what;
    uint16_t calibrationType, experimentType;
  };
  const SCase cases[] = {{"vapour pulse", 1, 7}, {"vapour flow", 3, 11}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.what);
    {
      CExperiment e;
      Build(e, k.experimentType, 150.0);
      CNexilCalibrationData cal;
      std::vector<CNexilNewPeakInfo> points;
      CLogQuietScope quiet;
      EXPECT_FALSE(CreateCalibrationCalculator(k.calibrationType, false, {})
                       ->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: V"), MakeExperimentFunctions(nullptr)));
      EXPECT_TRUE(points.empty()) << points.size() << " point(s) of a refused experiment kept";
      EXPECT_TRUE(cal.GetGasDescription3().GetMnemonic().IsEmpty()) << "a refused experiment's vapour taken";
      EXPECT_FALSE(quiet.HeldBack().empty());
    }
    {
      CExperiment e;
      Build(e, k.experimentType, 25.0);
      CNexilCalibrationData cal;
      std::vector<CNexilNewPeakInfo> points;
      CLogQuietScope quiet;
      ASSERT_TRUE(CreateCalibrationCalculator(k.calibrationType, false, {})
                      ->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: V"), MakeExperimentFunctions(nullptr)));
      ASSERT_EQ(points.size(), 2u);
      EXPECT_DOUBLE_EQ(points[1].vaporTemperature, 25.0);
      EXPECT_EQ(cal.GetGasDescription3().GetMnemonic(), CStr(u"Vap"));
    }
  }
}

// A vapour without a saturation pressure at the recorded temperature, or
// without an adsorptive file at all, refuses the experiment with one
// message that names the vapour; the reason the lookup found is logged.
// The inverted-signal pulse calculator reads its vapour temperature from
// channel 105, given here the same trace as channel 108.
TEST_F(VaporCalibrationTest, AMissingVaporPressureIsSaidOnce) {
  struct SCase {
    const char* what;
    uint16_t calibrationType, experimentType;
    bool inverted;
    const char16_t* vapor;
  };
  const SCase cases[] = {{"vapour pulse, no pressure at 150 °C", 1, 7, false, u"Vap"},
                         {"vapour pulse, no file", 1, 7, false, u"NoSuchVapour"},
                         {"inverted vapour pulse, no pressure at 150 °C", 1, 7, true, u"Vap"},
                         {"inverted vapour pulse, no file", 1, 7, true, u"NoSuchVapour"},
                         {"vapour flow, no pressure at 150 °C", 3, 11, false, u"Vap"},
                         {"vapour flow, no file", 3, 11, false, u"NoSuchVapour"}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.what);
    CExperiment e;
    Build(e, k.experimentType, 150.0);
    if (k.inverted) {
      const SRecordedData::SChannel copy = e.Recorded().Channel(108);
      e.Recorded().Channel(105) = copy;
    }
    GasDescription vapor;
    vapor.SetMnemonic(CStr(k.vapor));
    e.GetGas3() = vapor;
    CNexilCalibrationData cal;
    std::vector<CNexilNewPeakInfo> points;
    ResetLogFrontEndForTests();
    EXPECT_FALSE(CreateCalibrationCalculator(k.calibrationType, k.inverted, {})
                     ->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: V"), MakeExperimentFunctions(nullptr)));
    EXPECT_TRUE(points.empty()) << points.size() << " point(s) of a refused experiment kept";
    EXPECT_TRUE(cal.GetGasDescription3().GetMnemonic().IsEmpty()) << "a refused experiment's vapour taken";
    std::vector<std::string> shown;
    size_t logged = 0;
    for (const SLogEntry& entry : LogStartupQueue()) {
      if (entry.kind == 3) shown.push_back(entry.text.ToUtf8());
      if (entry.kind == 1) ++logged;
    }
    ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string("nothing shown") : shown.back());
    EXPECT_NE(shown[0].find(CStr(k.vapor).ToUtf8()), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("not added"), std::string::npos) << shown[0];
    EXPECT_GE(logged, 1u) << "the lookup's reason is not in the log";
  }
}

// A run that names no gas (as another program's file leaves it) and whose
// concentration nobody entered is not calibrated as if its gas were pure:
// it is refused, saying where the concentration goes; entered, it counts.
TEST(CalibrationCalculators, UserInjectionsOfAnUnnamedGasWaitForItsConcentration) {
  const auto add = [](double percent, bool entered, std::vector<CNexilNewPeakInfo>& points) {
    CExperiment e;
    WithPeaks(e, 5, {1.0});
    e.SetActiveGasConcentration(percent, entered);
    e.SetLoopVolumes({0.25});
    CNexilCalibrationData cal;
    return CreateCalibrationCalculator(2, false, {})->AddExperiment(points, e, cal, CStr(u"s"), CStr(u"1: E"),
                                                                    MakeExperimentFunctions(nullptr));
  };
  std::vector<CNexilNewPeakInfo> unknown, blend, pure;
  {
    CLogQuietScope quiet;
    EXPECT_FALSE(add(10, false, unknown));
    ASSERT_EQ(quiet.HeldBack().size(), 1u);
    EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("no known active-gas concentration"), std::string::npos);
    EXPECT_TRUE(unknown.empty());
  }
  ASSERT_TRUE(add(10, true, blend));
  ASSERT_TRUE(add(100, true, pure));
  ASSERT_EQ(blend.size(), 1u);
  ASSERT_EQ(pure.size(), 1u);
  EXPECT_DOUBLE_EQ(blend[0].y, pure[0].y * 0.1);
}

}  // namespace
