#include "models/DistributionPeaks.h"

#include <gtest/gtest.h>

namespace {

CNumVector<double> Xs(uint32_t n) {
  CNumVector<double> x(n);
  for (uint32_t i = 0; i < n; ++i) x[i] = i;
  return x;
}

TEST(DistributionPeaks, FindsMergesAndFilters) {
  const CNumVector<double> y{0, 1, 3, 1, 0, 2, 5, 2, 0, 0};
  const struct {
    double a, w;
    std::vector<unsigned> tops, starts, ends;
  } cases[] = {
      {0, 0, {2, 6}, {0, 5}, {5, 9}},
      {1, 0, {6}, {0}, {9}},
  };
  for (int c = 0; c < 2; ++c) {
    const auto r = FindMonotoneRuns(y, Xs(10), cases[c].a, cases[c].w);
    ASSERT_EQ(r.GetCount(), cases[c].tops.size()) << c;
    for (uint32_t i = 0; i < r.GetCount(); ++i) {
      EXPECT_EQ(r.top[i], cases[c].tops[i]);
      EXPECT_EQ(r.start[i], cases[c].starts[i]);
      EXPECT_EQ(r.end[i], cases[c].ends[i]);
    }
  }
  // Widths 5 and 4 against a range of 9: w = 0.5 keeps only the first.
  const auto narrow = FindMonotoneRuns(y, Xs(10), 0, 0.5);
  ASSERT_EQ(narrow.GetCount(), 1u);
  EXPECT_EQ(narrow.top[0], 2u);

  const CNumVector<double> rising{0, 1, 2, 3, 4};
  EXPECT_EQ(FindMonotoneRuns(rising, Xs(5), 0, 0).GetCount(), 0u);
  EXPECT_EQ(FindMonotoneRuns(CNumVector<double>(), CNumVector<double>(), 0, 0).GetCount(), 0u);
}

TEST(DistributionPeaks, APeakRunningToTheLastClassStaysInsideX) {
  // The peak ends one past the last class: its width is measured to the last x.
  const CNumVector<double> y{0, 1, 4, 3, 2, 1};
  const auto r = FindMonotoneRuns(y, Xs(6), 0, 0.5);
  ASSERT_EQ(r.GetCount(), 1u);
  EXPECT_EQ(r.end[0], 6u);
  // An x vector shorter than the classes is not read beyond its end either.
  SDistributionPeaks p;
  p.Append(2, 0, 6);
  FilterPeaksByWidth(Xs(3), p, 0.5);
  EXPECT_EQ(p.GetCount(), 1u);
}

TEST(DistributionPeaks, PeaksFromStartsAndRanges) {
  const CNumVector<double> y{0, 1, 3, 1, 0, 2, 5, 2, 0, 0};
  CNumVector<int> lists[3] = {CNumVector<int>{0}, CNumVector<int>{5}, CNumVector<int>()};
  const auto r = FindPeaksFromStarts(y, Xs(10), lists, 2);
  ASSERT_EQ(r.GetCount(), 2u);
  EXPECT_EQ(r.top[1], 6u);

  const CNumVector<double> values{1, 5, 2, 8, 3}, bounds{10, 20, 30, 40, 50};
  const auto ranges = FindRangePeaks(values, bounds, CNumVector<double>{15, 35, 60},
                                     CNumVector<double>{35, 50, 70});
  ASSERT_EQ(ranges.GetCount(), 2u);
  EXPECT_EQ(ranges.top[0], 1u);
  EXPECT_EQ(ranges.top[1], 3u);
}

}  // namespace
