#include "models/PeakGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct SSignal {
  std::vector<double> t, y, temp;
  explicit SSignal(int n = 3000, double minutes = 30) {
    for (int i = 0; i < n; ++i) {
      t.push_back(minutes * i / (n - 1));
      y.push_back(5.0);
      temp.push_back(300 + 10 * t.back());
    }
  }
  void AddGaussian(double height, double centre, double sigma) {
    for (size_t i = 0; i < t.size(); ++i)
      y[i] += height * std::exp(-0.5 * std::pow((t[i] - centre) / sigma, 2));
  }
  std::vector<SPeakRecord> Find(const SPeakSettings* s = nullptr) const {
    std::vector<SPeakRecord> peaks(1000);
    int16_t count = -1;
    CPeakGenerator().FindPeaks(s, static_cast<int>(t.size()), y.data(), temp.data(), t.data(),
                               count, peaks.data(), 1000);
    peaks.resize(count < 0 ? 0 : count);
    return peaks;
  }
};

TEST(PeakGenerator, ConstantSignalHasNoPeaks) {
  SSignal s;
  EXPECT_TRUE(s.Find().empty());
  std::vector<SPeakRecord> peaks(1);
  int16_t count = 7;
  CPeakGenerator().FindPeaks(nullptr, 0, nullptr, nullptr, nullptr, count, peaks.data(), 1);
  EXPECT_EQ(count, 7);
}

TEST(PeakGenerator, OneGaussianIsFoundAndIntegrated) {
  SSignal s;
  s.AddGaussian(100, 10, 0.5);
  const auto peaks = s.Find();
  ASSERT_EQ(peaks.size(), 1u);
  const SPeakRecord& p = peaks[0];
  EXPECT_NEAR(p.maxTime, 10, 0.02);
  EXPECT_LT(p.startTime, 10 - 2);
  EXPECT_GT(p.endTime, 10 + 2);
  EXPECT_NEAR(p.area, 100 * 0.5 * std::sqrt(2 * std::numbers::pi), 0.01 * 125);
  EXPECT_NEAR(p.height, 100, 1);
  EXPECT_NEAR(p.baselineStart, 5, 0.5);
  EXPECT_NEAR(p.rampRate, 10, 1e-9);
  EXPECT_NEAR(p.maxTemperature, 400, 0.2);
}

TEST(PeakGenerator, SeparatedPeaksAreResolvedApart) {
  SSignal s;
  s.AddGaussian(80, 8, 0.4);
  s.AddGaussian(40, 20, 0.6);
  const auto peaks = s.Find();
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0].maxTime, 8, 0.02);
  EXPECT_NEAR(peaks[1].maxTime, 20, 0.02);
  EXPECT_NEAR(peaks[0].area, 80 * 0.4 * std::sqrt(2 * std::numbers::pi), 0.02 * 80);
  EXPECT_NEAR(peaks[1].area, 40 * 0.6 * std::sqrt(2 * std::numbers::pi), 0.02 * 60);
  EXPECT_LE(peaks[0].endTime, peaks[1].startTime);
}

TEST(PeakGenerator, IntegratePeakAgainstAStraightBaseline) {
  SSignal s(301, 30);
  s.AddGaussian(50, 15, 1);
  SPeakRecord rec;
  rec.area = 123;
  CPeakGenerator gen;
  EXPECT_EQ(gen.IntegratePeak(301, s.y.data(), s.temp.data(), s.t.data(), 10, 10, 5, 5, rec), 0);
  EXPECT_EQ(rec.area, 123);
  const int imax = gen.IntegratePeak(301, s.y.data(), s.temp.data(), s.t.data(), 5, 25, 5, 5, rec);
  EXPECT_EQ(imax, 150);
  EXPECT_NEAR(rec.area, 50 * std::sqrt(2 * std::numbers::pi), 0.01);
  EXPECT_EQ(rec.pointCount, 201);
  EXPECT_NEAR(rec.height, 50, 1e-9);
  SPeakRecord inner = rec;
  inner.startTime = 6;
  inner.endTime = 24;
  EXPECT_TRUE(CPeakGenerator::IsInside(inner, rec));
  EXPECT_FALSE(CPeakGenerator::IsInside(rec, inner));
}

TEST(PeakGenerator, SmallPeaksBelowTheMinimumAreaAreDropped) {
  SSignal s;
  s.AddGaussian(100, 10, 0.5);
  s.AddGaussian(2, 20, 0.05);  // 0.25 % x min: below the minimum area of 1
  const auto peaks = s.Find();
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_NEAR(peaks[0].maxTime, 10, 0.02);
}

}  // namespace

