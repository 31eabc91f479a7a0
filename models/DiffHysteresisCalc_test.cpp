#include "models/DiffHysteresisCalc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/DFTKernelTable.h"
#include "platform/testing/TestSupport.h"

namespace {

class DiffHysteresisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadDFTKernelTable(
        plat::testing::SharedDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, table_));
    spec_.Set(0, 1, 0, 77.35, u"N2", u"N2 carbon slit");
    const std::string path = dir_.File("carbon.DF3");
    ASSERT_TRUE(CDFTModel::WriteFile(path, spec_, 0.0148, table_.pressures, table_.widths,
                                     table_.kernel));
    spec_.path = CStr::FromUtf8(path);
    spec_.valid = 1;
  }

  // The isotherm of a broad distribution, measured up to pHigh.
  std::shared_ptr<CDFTCalc> Calc(double pHigh, double scale = 1.0) const {
    SDFTCalcInput in;
    for (uint32_t i = 0; i < table_.pressures.GetCount(); ++i) {
      const double p = table_.pressures[i];
      if (p < 1e-6 || p > pHigh) continue;
      double n = 0;
      for (uint32_t j = 0; j < table_.widths.GetCount(); ++j)
        n += table_.kernel(i, j) * scale * 50 * std::exp(-std::pow(std::log(table_.widths[j] / 20), 2) / 0.8);
      in.firstPressures.Append(p);
      in.firstAmounts.Append(n);
    }
    in.firstModel = spec_;
    in.firstAdsorptive = u"N2";
    in.firstTemperature = 77.35;
    return std::make_shared<CDFTCalc>(in);
  }

  plat::testing::TempDir dir_;
  SDFTKernelTable table_;
  CDFTModelSpecBase spec_;
};

TEST_F(DiffHysteresisTest, GainsOfAScanningSeries) {
  auto a = Calc(0.2), b = Calc(0.6, 1.3), c = Calc(0.99, 1.6);
  ASSERT_TRUE(a->IsSuccess() && b->IsSuccess() && c->IsSuccess());
  CDiffHysteresisCalc calc({a, b, c});
  ASSERT_TRUE(calc.IsValid()) << calc.GetStatus();
  ASSERT_EQ(calc.GetGroupCount(), 3u);
  EXPECT_LT(calc.GetGroupLimit(0), calc.GetGroupLimit(1));
  EXPECT_LT(calc.GetGroupLimit(1), calc.GetGroupLimit(2));
  EXPECT_EQ(calc.GetGroupGain(0), 0.0);  // no previous distribution
  EXPECT_GT(calc.GetGroupGain(1), 0.0);
  EXPECT_NEAR(calc.GetTotalGain(), calc.GetGroupGain(1) + calc.GetGroupGain(2), 1e-15);
  EXPECT_EQ(calc.GetTotalPoreVolume(), c->GetTotalPoreVolume());
  // Bins beyond the previous distribution have no match and no gain.
  const auto last = calc.GetGroup(2);
  EXPECT_FALSE(last.back().hasMatching);
  EXPECT_EQ(last.back().GetGain(), 0.0);
  EXPECT_TRUE(calc.GetGroup(7).empty());
  EXPECT_EQ(calc.GetGroupLimit(7), 0.0);
}

TEST_F(DiffHysteresisTest, StatusCodes) {
  auto a = Calc(0.6);
  EXPECT_EQ(CDiffHysteresisCalc({a}).GetStatus(), CDiffHysteresisCalc::TooFew);
  // Same largest width twice: not beyond the previous one.
  EXPECT_TRUE(SameLargestWidth(a.get(), Calc(0.6, 2).get()));
  EXPECT_EQ(CDiffHysteresisCalc({a, Calc(0.6, 2)}).GetStatus(),
            CDiffHysteresisCalc::NotBeyondPrevious);
  EXPECT_EQ(CDiffHysteresisCalc({a, nullptr}).GetStatus(), CDiffHysteresisCalc::LastFailed);
  EXPECT_EQ(CDiffHysteresisCalc({nullptr, nullptr, nullptr, a}).GetStatus(),
            CDiffHysteresisCalc::ManyFailed);
}

