// The peak finders over experiments built through the experiment's own
// recorded data, their areas checked against tests/peak_area_oracle.py.
#include "chemi/dynamic/PeakFinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "chemi/dynamic/Experiment.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

// An experiment of the given type recording y(t) every dtMs milliseconds,
// with a temperature rising 10 degrees per minute from 30.
CExperiment& Record(CExperiment& e, uint16_t type, size_t n, uint32_t dtMs, const std::function<double(double)>& y) {
  e.SetExperimentType(type);
  auto& s = e.Recorded().Channel(100);
  auto& t = e.Recorded().Channel(101);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t ms = static_cast<uint32_t>(i) * dtMs;
    s.times.push_back(ms);
    s.values.push_back(y(ms / 60000.0));
    t.times.push_back(ms);
    t.values.push_back(30 + 10 * ms / 60000.0);
  }
  return e;
}

double Gauss(double t, double h, double c, double s) { return h * std::exp(-0.5 * (t - c) * (t - c) / (s * s)); }
double Lorentz(double t, double h, double c, double g) { return h / (1 + (t - c) * (t - c) / (g * g)); }

void UseOptions(CExperiment& e, std::vector<int> flags, std::vector<std::pair<int, int32_t>> values = {}) {
  auto o = std::make_shared<CSubsetOptions>();
  for (int f : flags) o->Flags()[f] = 1;
  for (auto [id, v] : values) o->Values()[id] = v;
  static int k = 0;
  const CStr name = CStr::FromUtf8("peak test options " + std::to_string(++k));
  RegisterSubsetOptions(name, o);
  e.UseRegisteredOptions(name);
}

bool HaveScipy() { return std::system("/usr/bin/python3 -c 'import numpy, scipy' >/dev/null 2>&1") == 0; }

// The oracle's answers for the samples of channel 100 and the asks.
std::vector<double> Oracle(const CExperiment& e, const std::string& asks) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    const auto& c = e.Recorded().Channel(100);
    for (size_t i = 0; i < c.values.size(); ++i) f << "S " << c.times[i] / 60000.0 << ' ' << c.values[i] << '\n';
    f << asks;
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/peak_area_oracle.py");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + in + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<double> v;
  std::ifstream r(out);
  double x;
  while (r >> x) v.push_back(x);
  return v;
}

std::string Window(const NFlowChem::CPeak& p) {
  std::ostringstream s;
  s.precision(17);
  s << "W " << p.startMs / 60000.0 << ' ' << p.stopMs / 60000.0 << '\n';
  return s.str();
}

TEST(PeakSearch, TwoGaussiansAreFoundAndIntegratedAsTheOracleDoes) {
  if (!HaveScipy()) GTEST_SKIP() << "python3 with numpy and scipy is needed for the oracle";
  CExperiment e;
  Record(e, 0, 3000, 200, [](double t) { return 0.05 + Gauss(t, 1.0, 3.0, 0.15) + Gauss(t, 0.6, 6.0, 0.2); });
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  const CPeakTable& t = e.GetPeakTable();
  ASSERT_EQ(t.GetCount(), 2u);
  EXPECT_NEAR(t.GetPeak(0).GetCenterTime().GetValue(), 3.0, 0.004);
  EXPECT_NEAR(t.GetPeak(1).GetCenterTime().GetValue(), 6.0, 0.004);
  const std::vector<double> want = Oracle(e, Window(t.GetPeak(0)) + Window(t.GetPeak(1)) + "G 1 0.15\nG 0.6 0.2\n");
  ASSERT_EQ(want.size(), 4u);
  for (int k = 0; k < 2; ++k) {
    const double area = t.GetPeak(k).area.GetValue();
    EXPECT_NEAR(area, want[k], 2e-4 * want[k]) << k;
    // The limits reach the baseline: the analytic area within a few 1e-4.
    EXPECT_NEAR(area, want[2 + k], 5e-3 * want[2 + k]) << k;
    EXPECT_DOUBLE_EQ(t.GetPeak(k).quantity.GetValue(), area);
    EXPECT_EQ(t.GetPeak(k).flag1, 0);
  }
  // A second search leaves the table as it is.
  FindExperimentPeaks(e, false);
  EXPECT_EQ(e.GetPeakTable().GetCount(), 2u);
}

