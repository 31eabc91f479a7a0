#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatSmooth.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

// A gently curved isotherm of n points with positive quantities.
std::vector<CQdPoint> Curve(size_t n, double firstPressure) {
  std::vector<CQdPoint> pts;
  for (size_t i = 0; i < n; ++i) {
    const double p = firstPressure + 10.0 * static_cast<double>(i);
    pts.emplace_back(p, 2.0 * std::sqrt(10.0 * static_cast<double>(i) + 1.0));
  }
  return pts;
}

TEST(ChemStatSmooth, RefusalsLeaveThePointsAlone) {
  CChemStatSmooth s;
  std::vector<CQdPoint> ten = Curve(10, 1), before = ten;
  EXPECT_EQ(IDS_SMOOTH_TOO_FEW_POINTS, s.SmoothPressures(ten));
  std::vector<CQdPoint> zero = Curve(12, 1);
  zero[5].y = 0;
  const std::vector<CQdPoint> zeroBefore = zero;
  EXPECT_EQ(IDS_SMOOTH_QUANTITY_NOT_POSITIVE, s.SmoothPressures(zero));
  for (size_t i = 0; i < ten.size(); ++i) EXPECT_EQ(before[i].x, ten[i].x);
  for (size_t i = 0; i < zero.size(); ++i) EXPECT_EQ(zeroBefore[i].x, zero[i].x);
}

TEST(ChemStatSmooth, ElevenPointsKeepCountOrderAndQuantities) {
  CChemStatSmooth s;
  std::vector<CQdPoint> pts = Curve(11, 1);
  const std::vector<CQdPoint> before = pts;
  ASSERT_EQ(0, s.SmoothPressures(pts));
  ASSERT_EQ(before.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(before[i].y, pts[i].y);
    EXPECT_TRUE(std::isfinite(pts[i].x));
    if (i) {
      EXPECT_GE(pts[i].x, pts[i - 1].x);
    }
  }
}

TEST(ChemStatSmooth, ShiftForNonPositivePressuresIsKept) {
  // Smallest pressure -0.001: smoothed as the same table moved up by
  // 0.00105, and the results keep that shift.
  std::vector<CQdPoint> low = Curve(15, -0.001), moved = low;
  for (CQdPoint& p : moved) p.x += 0.00105;
  CChemStatSmooth a, b;
  ASSERT_EQ(0, a.SmoothPressures(low));
  ASSERT_EQ(0, b.SmoothPressures(moved));
  for (size_t i = 0; i < low.size(); ++i) EXPECT_NEAR(moved[i].x, low[i].x, 1e-9) << i;
  EXPECT_NEAR(0.00005, low[0].x, 1e-6);
}

TEST(ChemStatSmooth, LangmuirIsothermAgainstOracle) {
  if (std::system("/usr/bin/python3 -c 'import sys' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 needed";
  plat::testing::TempDir dir;
  const std::string out = dir.File("langmuir.txt");
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_langmuir_oracle.py");
  const std::string command = "/usr/bin/python3 '" + script + "' 2.5 0.01 20 400 40 '" + out + "'";
  ASSERT_EQ(0, std::system(command.c_str())) << command;
  std::vector<CQdPoint> pts;
  std::vector<double> exact;
  std::ifstream f(out);
  double p = 0, q = 0;
  while (f >> p >> q) {
    exact.push_back(p);
    pts.emplace_back(p, q);
  }
  ASSERT_EQ(40u, pts.size());
  CChemStatSmooth s;
  ASSERT_EQ(0, s.SmoothPressures(pts));
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(exact[i], pts[i].x, 0.01 * exact[i]) << i;
}

}  // namespace