TEST(DiffHysteresisCalc, BinEdgesOnTheGrid) {
  CNumVector<double> g{2, 4, 6, 10};
  EXPECT_DOUBLE_EQ(CDiffHysteresisCalc::UpperEdge(g, 4), 5);
  EXPECT_DOUBLE_EQ(CDiffHysteresisCalc::LowerEdge(g, 4), 3);
  EXPECT_DOUBLE_EQ(CDiffHysteresisCalc::UpperEdge(g, 10), 12);
  EXPECT_DOUBLE_EQ(CDiffHysteresisCalc::LowerEdge(g, 2), 1);
  EXPECT_EQ(CDiffHysteresisCalc::UpperEdge(g, 7), 0.0);
}

std::shared_ptr<CNumInterpTable> Table(std::vector<double> x, std::vector<double> y) {
  return std::make_shared<CNumInterpTable>(static_cast<uint32_t>(x.size()), x.data(), y.data(),
                                           CNumInterpTable::kLinear);
}

TEST(ReverberiCalc, StepDifferencesOfNeighbouringCurves) {
  auto e = Table({1, 2, 4, 8}, {0, 1, 2, 3});
  auto l = Table({1, 4, 16}, {0, 4, 6});
  CReverberiCalc calc({e, l});
  ASSERT_EQ(calc.GetStatus(), CReverberiCalc::Done);
  const auto& pts = calc.GetPairs().at(0).points;
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0].x, 8);
  EXPECT_EQ(pts[0].cumulativeGain, 0.0);
  // L(8) = 14/3 and L(4) = 4: g = (4 - 14/3) - (2 - 3) = 1/3.
  EXPECT_NEAR(pts[1].cumulativeGain, 1.0 / 3, 1e-12);
  EXPECT_NEAR(pts[1].incrementalGain, 1.0 / 3, 1e-12);
  EXPECT_NEAR(pts[1].gainPerUnit, 1.0 / 12, 1e-12);
  EXPECT_EQ(pts[1].ratio, 2);
  // At x = 1: g = (0 - 14/3) - (0 - 3) < 0, reported as 0.
  EXPECT_EQ(pts[3].cumulativeGain, 0.0);

  EXPECT_EQ(CReverberiCalc({e}).GetStatus(), CReverberiCalc::TooFew);
  EXPECT_EQ(CReverberiCalc({l, e}).GetStatus(), CReverberiCalc::NotBeyondPrevious);
  // A later curve that starts above every point of the earlier one.
  CReverberiCalc none({e, Table({9, 20}, {0, 1})});
  ASSERT_EQ(none.GetStatus(), CReverberiCalc::Done);
  EXPECT_TRUE(none.GetPairs().at(0).points.empty());
}

// Curves that reach a size of 0 (points at a pressure of 0): the point at 0
// has a ratio of 0, like its gain per decade, and every value is finite.
TEST(ReverberiCalc, APointAtSizeZeroHasNoRatio) {
  CReverberiCalc calc({Table({0, 2, 4, 8}, {0, 1, 2, 3}), Table({0, 4, 16}, {0, 4, 6})});
  ASSERT_EQ(calc.GetStatus(), CReverberiCalc::Done);
  const auto& pts = calc.GetPairs().at(0).points;
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[2].ratio, 4);
  EXPECT_EQ(pts[3].x, 0);
  EXPECT_EQ(pts[3].ratio, 0);
  EXPECT_EQ(pts[3].gainPerDecade, 0);
  for (const auto& p : pts)
    for (double v : {p.ratio, p.cumulativeGain, p.incrementalGain, p.gainPerUnit, p.gainPerDecade})
      EXPECT_TRUE(std::isfinite(v)) << p.x;
}

}  // namespace
