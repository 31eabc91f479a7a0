#include "chemi/dynamic/ExperimentSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/FmtNum.h"
#include "chemi/dynamic/FlowChemQuantities.h"

namespace {

SRecordedData::SChannel Channel(std::vector<uint32_t> t, std::vector<double> v) { return {std::move(v), std::move(t)}; }

void SetEvents(CExperiment& e, std::vector<uint32_t> codes, std::vector<uint32_t> times) {
  e.Recorded().statusCodes = std::move(codes);
  e.Recorded().statusTimes = std::move(times);
}

TEST(SeriesResample, EmptyOnePointAndExtrapolated) {
  std::vector<double> out{7.0};
  ResampleChannel(out, Channel({}, {}), {1.0});
  EXPECT_EQ(out, std::vector<double>{7.0});  // an empty channel leaves the output
  ResampleChannel(out, Channel({500}, {3.5}), {0.0, 2.0, 9.0});
  EXPECT_EQ(out, (std::vector<double>{3.5, 3.5, 3.5}));
  ResampleChannel(out, Channel({0, 60000, 120000}, {0, 10, 20}), {0.5, 3.0});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_DOUBLE_EQ(out[0], 5.0);
  EXPECT_DOUBLE_EQ(out[1], 30.0);
  // A time that does not rise is passed over by the interpolator.
  ResampleChannel(out, Channel({0, 60000, 30000, 120000}, {0, 10, 99, 20}), {1.5});
  EXPECT_DOUBLE_EQ(out[0], 15.0);
}

// The interpolation table of the channel, evaluated at every query time in
// turn: the values the in-place reading must give to the bit.
std::vector<double> ThroughTable(const std::vector<double>& v, const std::vector<uint32_t>& t,
                                 const std::vector<uint32_t>& at) {
  CNumInterpTable table = BuildChannelInterpolator(SRecordedData::SChannel{v, t});
  std::vector<double> out;
  for (uint32_t x : at) out.push_back(table.Evaluate(static_cast<double>(x)));
  return out;
}

TEST(SeriesResample, RisingTimesReadInPlaceGiveTheTablesBits) {
  // Irregular steps and values of every size, queried on the recording's own
  // times (where the formula of the interval below need not give the node's
  // value back), on finer and coarser grids, before and after the ends, and
  // on a grid that goes back in time (the table's backward search).
  std::vector<uint32_t> t;
  std::vector<double> v;
  uint32_t now = 1000;
  for (int i = 0; i < 3000; ++i) {
    now += 1 + static_cast<uint32_t>((i * 7919) % 997);
    t.push_back(now);
    v.push_back(std::sin(i * 12.9898) * std::pow(10.0, (i % 13) - 6) + (i % 5 == 0 ? -0.0 : 0.3));
  }
  std::vector<std::vector<uint32_t>> grids(5);
  grids[0] = t;
  for (uint32_t x = 0; x < now + 5000; x += 97) grids[1].push_back(x);
  for (uint32_t x = 500; x < now + 5000; x += 4001) grids[2].push_back(x);
  for (size_t k = 0; k < t.size(); k += 3) grids[3].push_back(t[t.size() - 1 - k]);
  grids[4] = {t[10], t[2], t[2999], t[5], 0, t[1500], t[1496], t[1501], now + 1};
  for (size_t g = 0; g < grids.size(); ++g) {
    std::vector<double> out;
    ResampleValuesAtMs(out, v, t, grids[g]);
    const std::vector<double> want = ThroughTable(v, t, grids[g]);
    ASSERT_EQ(out.size(), want.size()) << g;
    for (size_t k = 0; k < out.size(); ++k)
      ASSERT_EQ(std::memcmp(&out[k], &want[k], sizeof(double)), 0) << "grid " << g << " at " << k;
  }
  // Two nodes, one node, and times that repeat or fall (the table's road).
  for (const auto& [tt, vv] : std::vector<std::pair<std::vector<uint32_t>, std::vector<double>>>{
           {{5, 9}, {1.0, -2.0}}, {{5}, {4.0}}, {{0, 10, 10, 20, 15, 30}, {0, 1, 2, 3, 4, 5}}, {{}, {1.0}}}) {
    std::vector<double> out;
    ResampleValuesAtMs(out, vv, tt, {0, 5, 7, 10, 12, 25, 40});
    EXPECT_EQ(out, ThroughTable(vv, tt, {0, 5, 7, 10, 12, 25, 40}));
  }
}

TEST(SeriesTrim, WindowsSwappedLimitsAndUnsortedTail) {
  struct Case {
    std::vector<double> times;
    double low, high;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6}, 5, 2, {2, 3, 4, 5}},
      {{1, 2, 9, 3}, 0, 5, {1, 2}},  // the scan stops at 9
      {{1, 2, 3}, 4, 8, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> t = c.times, v = c.times;
    TrimSeriesToRange(v, t, c.low, c.high);
    EXPECT_EQ(t, c.kept);
    EXPECT_EQ(v, c.kept);
  }
  std::vector<double> v{1, 2}, t{1};
  TrimSeriesToRange(v, t, 0, 0);
  EXPECT_EQ(v.size(), 2u);  // lengths differ: unchanged
  std::vector<double> ov, ot;
  CopyChannelInRange(ov, ot, 1.0, 2.0, Channel({0, 60000, 90000, 120000, 180000}, {0, 1, 2, 3, 4}));
  EXPECT_EQ(ov, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ot, (std::vector<double>{1.0, 1.5, 2.0}));
}

