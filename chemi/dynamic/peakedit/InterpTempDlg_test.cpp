// The straight line that replaces an experiment's temperature inside a
// chosen time range: where the range starts and stops among the samples,
// and the ranges that change nothing.
#include "chemi/dynamic/peakedit/InterpTempDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(InterpTempDlg, RangeReplacedByTheLineThroughItsEnds) {
  // Minutes 0, 0.5, ... 4.5; a temperature that is no straight line.
  std::vector<double> times, recorded;
  for (int k = 0; k < 10; ++k) {
    times.push_back(0.5 * k);
    recorded.push_back(30 + 2.0 * k * k);
  }
  struct Case {
    const char* what;
    double start, end;
    size_t s, e;  // first replaced sample, the sample the line ends on
    bool changes;
  } const cases[] = {
      {"inside the data", 1.0, 3.0, 2, 6, true},
      {"ends between samples", 0.9, 2.6, 2, 6, true},
      {"end beyond the data: up to the last sample", 2.0, 9.0, 4, 9, true},
      {"start beyond the data", 5.0, 6.0, 0, 0, false},
      {"empty range", 2.0, 2.0, 0, 0, false},
      {"reversed range", 3.0, 1.0, 0, 0, false},
      {"both ends on one sample", 4.6, 9.0, 0, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<double> t = recorded;
    CInterpTempDlg::InterpolateRange(times, t, c.start, c.end);
    if (!c.changes) {
      EXPECT_EQ(t, recorded) << c.what;
      continue;
    }
    const double ts = times[c.s], te = times[c.e], Ts = recorded[c.s], Te = recorded[c.e];
    for (size_t k = 0; k < times.size(); ++k) {
      if (k >= c.s && k < c.e) {
        EXPECT_NEAR(t[k], Ts + (times[k] - ts) * (Te - Ts) / (te - ts), 1e-12) << c.what << " " << k;
      } else {
        EXPECT_EQ(t[k], recorded[k]) << c.what << " " << k;
      }
    }
  }
  // No samples, or fewer temperatures than times: nothing read past the end.
  std::vector<double> none;
  CInterpTempDlg::InterpolateRange(times, none, 0, 2);
  EXPECT_TRUE(none.empty());
  std::vector<double> shorter(recorded.begin(), recorded.begin() + 4);
  CInterpTempDlg::InterpolateRange(times, shorter, 0.5, 9.0);
  EXPECT_EQ(shorter.size(), 4u);
  EXPECT_NEAR(shorter[2], recorded[1] + (recorded[3] - recorded[1]) / 2, 1e-12);
}

// On the temperature axis the band spans the temperatures of the chosen
// minutes, in either order of the ends; a range between two samples gives
// the whole span.
TEST(InterpTempDlg, TemperatureBandOfATimeRange) {
  const std::vector<double> times{0, 1, 2, 3, 4}, temperatures{40, 80, 60, 120, 100};
  struct {
    double start, end, low, high;
  } const cases[] = {{1, 3, 60, 120}, {3, 1, 60, 120}, {0, 0, 40, 40}, {1.2, 1.8, 40, 120}};
  for (const auto& c : cases) {
    const auto [low, high] = CInterpTempDlg::TemperatureBand(times, temperatures, c.start, c.end);
    EXPECT_EQ(low, c.low) << c.start << " " << c.end;
    EXPECT_EQ(high, c.high) << c.start << " " << c.end;
  }
}

}  // namespace
