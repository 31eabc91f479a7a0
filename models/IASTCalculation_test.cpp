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