TEST(SeriesSmooth, TooFewValuesImpossibleOrderAndAWindow) {
  std::vector<double> ten(10), eleven(11);
  for (size_t i = 0; i < 11; ++i) eleven[i] = (i % 2) ? 1.0 : 0.0;
  for (size_t i = 0; i < 10; ++i) ten[i] = eleven[i];
  EXPECT_EQ(SmoothSeries(ten, 11, 2), ten);
  EXPECT_TRUE(SmoothSeries(eleven, 11, 11).empty());
  EXPECT_TRUE(SmoothSeries(eleven, 11, 0).empty());
  const std::vector<double> s = SmoothSeries(eleven, 11, 2);
  ASSERT_EQ(s.size(), 11u);
  EXPECT_NE(s[5], eleven[5]);
  // A quadratic passes through an order-2 filter unchanged.
  std::vector<double> q(21);
  for (size_t i = 0; i < q.size(); ++i) q[i] = 0.5 * i * i - 3.0 * i + 2.0;
  const std::vector<double> sq = SmoothSeries(q, 7, 2);
  for (size_t i = 3; i + 3 < q.size(); ++i) EXPECT_NEAR(sq[i], q[i], 1e-9);
}

TEST(SeriesUnits, DisplayConversionIsAffine) {
  std::vector<double> v{0.0, 1.0, 2.5};
  const CFmtNum& f = SampleMinutesFmt();
  const double a = f.units.ToDisplay(0.0), b = f.units.ToDisplay(1.0);
  ConvertVectorUnits(v, f);
  EXPECT_DOUBLE_EQ(v[0], a);
  EXPECT_DOUBLE_EQ(v[2], (b - a) * 2.5 + a);
}

TEST(SeriesIntervals, MarkedIntervalsAndSegments) {
  CExperiment e;
  SetEvents(e, {4, 5, 4}, {60000, 120000, 180000});
  EXPECT_EQ(e.GetMarkedIntervals(150000), (std::vector<std::pair<int32_t, int32_t>>{{60000, 120000}, {180000, 180000}}));
  EXPECT_EQ(e.GetMarkedIntervals(300000), (std::vector<std::pair<int32_t, int32_t>>{{60000, 120000}, {180000, 300000}}));
  SetEvents(e, {5, 4}, {60000, 120000});
  EXPECT_TRUE(e.GetMarkedIntervals(300000).empty());  // must open with 4
  SetEvents(e, {4, 5}, {120000, 60000});
  EXPECT_TRUE(e.GetMarkedIntervals(300000).empty());  // times going back
  // Segments: points 0..6 inside the first interval, 7.. in the second.
  SetEvents(e, {4, 5, 4, 5}, {0, 6000, 7000, 20000});
  std::vector<uint32_t> t;
  for (uint32_t k = 0; k < 12; ++k) t.push_back(k * 1000);
  EXPECT_EQ(SplitIntoSegments(e, t), std::vector<uint32_t>{7});
  SetEvents(e, {4, 5}, {0, 20000});
  EXPECT_TRUE(SplitIntoSegments(e, t).empty());
}

TEST(SeriesStatusEvents, CodesAboveFourteenAndMerging) {
  CExperiment e;
  SetEvents(e, {20, 0}, {1000, 1000});
  auto ev = e.GetStatusEvents(false);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].code, 0u);
  SetEvents(e, {2, 2, 2}, {1000, 1000, 1001});
  EXPECT_EQ(e.GetStatusEvents(false).size(), 3u);  // no peak-analysis model: nothing merged
  e.SetSubsetOptions({{6144, true}});
  EXPECT_EQ(e.GetStatusEvents(false).size(), 2u);
  EXPECT_EQ(e.GetStatusEvents(true).size(), 3u);
}

