#include "chemi/dynamic/peakedit/BreakthroughIntervals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using NBreakthrough::SCurveSeries;

// A curve sampled every dt minutes over [0, end]: signal and flow given by
// functions of time, the temperature rising 1 degree a minute.
template <class Signal, class Flow>
SCurveSeries Sampled(double end, double dt, Signal signal, Flow flow) {
  SCurveSeries s;
  const int n = static_cast<int>(std::lround(end / dt));
  for (int i = 0; i <= n; ++i) {
    const double t = i * dt;
    s.times.push_back(t);
    s.signal.push_back(signal(t));
    s.temperatures.push_back(30.0 + t);
    s.flows.push_back(flow(t));
  }
  return s;
}

std::string Numbers(const std::vector<double>& v) {
  std::ostringstream os;
  os.precision(17);
  for (double x : v) os << x << ' ';
  return os.str();
}

// The python3 oracle: for each question line "kind F tau-or-tb c0 c1 |
// times | signal", the uptake summed over the samples as the definition
// reads, and the closed form (F tau / 2 for a ramp, F t_b for a step).
std::vector<double> AskOracle(const std::string& questions) {
  const plat::testing::TempDir dir;
  const std::string script = dir.File("breakthrough_oracle.py"), in = dir.File("breakthrough_oracle.in");
  plat::WriteFileAtomic(script,
                        "import sys\n"
                        "for line in sys.stdin:\n"
                        "    head, ts, ys = line.split('|')\n"
                        "    kind, F, p, c0, c1 = head.split()\n"
                        "    F, p = float(F), float(p)\n"
                        "    t = [float(x) for x in ts.split()]\n"
                        "    y = [float(x) for x in ys.split()]\n"
                        "    a, b = y[0], y[-1]\n"
                        "    q = sum((1 - (y[i] - a) / (b - a)) * F * (t[i] - t[i - 1]) for i in range(1, len(t)))\n"
                        "    print(repr(q))\n"
                        "    print(repr(F * p / 2 if kind == 'ramp' else F * p))\n");
  plat::WriteFileAtomic(in, questions);
  std::vector<double> answers;
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

// The uptake of a linear ramp is half the gas that flowed during the ramp;
// that of an ideal step all the gas that flowed before the step.
TEST(BreakthroughIntervals, UptakeOfARampAndOfAStepAgreesWithTheOracle) {
  const double F = 20.0, tau = 2.0, tb = 1.5, dt = 0.001;
  const SCurveSeries ramp = Sampled(tau, dt, [&](double t) { return 0.2 + 1.8 * t / tau; }, [&](double) { return F; });
  const SCurveSeries step = Sampled(3.0, dt, [&](double t) { return t <= tb + dt / 2 ? 0.1 : 2.1; }, [&](double) { return F; });
  const std::string questions = "ramp 20 2 0.2 2 |" + Numbers(ramp.times) + "|" + Numbers(ramp.signal) + "\n" +
                                "step 20 1.5 0.1 2.1 |" + Numbers(step.times) + "|" + Numbers(step.signal) + "\n";
  const std::vector<double> a = AskOracle(questions);
  ASSERT_EQ(a.size(), 4u) << "python3 oracle did not answer";
  struct SCase {
    const char* name;
    const SCurveSeries& curve;
    double end;
    double summed, closed;
  } const cases[] = {{"ramp", ramp, tau, a[0], a[1]}, {"step", step, 3.0, a[2], a[3]}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SPeakRecord r;
    r.startTime = 0.0;
    r.endTime = c.end;
    ASSERT_TRUE(NBreakthrough::ComputeInterval(c.curve, r));
    EXPECT_NEAR(r.absoluteArea, c.summed, 1e-9 * c.summed);
    // The sum over samples is the closed form to within one sample's flow.
    EXPECT_NEAR(r.absoluteArea, c.closed, F * dt);
    EXPECT_DOUBLE_EQ(r.maxTime, c.end);
    EXPECT_DOUBLE_EQ(r.baselineStart, c.curve.signal.front());
    EXPECT_DOUBLE_EQ(r.baselineEnd, c.curve.signal.back());
    EXPECT_DOUBLE_EQ(r.height, c.curve.signal.back() - c.curve.signal.front());
    EXPECT_DOUBLE_EQ(r.startTemperature, 30.0);
    EXPECT_NEAR(r.endTemperature, 30.0 + c.end, 1e-12);
  }
  EXPECT_NEAR(a[1], 20.0, 1e-12);
  EXPECT_NEAR(a[3], 30.0, 1e-12);
}

// The flow an interval takes, and what an interval without samples or a
// flat curve gives.
TEST(BreakthroughIntervals, FlowOfFallingCurvesFlatCurvesAndEmptyWindows) {
  // The flow rises with time; the curve falls after 1 min.
  const SCurveSeries falling =
      Sampled(2.0, 0.1, [](double t) { return t < 1.0 ? 2.0 : 2.0 - (t - 1.0); }, [](double t) { return 10.0 + t; });
  SPeakRecord r;
  r.startTime = 0.95;  // the first sample inside is 1.0 (index 10)
  r.endTime = 2.0;
  ASSERT_TRUE(NBreakthrough::ComputeInterval(falling, r));
  // The whole window takes the flow of the sample before it (0.9 min).
  double expected = 0.0;
  const double y0 = falling.signal[10], y1 = falling.signal.back();
  for (size_t i = 11; i < falling.times.size(); ++i)
    expected += (1.0 - (falling.signal[i] - y0) / (y1 - y0)) * falling.flows[9] * (falling.times[i] - falling.times[i - 1]);
  EXPECT_NEAR(r.absoluteArea, expected, 1e-12);
  EXPECT_NE(expected, 0.0);

  const SCurveSeries flat = Sampled(1.0, 0.1, [](double) { return 0.5; }, [](double) { return 10.0; });
  SPeakRecord f;
  f.endTime = 1.0;
  ASSERT_TRUE(NBreakthrough::ComputeInterval(flat, f));
  EXPECT_EQ(f.absoluteArea, 0.0) << "last value equal to the first";
  EXPECT_EQ(f.area, 0.0);

  SPeakRecord none;
  none.startTime = 5.0;
  none.endTime = 6.0;
  none.area = 7.0;
  EXPECT_FALSE(NBreakthrough::ComputeInterval(flat, none)) << "no sample in the window";
  EXPECT_EQ(none.area, 7.0);
  SCurveSeries ragged = flat;
  ragged.flows.pop_back();
  EXPECT_FALSE(NBreakthrough::ComputeInterval(ragged, none));
}

NBreakthrough::SAutomaticInput Component(double breakthrough) {
  NBreakthrough::SAutomaticInput in;
  in.curve = Sampled(4.0, 0.01, [=](double t) { return 0.1 + 1.0 / (1.0 + std::exp(-(t - breakthrough) / 0.05)); },
                     [](double) { return 15.0; });
  in.windows = {{0.1, 4.0}};
  in.valueAt = [=](double t) { return 0.1 + 1.0 / (1.0 + std::exp(-(t - breakthrough) / 0.05)); };
  in.temperatureAt = [](double t) { return 30.0 + t; };
  return in;
}

// Two components break through at different times: the common interval
// ends at the later point for both, each with its own level and uptake. A
// slot without a curve is left out; the slots after it still get their
// intervals.
TEST(BreakthroughIntervals, AutomaticIntervalsEndAtTheLaterBreakthroughAndSkipEmptySlots) {
  const NBreakthrough::SAutomaticInput early = Component(1.0), late = Component(2.5);
  const auto found = NBreakthrough::AutomaticIntervals({&early, nullptr, &late});
  ASSERT_EQ(found.size(), 3u);
  ASSERT_EQ(found[0].size(), 1u);
  EXPECT_TRUE(found[1].empty());
  ASSERT_EQ(found[2].size(), 1u);
  // The 95 % level of the later curve is crossed at 2.5 + 0.05 ln 19.
  const double point = NBreakthrough::BreakthroughPoint(late.curve.times, late.curve.signal, 0.1, 4.0);
  EXPECT_NEAR(point, 2.5 + 0.05 * std::log(19.0), 0.011);
  for (size_t s : {size_t{0}, size_t{2}}) {
    const SPeakRecord& r = found[s][0];
    EXPECT_DOUBLE_EQ(r.startTime, 0.1);
    EXPECT_DOUBLE_EQ(r.endTime, point) << s;
    EXPECT_DOUBLE_EQ(r.maxTime, point);
    EXPECT_NEAR(r.endTemperature, 30.0 + point, 1e-12);
    EXPECT_DOUBLE_EQ(r.height, r.baselineEnd - r.baselineStart);
  }
  // Each curve's uptake over the common window: about F times its own
  // breakthrough time after the window opened.
  EXPECT_NEAR(found[0][0].absoluteArea, 15.0 * (1.0 - 0.1), 0.3);
  EXPECT_NEAR(found[2][0].absoluteArea, 15.0 * (2.5 - 0.1), 0.3);
  // The earlier curve has long reached its plateau at the common end.
  EXPECT_NEAR(found[0][0].baselineEnd, 1.1, 1e-6);

  // A curve that never reaches 95 % of its rise inside the window keeps
  // the window's end.
  NBreakthrough::SAutomaticInput flat = Component(1.0);
  flat.curve.signal.assign(flat.curve.times.size(), 0.3);
  EXPECT_DOUBLE_EQ(NBreakthrough::BreakthroughPoint(flat.curve.times, flat.curve.signal, 0.1, 3.0), 3.0);
  const auto alone = NBreakthrough::AutomaticIntervals({&flat});
  ASSERT_EQ(alone[0].size(), 1u);
  EXPECT_DOUBLE_EQ(alone[0][0].endTime, 4.0);
}

TEST(BreakthroughIntervals, ShownCurvesZeroAndNormalise) {
  struct SCase {
    const char* name;
    std::vector<double> y;
    bool zero, normalize;
    bool withLevel;
    double level;
    std::vector<double> shown;
  } const cases[] = {
      {"as recorded", {1, 2, 3}, false, false, false, 0, {1, 2, 3}},
      {"zero", {1, 2, 3}, true, false, false, 0, {0, 1, 2}},
      {"normalised to the largest", {1, 2, 4}, false, true, false, 0, {0.25, 0.5, 1}},
      {"zero and normalised", {1, 2, 3}, true, true, false, 0, {0, 0.5, 1}},
      {"to the first interval's level", {1, 2, 5}, true, true, true, 3, {0, 0.5, 2}},
      {"flat: only shifted", {2, 2, 2}, true, true, false, 0, {0, 0, 0}},
      // Ion currents of a mass spectrometer are judged by their own size.
      {"ion current normalised", {2e-10, 5e-10, 1e-9}, false, true, false, 0, {0.2, 0.5, 1}},
      {"ion current zero and normalised", {2e-10, 6e-10, 1.2e-9}, true, true, false, 0, {0, 0.4, 1}},
      {"ion current flat in its last digits", {1e-9, 1e-9 * (1 + 1e-9), 1e-9}, true, true, false, 0,
       {0, 1e-9 * (1 + 1e-9) - 1e-9, 0}},
      {"empty", {}, true, true, false, 0, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> shown =
        CBreakthroughEditor::ShownCurve(c.y, c.zero, c.normalize, c.withLevel ? &c.level : nullptr);
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.shown[i], 1e-12 * std::fabs(c.shown[i])) << i;
  }
}

}  // namespace