namespace {

// The same recording started at 0 and at 100 minutes: a drifting start or
// end region is judged by the rise over its own duration, so the clock's
// offset changes nothing. Both drifts (0.4 %/min of the range over 6 and
// 6 minutes, 2.4 %) are below the limit of 5 %: the drifting line stands as
// the baseline there.
TEST(PeakGenerator, BaselineRegionTestsDoNotDependOnTheStartTime) {
  for (bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "start drift" : "end drift");
    std::vector<std::vector<SPeakRecord>> results;
    for (double t0 : {0.0, 100.0}) {
      SSignal s(3000, 30);
      for (auto& t : s.t) t += t0;
      if (atStart) {
        s.AddGaussian(100, t0 + 14, 0.5);
        s.AddGaussian(0.8, t0 + 22, 0.6);
        for (size_t i = 0; i < s.t.size(); ++i) s.y[i] += 0.4 * std::min(s.t[i] - t0, 6.0);
      } else {
        s.AddGaussian(100, t0 + 8, 0.5);
        s.AddGaussian(0.8, t0 + 20, 0.6);
        for (size_t i = 0; i < s.t.size(); ++i)
          if (s.t[i] > t0 + 24) s.y[i] += 0.4 * (s.t[i] - t0 - 24);
      }
      results.push_back(s.Find());
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    ASSERT_GE(results[0].size(), 1u);
    for (size_t i = 0; i < results[0].size(); ++i) {
      EXPECT_NEAR(results[0][i].area, results[1][i].area, 1e-6 * std::fabs(results[0][i].area));
      EXPECT_NEAR(results[0][i].baselineStart, results[1][i].baselineStart, 1e-6);
      EXPECT_NEAR(results[0][i].baselineEnd, results[1][i].baselineEnd, 1e-6);
      EXPECT_NEAR(results[0][i].maxTime + 100, results[1][i].maxTime, 1e-9);
    }
  }
}

}  // namespace

namespace {

constexpr double kRootTwoPi = 2.5066282746310002;

// Signal value at a time of the recording (the grid holds it exactly).
double At(const SSignal& s, double time) {
  size_t i = 0;
  while (i + 1 < s.t.size() && s.t[i] < time - 1e-9) ++i;
  return s.y[i];
}

// A shoulder too small to stand (its top less than the minimum height above
// the valley before it) is merged into the main peak: one peak holding the
// area of both. With riders disabled (shoulder 0 %) only merging can do it.
TEST(PeakGenerator, ATinyShoulderIsMergedIntoItsPeak) {
  SSignal s;
  s.AddGaussian(100, 10, 0.5);
  s.AddGaussian(0.2, 12, 0.1);
  SPeakSettings noRiders;
  noRiders.shoulderPercent = 0;
  const SPeakSettings* both[] = {nullptr, &noRiders};
  for (const SPeakSettings* settings : both) {
    const auto peaks = s.Find(settings);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_GT(peaks[0].endTime, 12.5);
    EXPECT_NEAR(peaks[0].area, (100 * 0.5 + 0.2 * 0.1) * kRootTwoPi, 1e-3 * 125);
  }
}

// A smaller peak on a flank of a larger one is skimmed off by a tangent: the
// rider's baseline touches the recorded signal at its two limits and runs
// below it in between, the main peak keeps the rest, and the two areas add
// up to the area of both peaks. Mirror cases for both flanks.
TEST(PeakGenerator, RidersAreSkimmedByATangentOnBothFlanks) {
  const double total = (100 * 0.5 + 10 * 0.25) * kRootTwoPi;
  for (double riderAt : {11.6, 8.4}) {
    SSignal s;
    s.AddGaussian(100, 10, 0.5);
    s.AddGaussian(10, riderAt, 0.25);
    const auto peaks = s.Find();
    ASSERT_EQ(peaks.size(), 2u) << riderAt;
    const SPeakRecord& main = riderAt > 10 ? peaks[0] : peaks[1];
    const SPeakRecord& rider = riderAt > 10 ? peaks[1] : peaks[0];
    EXPECT_NEAR(main.maxTime, 10, 0.02);
    EXPECT_NEAR(rider.maxTime, riderAt, 0.05);
    EXPECT_TRUE(CPeakGenerator::IsInside(rider, main)) << riderAt;
    EXPECT_NEAR(main.area + rider.area, total, 1e-6 * total) << riderAt;
    // The tangent cuts the rider off the flank: less than its own area.
    EXPECT_GT(rider.area, 1.0);
    EXPECT_LT(rider.area, 10 * 0.25 * kRootTwoPi);
    EXPECT_NEAR(rider.baselineStart, At(s, rider.startTime), 1e-9);
    EXPECT_NEAR(rider.baselineEnd, At(s, rider.endTime), 1e-9);
    for (size_t i = 0; i < s.t.size(); ++i) {
      if (s.t[i] < rider.startTime || s.t[i] > rider.endTime) continue;
      const double line = rider.baselineStart + (s.t[i] - rider.startTime) *
                                                    (rider.baselineEnd - rider.baselineStart) /
                                                    (rider.endTime - rider.startTime);
      EXPECT_GE(s.y[i], line - 0.05) << riderAt << " at " << s.t[i];
    }
  }
  // A shoulder percentage below the rider's relative height: no skimming,
  // the smaller peak stands on the group's baseline instead.
  SSignal s;
  s.AddGaussian(100, 10, 0.5);
  s.AddGaussian(10, 11.6, 0.25);
  SPeakSettings strict;
  strict.shoulderPercent = 1;
  const auto peaks = s.Find(&strict);
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[1].baselineStart, 5, 1e-6);
  EXPECT_NEAR(peaks[1].baselineEnd, 5, 1e-6);
  EXPECT_NEAR(peaks[0].area + peaks[1].area, total, 1e-3 * total);
}