TEST(PeakSearch, ANegativeSignalKeepsItsSignOnlyUnderTheSignOptions) {
  for (bool signedAreas : {false, true}) {
    CExperiment e;
    Record(e, 0, 2000, 300, [](double t) { return 2.0 - Gauss(t, 0.8, 5.0, 0.2); });
    if (signedAreas) UseOptions(e, {6145});
    ASSERT_TRUE(FindExperimentPeaks(e, false));
    ASSERT_EQ(e.GetPeakTable().GetCount(), 1u);
    const NFlowChem::CPeak& p = e.GetPeakTable().GetPeak(0);
    // Baselines and heights come from the signal as recorded.
    EXPECT_NEAR(p.startBaseline.GetValue(), 2.0, 1e-3);
    EXPECT_NEAR(p.peakHeight.GetValue(), 1.2, 1e-3);
    EXPECT_LT(p.maxHeight.GetValue(), 0);
    const double analytic = 0.8 * 0.2 * std::sqrt(2 * M_PI);
    EXPECT_NEAR(p.area.GetValue(), signedAreas ? -analytic : analytic, 5e-3 * analytic) << signedAreas;
    EXPECT_GT(p.quantity.GetValue(), 0);
  }
}

// A window integrated over a straight baseline holds a peak only where the
// signal leaves the baseline on the side its peaks point to: a line drawn
// above an upward signal, or below a downward one, gives a "peak" of the
// wrong sign, and a window on the flat baseline none at all.
TEST(PeakWindows, AWindowHoldsAPeakOnlyOnTheSideTheSignalsPeaksPointTo) {
  struct SCase {
    const char* what;
    double direction;  // +1 an upward peak at 5 min, -1 a dip
    double from, to, b0, b1;
    bool holds;
  } cases[] = {
      {"over the peak", 1, 4, 6, 0.05, 0.05, true},
      {"a line above the signal after the peak", 1, 7, 9, 0.3, 0.3, false},
      {"on the flat baseline", 1, 7, 9, 0.05, 0.05, false},
      {"over the dip", -1, 4, 6, 2.0, 2.0, true},
      {"a line below the signal after the dip", -1, 7, 9, 1.8, 1.8, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> y, t, temps;
    for (int i = 0; i <= 600; ++i) {
      t.push_back(i / 60.0);
      temps.push_back(30 + t.back());
      y.push_back(c.direction > 0 ? 0.05 + Gauss(t.back(), 1.0, 5.0, 0.2) : 2.0 - Gauss(t.back(), 0.8, 5.0, 0.2));
    }
    ASSERT_EQ(PeakPolarity(y.data(), y.size()), c.direction > 0 ? 1 : -1);
    SPeakRecord r;
    CPeakGenerator().IntegratePeak(static_cast<int>(y.size()), y.data(), temps.data(), t.data(), c.from, c.to, c.b0,
                                   c.b1, r);
    EXPECT_EQ(HoldsPeak(r, PeakPolarity(y.data(), y.size())), c.holds) << r.height;
  }
}

TEST(NestedPeaks, OnlyStrictlyNestedPeaksGiveUpTheirAreaOnceToTheirParent) {
  auto rec = [](double a, double b, double area) {
    SPeakRecord r;
    r.startTime = a;
    r.endTime = b;
    r.area = r.absoluteArea = area;
    return r;
  };
  // A holds B holds C; D has the same limits as B.
  std::vector<SPeakRecord> list{rec(0, 10, 100), rec(2, 6, 30), rec(3, 4, 5), rec(2, 6, 30)};
  std::vector<SPeakRecord> reversed(list.rbegin(), list.rend());
  SubtractNestedPeaks(list);
  SubtractNestedPeaks(reversed);
  // B and D are not each other's children: both are children of A.
  EXPECT_DOUBLE_EQ(list[0].area, 40);
  EXPECT_DOUBLE_EQ(list[2].area, 5);
  EXPECT_DOUBLE_EQ(list[1].area + list[3].area, 55);  // C is subtracted from one of the two, once
  EXPECT_DOUBLE_EQ(list[0].absoluteArea, 40);
  EXPECT_DOUBLE_EQ(reversed[3].area, 40);
  EXPECT_DOUBLE_EQ(reversed[1].area, 5);
}

TEST(PeakEvents, InjectionsAndStartCodesCutTheWindows) {
  if (!HaveScipy()) GTEST_SKIP() << "python3 with numpy and scipy is needed for the oracle";
  CExperiment e;
  // Lorentzian responses after the injections at 1 and 3 minutes; a start
  // code at 6 opens the last window, which is never ended.
  Record(e, 3, 6000, 100, [](double t) {
    return 0.1 + Lorentz(t, 1.0, 2.0, 0.01) + Lorentz(t, 0.5, 4.5, 0.01) + Lorentz(t, 0.3, 8.0, 0.01);
  });
  UseOptions(e, {}, {{6159, 6000}});  // injections count from 0.1 minutes after their code
  auto& r = e.Recorded();
  r.statusCodes = {14, 2, 1, 13};
  r.statusTimes = {30000, 60000, 180000, 360000};
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  const CPeakTable& t = e.GetPeakTable();
  ASSERT_EQ(t.GetCount(), 3u);
  const uint32_t starts[] = {66000, 186000, 360000}, stops[] = {180000, 360000, 599900};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(t.GetPeak(k).startMs, starts[k]) << k;
    EXPECT_EQ(t.GetPeak(k).stopMs, stops[k]) << k;
  }
  const std::vector<double> want =
      Oracle(e, Window(t.GetPeak(0)) + Window(t.GetPeak(1)) + Window(t.GetPeak(2)) + "L 1 0.01\n");
  ASSERT_EQ(want.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(t.GetPeak(k).area.GetValue(), want[k], 1e-4 * std::fabs(want[k])) << k;
  // The window of the first response is wide against its width: the
  // analytic area within a few 1e-4 (the tails beyond the window and the
  // straight baseline through its ends take the rest).
  EXPECT_NEAR(t.GetPeak(0).area.GetValue(), want[3], 1.5e-2 * want[3]);
}

// The baseline noise behind the judgement of a window: the scatter of a
// noisy baseline (uniform within +-a, whose scatter is a / sqrt 3) with a
// pulse on it, of a quantised one (0 or 1e-3, one reading in five high:
// 1e-3 x sqrt(0.2 x 0.8)), none for a flat signal with a single step. With
// pulses over a third of the points the noise is still the baseline's own:
// none on equal readings, the quantised scatter on quantised ones, so a
// pulse of 2 % of the largest clears the threshold.
TEST(PeakEvents, BaselineNoiseOfNoisyQuantisedAndSteppedSignals) {
  std::vector<double> noisy, quantised, stepped, flatPulses, quantisedPulses;
  std::mt19937 draw(7);  // its sequence is fixed by the standard
  for (uint32_t i = 0; i < 4000; ++i) {
    const uint32_t h = static_cast<uint32_t>(draw());
    const double d = (i - 2000.0) / 30.0;
    noisy.push_back(0.05 + 0.2 * std::exp(-0.5 * d * d) + 1e-4 * ((h % 2001) / 1000.0 - 1.0));
    const double high = (h % 5) == 0 ? 1 : 0;
    quantised.push_back(1e-3 * high);
    stepped.push_back(i < 1000 ? 0.0 : 1.0);
    // Eight pulses 500 points apart, 30 points wide, the first 2 % high.
    double pulses = 0;
    for (int k = 0; k < 8; ++k) {
      const double x = (static_cast<double>(i) - 250.0 - 500.0 * k) / 30.0;
      pulses += (k == 0 ? 0.02 : 1.0) * std::exp(-0.5 * x * x);
    }
    flatPulses.push_back(std::round(1e4 * (0.05 + pulses)) / 1e4);
    quantisedPulses.push_back(std::round(1e3 * (0.05 + pulses)) / 1e3 + 1e-3 * high);
  }
  // Within a quarter: the estimate assumes a normal scatter.
  EXPECT_NEAR(BaselineNoise(noisy.data(), noisy.size()), 1e-4 / std::sqrt(3.0), 0.25e-4 / std::sqrt(3.0));
  EXPECT_NEAR(BaselineNoise(quantised.data(), quantised.size()), 0.4e-3, 0.1e-3);
  EXPECT_DOUBLE_EQ(BaselineNoise(stepped.data(), stepped.size()), 0.0);
  EXPECT_DOUBLE_EQ(BaselineNoise(flatPulses.data(), flatPulses.size()), 0.0);
  EXPECT_NEAR(BaselineNoise(quantisedPulses.data(), quantisedPulses.size()), 0.4e-3, 0.1e-3);
  // The pulse's 0.2 clears the threshold by far; the scatter does not.
  const double threshold = PeakHeightThreshold(noisy.data(), noisy.size(), 0.25);
  EXPECT_GT(threshold, 2e-4);
  EXPECT_LT(threshold, 0.01);
  for (const auto* pulses : {&flatPulses, &quantisedPulses}) {
    const double t = PeakHeightThreshold(pulses->data(), pulses->size(), 0.25);
    EXPECT_LT(t, 0.02 - 2e-3);
    EXPECT_GT(t, 2e-3);  // above the quantised scatter's largest rise
  }
}

TEST(PeakEvents, AnEndCodeWithoutAWindowChangesNothing) {
  CExperiment e;
  Record(e, 8, 600, 1000, [](double t) { return t < 4 ? 0.0 : 1.0; });  // a breakthrough step
  auto& r = e.Recorded();
  r.statusCodes = {14, 3, 14, 14};
  r.statusTimes = {60000, 120000, 480000, 540000};
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  ASSERT_EQ(e.GetPeakTable().GetCount(), 1u);
  const NFlowChem::CPeak& p = e.GetPeakTable().GetPeak(0);
  EXPECT_EQ(p.startMs, 120000u);
  EXPECT_EQ(p.stopMs, 480000u);
  EXPECT_DOUBLE_EQ(p.startBaseline.GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(p.endBaseline.GetValue(), 1.0);
}

TEST(CalibrationPlateaus, LevelsLeaveOutTheSampleAtTheCodeFive) {
  CExperiment e;
  Record(e, 6, 100, 6000, [](double t) { return t < 5 ? 1.0 + t : 7.0; });  // a sample every 0.1 minute
  auto& r = e.Recorded();
  // A plateau from 1 to 2 minutes, then a code 5 that is not after its start.
  r.statusCodes = {4, 5, 4, 5};
  r.statusTimes = {60000, 120000, 300000, 300000};
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  const CPeakTable& t = e.GetPeakTable();
  ASSERT_EQ(t.GetCount(), 2u);
  EXPECT_EQ(t.GetPeak(0).startMs, 60000u);
  EXPECT_EQ(t.GetPeak(0).stopMs, 120000u);
  EXPECT_EQ(t.GetPeak(0).centerMs, 90000u);
  // The mean of 2.0 .. 2.9: the sample at 2 minutes (3.0) is left out.
  EXPECT_NEAR(t.GetPeak(0).maxHeight.GetValue(), 2.45, 1e-12);
  EXPECT_DOUBLE_EQ(t.GetPeak(0).startBaseline.GetValue(), t.GetPeak(0).peakHeight.GetValue());
  EXPECT_EQ(t.GetPeak(1).startMs, 0u);
  EXPECT_EQ(t.GetPeak(1).stopMs, 0u);
  EXPECT_DOUBLE_EQ(t.GetPeak(1).maxHeight.GetValue(), 1.0);  // the first sample
}

TEST(FindExperimentPeaks, TypesWithoutPeaksAnswerByType) {
  struct Case {
    uint16_t type;
    bool ok;
  } cases[] = {{10, true}, {15, true}, {9, false}, {12, false}, {13, false}, {14, false}, {16, false}};
  for (const Case& c : cases) {
    CExperiment e;
    Record(e, c.type, 500, 1000, [](double t) { return Gauss(t, 1, 4, 0.3); });
    EXPECT_EQ(FindExperimentPeaks(e, true), c.ok) << c.type;
    EXPECT_EQ(e.GetPeakTable().GetCount(), 0u) << c.type;
  }
}

// Each method (search, windows, plateaus) leaves an experiment that already
// has peaks as it is, and finds nothing in a recording too short for it.
TEST(FindExperimentPeaks, ExistingPeaksStayAndShortRecordingsGiveNothing) {
  struct Case {
    uint16_t type;
    std::vector<uint32_t> codes, times;
    size_t shortPoints;  // the longest recording that still gives no peak
  } cases[] = {{0, {}, {}, 2}, {3, {1}, {0}, 0}, {6, {4, 5}, {0, 60000}, 0}};
  for (const Case& c : cases) {
    CExperiment e;
    Record(e, c.type, 600, 1000, [](double t) { return Gauss(t, 1, 3, 0.2) + (t > 1 ? 0.5 : 0.0); });
    e.Recorded().statusCodes = c.codes;
    e.Recorded().statusTimes = c.times;
    NFlowChem::CPeak mine;
    mine.startMs = 1234;
    mine.stopMs = 5678;
    e.GetPeakTable().AppendPeak(mine);
    ASSERT_TRUE(FindExperimentPeaks(e, true)) << c.type;
    ASSERT_EQ(e.GetPeakTable().GetCount(), 1u) << c.type;
    EXPECT_EQ(e.GetPeakTable().GetPeak(0).stopMs, 5678u) << c.type;

    CExperiment tiny;
    Record(tiny, c.type, c.shortPoints, 1000, [](double) { return 1.0; });
    tiny.Recorded().statusCodes = c.codes;
    tiny.Recorded().statusTimes = c.times;
    EXPECT_TRUE(FindExperimentPeaks(tiny, true)) << c.type;
    EXPECT_EQ(tiny.GetPeakTable().GetCount(), 0u) << c.type;
  }
}

TEST(FindExperimentPeaks, TheSignOptionsLetTypeThreeSearchWhenAllowed) {
  for (bool allow : {false, true}) {
    CExperiment e;
    Record(e, 3, 1200, 500, [](double t) { return Gauss(t, 1, 3, 0.2) + Gauss(t, 1, 7, 0.2); });
    UseOptions(e, {6147});
    e.Recorded().statusCodes = {1};
    e.Recorded().statusTimes = {60000};
    ASSERT_TRUE(FindExperimentPeaks(e, allow));
    // The search finds both peaks, the one window holds both.
    EXPECT_EQ(e.GetPeakTable().GetCount(), allow ? 2u : 1u) << allow;
  }
  // Option 6148 sends a search type with injections to the windows.
  CExperiment e;
  Record(e, 0, 1200, 500, [](double t) { return Gauss(t, 1, 3, 0.2) + Gauss(t, 1, 7, 0.2); });
  UseOptions(e, {6148});
  e.Recorded().statusCodes = {2};
  e.Recorded().statusTimes = {60000};
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  EXPECT_EQ(e.GetPeakTable().GetCount(), 1u);
}

TEST(LookUpNearest, NearestSampleTheEarlierOnATie) {
  const std::vector<double> t{0, 1, 2, 3}, v{10, 11, 12, 13};
  struct Case {
    double x, want;
  } cases[] = {{-5, 10}, {0.4, 10}, {0.5, 10}, {0.6, 11}, {2.5, 12}, {9, 13}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LookUpNearest(c.x, v, t), c.want) << c.x;
  EXPECT_DOUBLE_EQ(LookUpNearest(1, {1, 2}, {0, 1, 2}), 0.0);
  EXPECT_DOUBLE_EQ(LookUpNearest(1, {1}, {0}), 0.0);
  EXPECT_DOUBLE_EQ(BreakthroughUptakeStep(1, 1, 1, 5, 1), 0.0);
  EXPECT_DOUBLE_EQ(BreakthroughUptakeStep(0, 2, 1, 10, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(BreakthroughAreaStep(1, 3, 0.5), 1.0);
}

TEST(PeakTableWithTheExperiment, FoundPeaksSurviveASaveAndReopenByteForByte) {
  CExperiment e;
  Record(e, 0, 3000, 200, [](double t) { return Gauss(t, 1.0, 3.0, 0.15) + Gauss(t, 0.6, 6.0, 0.2); });
  ASSERT_TRUE(FindExperimentPeaks(e, false));
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(e.Save(os));
  CExperiment back;
  std::istringstream is(os.str(), std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  std::ostringstream a(std::ios::binary), b(std::ios::binary);
  ASSERT_TRUE(e.GetPeakTable().Save(a));
  ASSERT_TRUE(back.GetPeakTable().Save(b));
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(back.GetPeakTable().GetCount(), 2u);
}

}  // namespace