TEST(SeriesInjections, DuplicatedInjectionEventDropsItsEntry) {
  CExperiment e;
  e.SetSubsetOptions({{6144, true}});
  SetEvents(e, {2, 2}, {1000, 1000});
  e.SetInjectionVolume(0.5, 1, 0);
  e.SetInjectionVolume(0.25, 1, 1);
  std::vector<double> v = e.GetLoopVolumes();
  std::vector<uint32_t> s = e.GetInjectionStatus();
  AlignInjectionLists(e, v, s);
  EXPECT_EQ(v, std::vector<double>{0.5});
  EXPECT_EQ(s, std::vector<uint32_t>{1});
  EXPECT_EQ(e.GetInjectionVolumes(true).size(), 2u);
  EXPECT_EQ(e.GetInjectionVolumes(false).size(), 1u);
  // A status 2 paired with an event of code 2 is not the instrument's pairing.
  e.SetInjectionVolume(0.25, 2, 1);
  v = e.GetLoopVolumes();
  s = e.GetInjectionStatus();
  AlignInjectionLists(e, v, s);
  EXPECT_EQ(v.size(), 2u);
}

TEST(SeriesGrid, StepsIntervalsAndZeroInterval) {
  CExperiment e;
  std::vector<uint32_t> t;
  for (uint32_t x = 1000; x <= 2000; x += 100) t.push_back(x);
  EXPECT_EQ(BuildTimeGrid(e, t, 250), (std::vector<uint32_t>{1000, 1250, 1500, 1750, 2000}));
  EXPECT_EQ(BuildTimeGrid(e, {}, 250), std::vector<uint32_t>{0});
  // Equal times and no minimum interval: one point, no division by zero.
  EXPECT_EQ(BuildTimeGrid(e, {500, 500}, 0), std::vector<uint32_t>{500});
  EXPECT_EQ(BuildTimeGrid(e, {0, 3}, 0), (std::vector<uint32_t>{0, 1, 2, 3}));
  // Only the steps inside marked intervals.
  SetEvents(e, {4, 5, 4, 5}, {1000, 1300, 1700, 2000});
  EXPECT_EQ(BuildTimeGrid(e, t, 100), (std::vector<uint32_t>{1000, 1100, 1200, 1300, 1700, 1800, 1900, 2000}));
}

TEST(SeriesGrid, SeriesOnTheKeptGridEqualsTheFirstBuild) {
  // The first call builds the grid from a copy of the recording; later calls
  // resample the recording in place. Both give the same bits, smoothed or
  // not, on the signal's own step and on a coarser grid with marked
  // intervals.
  for (const uint32_t interval : {250u, 700u}) {
    CExperiment e;
    SRecordedData& r = e.Recorded();
    for (uint32_t i = 0; i < 5000; ++i) {
      r.channels[0].times.push_back(i * 250 + (i % 7 == 0 ? 3 : 0));
      r.channels[0].values.push_back(0.2 + 0.5 * std::exp(-std::pow(i * 0.25 - 600.0, 2) / 2000.0) +
                                     0.002 * std::sin(i * 12.9898));
    }
    if (interval == 700) SetEvents(e, {4, 5, 4, 5}, {1000, 400000, 600000, 1200000});
    e.SetGridInterval(interval);
    e.SetSmoothingParameters(11, 2);
    for (const bool smooth : {false, true}) {
      e.SetSmoothing(smooth);
      std::vector<double> first, again, t1, t2;
      const auto s1 = e.GetSeries(2, first, t1, true, false);
      const auto s2 = e.GetSeries(2, again, t2, false, false);
      ASSERT_FALSE(first.empty());
      ASSERT_EQ(first.size(), again.size());
      EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(double)), 0) << interval << smooth;
      EXPECT_EQ(t1, t2);
      EXPECT_EQ(s1, s2);
    }
  }
}

TEST(SeriesSmooth, SegmentwiseKeepsSegmentsApart) {
  CExperiment e;
  e.SetSmoothingParameters(5, 2);
  std::vector<double> v(20, 0.0);
  for (size_t i = 10; i < 20; ++i) v[i] = 10.0;  // a step at index 10
  const auto whole = SmoothSegmentwise(v, e, {});
  const auto split = SmoothSegmentwise(v, e, {10});
  EXPECT_NE(whole[9], 0.0);
  EXPECT_DOUBLE_EQ(split[9], 0.0);
  EXPECT_DOUBLE_EQ(split[10], 10.0);
}

}  // namespace
