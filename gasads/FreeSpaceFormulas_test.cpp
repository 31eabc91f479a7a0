#include "gasads/FreeSpaceFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double T0 = 273.1499938964844;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(FreeSpaceFormulas, TableOfCases) {
  enum Kind { Correction, Volumes, Difference };
  const struct {
    Kind kind;
    double a, b, c, d;
    bool ok;
    double warm, cold;
  } cases[] = {
      {Volumes, 10, 20, 77, 0, true, (10 + 20) * T0 / 298, 20 * T0 / 77 + 10 * T0 / 298},
      {Volumes, 10, 20, 298, 0, true, 30 * T0 / 298, 30 * T0 / 298},
      {Volumes, 10, 20, 0, 0, false, 0, 0},
      {Volumes, 10, 20, kNaN, 0, false, 0, 0},
      {Difference, 10, 20, 5, 77, true, (20 - 5) * T0 / 298 + 10 * T0 / 298, (20 - 5) * T0 / 77 + 10 * T0 / 298},
      {Difference, 10, 20, 5, 0, false, 0, 0},
      {Correction, 2, 4, 77, 30, true, 0, 30 - (2.0 / 4) * (T0 / 77)},
      {Correction, 2, 0, 77, 30, true, 0, 30},
      {Correction, 2, 4, 0, 30, true, 0, 30},
  };
  for (const auto& c : cases) {
    // Previous values that a failure must not leave behind.
    double warm = 111, cold = 222;
    bool ok = false;
    switch (c.kind) {
      case Correction: ok = CalcColdFreeSpaceCorrection(c.a, c.b, c.c, c.d, warm, cold); break;
      case Volumes: ok = CalcFreeSpaceFromVolumes(c.a, c.b, c.c, warm, cold); break;
      case Difference: ok = CalcFreeSpaceFromVolumeDifference(c.a, c.b, c.c, c.d, warm, cold); break;
    }
    EXPECT_EQ(ok, c.ok) << c.kind << " " << c.c << " " << c.d;
    EXPECT_NEAR(warm, c.warm, 1e-12) << c.kind << " " << c.c << " " << c.d;
    EXPECT_NEAR(cold, c.cold, 1e-12) << c.kind << " " << c.c << " " << c.d;
  }
}
