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
  EXPECT_TRUE(CPeakGenerator::IsWithin(inner, rec));
  EXPECT_FALSE(CPeakGenerator::IsWithin(rec, inner));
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

// The same recording started at 0 and at 100 minutes: a drifting end
// region is judged by the rise over its own duration, so the clock's
// offset changes nothing.
TEST(PeakGenerator, EndBaselineTestDoesNotDependOnTheStartTime) {
  std::vector<std::vector<SPeakRecord>> results;
  for (double t0 : {0.0, 100.0}) {
    SSignal s(3000, 30);
    for (auto& t : s.t) t += t0;
    s.AddGaussian(100, t0 + 8, 0.5);
    s.AddGaussian(0.8, t0 + 20, 0.6);
    for (size_t i = 0; i < s.t.size(); ++i)
      if (s.t[i] > t0 + 24) s.y[i] += 0.4 * (s.t[i] - t0 - 24);  // 0.4 %/min of the range
    results.push_back(s.Find());
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  ASSERT_EQ(results[0].size(), 2u);
  for (size_t i = 0; i < results[0].size(); ++i) {
    EXPECT_NEAR(results[0][i].area, results[1][i].area, 1e-6 * std::fabs(results[0][i].area));
    EXPECT_NEAR(results[0][i].maxTime + 100, results[1][i].maxTime, 1e-9);
  }
}

}  // namespace