// Two overlapping peaks on a drifting baseline form one group: both are
// integrated against one straight line through the group's ends, which is
// the drift itself, so the two areas add up to those of the two peaks. In
// baseline mode 1 each peak gets the line through the signal at its own
// limits instead.
TEST(PeakGenerator, ClosePeaksShareTheGroupBaselineUnlessModeOne) {
  SSignal s;
  for (size_t i = 0; i < s.t.size(); ++i) s.y[i] += 0.02 * s.t[i];
  s.AddGaussian(60, 10, 0.5);
  s.AddGaussian(40, 11.6, 0.5);
  const auto shared = s.Find();
  ASSERT_EQ(shared.size(), 2u);
  const SPeakRecord &a = shared[0], &b = shared[1];
  EXPECT_LE(a.endTime, b.startTime);
  // One line through the group's ends (the drift 5 + 0.02 t, up to the
  // Gaussian tail left at the last limit) carries all four limits.
  const double slope = (b.baselineEnd - a.baselineStart) / (b.endTime - a.startTime);
  EXPECT_NEAR(a.baselineEnd, a.baselineStart + slope * (a.endTime - a.startTime), 1e-9);
  EXPECT_NEAR(b.baselineStart, a.baselineStart + slope * (b.startTime - a.startTime), 1e-9);
  for (const SPeakRecord* p : {&a, &b}) {
    EXPECT_NEAR(p->baselineStart, 5 + 0.02 * p->startTime, 1e-4);
    EXPECT_NEAR(p->baselineEnd, 5 + 0.02 * p->endTime, 1e-4);
  }
  EXPECT_NEAR(a.area + b.area, (60 + 40) * 0.5 * kRootTwoPi, 1e-4 * 125);
  EXPECT_NEAR(a.maxTime, 10, 0.02);
  EXPECT_NEAR(b.maxTime, 11.6, 0.05);

  SPeakSettings own;
  own.baselineMode = 1;
  const auto separate = s.Find(&own);
  ASSERT_EQ(separate.size(), 2u);
  CPeakGenerator gen;
  for (const SPeakRecord& p : separate) {
    EXPECT_NEAR(p.baselineStart, At(s, p.startTime), 1e-9);
    EXPECT_NEAR(p.baselineEnd, At(s, p.endTime), 1e-9);
    // Its area is the integral against that line.
    SPeakRecord check;
    gen.IntegratePeak(static_cast<int>(s.t.size()), s.y.data(), s.temp.data(), s.t.data(),
                      p.startTime, p.endTime, p.baselineStart, p.baselineEnd, check);
    EXPECT_NEAR(p.area, check.area, 1e-9 * 125);
  }
  // The valley between the two lies well above the drift, so the first
  // peak's own baseline ends high and its area differs from the shared one.
  EXPECT_GT(separate[0].baselineEnd, a.baselineEnd + 10);
  EXPECT_NE(separate[0].area, a.area);
}

}  // namespace
