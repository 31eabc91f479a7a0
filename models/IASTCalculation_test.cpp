#include "models/IASTCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A component whose pure state at any spreading pressure is a fixed
// pressure: lets a test place the two pure pressures where it needs them
// relative to the total pressure.
class CFixedPressure : public NIsothermModel::CModel {
 public:
  explicit CFixedPressure(double p) : p_(p) {}
  bool IsValid() const override { return true; }
  double LoadingAt(double) const override { return 1.0; }
  double PressureAt(double) const override { return p_; }
  double ReducedSpreadingPressure(double) const override { return 1.0; }
  std::pair<double, double> SpreadingPressureRange(double, double) const override {
    return {1.0, 2.0};
  }
  bool HasTemperature() const override { return true; }
  bool IsLoadingExplicit() const override { return true; }
  bool SolveForSpreadingPressure(double, double& p, double& n) const override {
    p = p_;
    n = 1.0;
    return true;
  }

 private:
  double p_;
};

}  // namespace

TEST(IASTAcceptance, OnlyFractionsInsideZeroToOneAreAccepted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct SCase {
    double pa, pb, P;
    bool accepted;
  } cases[] = {
      {0.5, 2.0, 1.0, true},                        // P between the pure pressures
      {2.0, 3.0, 1.0, false},                       // P below both: a negative fraction
      {0.2, 0.5, 1.0, false},                       // P above both
      {1.0, 1.0, 1.0, false},                       // p1 = p2 = P: no composition
      {3.0, 1.0, std::nextafter(1.0, 0.0), false},  // just outside: x1 rounds negative
      {-1.0, 2.0, 1.0, false},                      // a negative pure pressure
      {nan, 2.0, 1.0, false},
      {0.5, 2.0, 0.0, false},                       // y undefined at P = 0
  };
  for (const auto& c : cases) {
    CIASTCalculation iast(std::make_shared<CFixedPressure>(c.pa),
                          std::make_shared<CFixedPressure>(c.pb), 0.01, c.P, 8);
    SCOPED_TRACE(testing::Message() << c.pa << " " << c.pb << " " << c.P);
    EXPECT_EQ(iast.IsValid(), c.accepted);
    EXPECT_EQ(iast.x1.empty(), !c.accepted);
    for (size_t i = 0; i < iast.x1.size(); ++i) {
      for (double v : {iast.x1[i], iast.x2[i], iast.y1[i], iast.y2[i]}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
      }
    }
  }
}

// A virial component (Henry's law p = n, spreading pressure n) against a
// Langmuir one (Q = 5, b = 1) at P = 2.05. The virial range ends at n = 10,
// the first decade of loading above P, far above its value 2.05 at P; the
// mixtures lie between 2.05 and 5 ln(3.05) = 5.576, so the grid must span
// the whole range of both components to reach them.
TEST(IASTVirial, TheGridSpansBothRangesAndReachesTheMixtures) {
  using namespace NIsothermModel;
  PointList points;
  for (int i = 1; i <= 20; ++i) {
    const double p = 0.25 * i;
    points.push_back({p, 5.0 * p / (1.0 + p)});
  }
  auto langmuir = std::make_shared<CLangmuir>(points);
  ASSERT_TRUE(langmuir->IsValid());
  auto virial = std::make_shared<CVirialExpansion>(CVirialExpansion::SCoefficients{{0.0}, {0.0}, 300.0});
  ASSERT_TRUE(virial->IsValid());
  EXPECT_NEAR(virial->PressureAt(3.0), 3.0, 1e-12);

  CIASTCalculation iast(virial, langmuir, 0.01, 2.05, 100);
  ASSERT_EQ(iast.GetState(), CIASTCalculation::Computed);
  ASSERT_EQ(iast.psi.size(), 100u);
  EXPECT_NEAR(iast.psi.front(), 1e-6, 1e-15);
  EXPECT_NEAR(iast.psi.back(), 1e-6 + 99 * (10 - 1e-6) / 100, 1e-12);
  // Grid steps 21 to 55 hold mixtures.
  ASSERT_EQ(iast.x1.size(), 35u);
  // Step 40, psi = 4.0000006: p1 = q1 = psi, p2 = exp(psi/5) - 1, and the
  // mixture by hand, to the precision of the pure-component solves (their
  // spreading pressures within 1e-4 of psi, 4e-4 here).
  ASSERT_GT(iast.p1.size(), 40u);
  EXPECT_NEAR(iast.psi[40], 4.0000006, 1e-12);
  EXPECT_NEAR(iast.p1[40], 4.0000006, 4e-4);
  EXPECT_NEAR(iast.p2[40], 1.2255411956, 2e-4);
  EXPECT_NEAR(iast.q2[40], 2.7533554490, 2e-4);
  EXPECT_NEAR(iast.x1[19], 0.2971601614, 2e-4);
  EXPECT_NEAR(iast.y1[19], 0.5798247922, 2e-4);
  EXPECT_NEAR(iast.total[19], 3.0343793481, 2e-4);
}
