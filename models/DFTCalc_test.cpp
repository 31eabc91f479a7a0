#include "models/DFTCalc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/DFTKernelTable.h"
#include "platform/testing/TestSupport.h"

namespace {

// The nitrogen/carbon slit kernel of the shared data, written as a kernel
// file, and an isotherm built from a known distribution of wall area.
class DFTCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadDFTKernelTable(
        plat::testing::SharedDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, table_));
    spec_.Set(0, 1, 0, 77.35, u"N2", u"N2 carbon slit");
    path_ = dir_.File("carbon.DF3");
    // Half of the liquid density (about 29.5 mmol/cm3) counts as filled.
    ASSERT_TRUE(CDFTModel::WriteFile(path_, spec_, 0.0148, table_.pressures, table_.widths,
                                     table_.kernel));
    spec_.path = CStr::FromUtf8(path_);
    spec_.valid = 1;
    const uint32_t m = table_.widths.GetCount();
    area_.SetSize(m);
    for (uint32_t j = 0; j < m; ++j) {
      const double w = table_.widths[j];
      area_[j] = 300 * std::exp(-std::pow(std::log(w / 12.0), 2) / (2 * 0.25 * 0.25)) +
                 80 * std::exp(-std::pow(std::log(w / 40.0), 2) / (2 * 0.2 * 0.2));
    }
  }

  SDFTCalcInput Isotherm(double pLow, double pHigh) const {
    SDFTCalcInput in;
    for (uint32_t i = 0; i < table_.pressures.GetCount(); ++i) {
      const double p = table_.pressures[i];
      if (p < pLow || p > pHigh) continue;
      double n = 0;
      for (uint32_t j = 0; j < area_.GetCount(); ++j) n += table_.kernel(i, j) * area_[j];
      in.firstPressures.Append(p);
      in.firstAmounts.Append(n);
    }
    in.firstModel = spec_;
    in.firstAdsorptive = u"N2";
    in.firstTemperature = 77.35;
    return in;
  }

  double TrueVolume(double wLow, double wHigh) const {
    double v = 0;
    for (uint32_t j = 0; j < area_.GetCount(); ++j)
      if (table_.widths[j] >= wLow && table_.widths[j] <= wHigh)
        v += area_[j] * table_.widths[j] / 2 * 1e-4;
    return v;
  }

  plat::testing::TempDir dir_;
  SDFTKernelTable table_;
  CDFTModelSpecBase spec_;
  std::string path_;
  CNumVector<double> area_;
};

TEST_F(DFTCalcTest, DirectFitRecoversTheDistribution) {
  CDFTCalc calc(Isotherm(1e-6, 0.99));
  ASSERT_TRUE(calc.IsSuccess()) << calc.GetStatus();
  EXPECT_FALSE(calc.UsesSpline());
  CNumVector<double> w, a, cumV;
  calc.GetPoreWidths(w);
  calc.GetIncrementalArea(a);
  calc.GetCumulativeVolume(cumV);
  ASSERT_GT(w.GetCount(), 40u);
  for (uint32_t i = 0; i < w.GetCount(); ++i) {
    uint32_t j = 0;
    while (table_.widths[j] != w[i]) ++j;
    EXPECT_NEAR(a[i], area_[j], 1e-3 * 300) << "width " << w[i];
  }
  EXPECT_NEAR(calc.GetTotalPoreVolume(), TrueVolume(0, 1e9), 1e-4 * TrueVolume(0, 1e9));
  EXPECT_LT(calc.GetRmsResidual(), 1e-4);
  EXPECT_EQ(calc.GetFitPointCount(), calc.GetFirstFitPointCount());
}

TEST_F(DFTCalcTest, SplineFitRecoversTheTotals) {
  SDFTCalcInput in = Isotherm(1e-6, 0.99);
  in.splineRepresentation = 1;
  CDFTCalc calc(in);
  ASSERT_TRUE(calc.IsSuccess()) << calc.GetStatus();
  ASSERT_TRUE(calc.UsesSpline());
  EXPECT_GE(calc.GetSplineOrder(), 4);
  CNumVector<double> w;
  calc.GetPoreWidths(w);
  ASSERT_FALSE(w.IsEmpty());
  EXPECT_NEAR(calc.GetTotalPoreVolume(), TrueVolume(0, 1e9), 0.03 * TrueVolume(0, 1e9));
  // The fitted isotherm follows the measured one (the few smallest
  // amounts, at the lowest pressures, carry the largest relative errors).
  const double top = calc.GetMeasuredAtFitPressures().Last();
  EXPECT_LT(calc.GetRmsResidual(), 0.005 * top);
}

TEST_F(DFTCalcTest, SmoothingKeepsTheFitCloseAndLowersTheRoughness) {
  CDFTCalc plain(Isotherm(1e-6, 0.99));
  SDFTCalcInput in = Isotherm(1e-6, 0.99);
  in.smoothingWeight = 0.1;
  CDFTCalc smooth(in);
  ASSERT_TRUE(smooth.IsSuccess());
  EXPECT_LE(smooth.GetRoughness(), plain.GetRoughness() * 1.0001);
  EXPECT_NEAR(smooth.GetTotalPoreVolume(), plain.GetTotalPoreVolume(),
              0.05 * plain.GetTotalPoreVolume());
  in.logSpacingAdaptation = 0;
  CDFTCalc uniform(in);
  EXPECT_TRUE(uniform.IsSuccess());
}

TEST_F(DFTCalcTest, StatusCodesForUnsuitableInput) {
  const struct {
    const char* what;
    std::function<void(SDFTCalcInput&)> change;
    int status;
  } cases[] = {
      {"no model", [](SDFTCalcInput& in) { in.firstModel.valid = 0; }, CDFTCalc::NoModel},
      {"missing file",
       [](SDFTCalcInput& in) { in.firstModel.path = u"/nonexistent/kernel.DF3"; },
       CDFTCalc::NoModel},
      {"adsorptive", [](SDFTCalcInput& in) { in.firstAdsorptive = u"Ar"; },
       CDFTCalc::FirstAdsorptiveDiffers},
      {"temperature 2 K off", [](SDFTCalcInput& in) { in.firstTemperature = 79.35; },
       CDFTCalc::FirstTemperatureDiffers},
      {"no row covered",
       [](SDFTCalcInput& in) {
         in.firstPressures = CNumVector<double>{1e-9, 2e-9};
         in.firstAmounts = CNumVector<double>{1, 2};
       },
       CDFTCalc::PrepareFailed},
  };
  for (const auto& c : cases) {
    SDFTCalcInput in = Isotherm(1e-6, 0.99);
    c.change(in);
    CDFTCalc calc(in);
    EXPECT_EQ(calc.GetStatus(), c.status) << c.what;
    EXPECT_FALSE(calc.IsSuccess()) << c.what;
    CNumVector<double> w;
    calc.GetPoreWidths(w);
    EXPECT_TRUE(w.IsEmpty()) << c.what;
  }
}

TEST_F(DFTCalcTest, DualFitOfTheSameIsothermTwice) {
  SDFTCalcInput in = Isotherm(1e-6, 0.99);
  in.secondPressures = in.firstPressures;
  in.secondAmounts = in.firstAmounts;
  in.secondModel = spec_;
  in.secondAdsorptive = u"N2";
  in.secondTemperature = 77.35;
  CDFTCalc dual(in);
  ASSERT_TRUE(dual.IsSuccess()) << dual.GetStatus();
  EXPECT_EQ(dual.GetFirstFitPointCount() * 2, dual.GetFitPointCount());
  EXPECT_NEAR(dual.GetTotalPoreVolume(), TrueVolume(0, 1e9), 1e-3 * TrueVolume(0, 1e9));

  in.secondAdsorptive = u"Ar";
  CDFTCalc wrong(in);
  EXPECT_EQ(wrong.GetStatus(), CDFTCalc::SecondAdsorptiveDiffers);
}

TEST(DFTCalc, GramTableHasItsExactValues) {
  EXPECT_NEAR(BSplineGram(4, 0, 0), 1.0 / 28, 1e-15);
  EXPECT_NEAR(BSplineGram(4, 3, 3), 0.11984126984126985, 1e-15);
  EXPECT_NEAR(BSplineGram(4, 4, 1), 0.00007440476190476191, 1e-17);
  EXPECT_EQ(BSplineGram(4, 0, 4), 0.0);
  EXPECT_EQ(BSplineGram(3, 0, 0), 0.0);
  EXPECT_EQ(BSplineGram(27, 0, 0), 0.0);
  // Rows of the Gram matrix sum to the integral of each basis function.
  for (int n : {4, 13, 26}) {
    double total = 0;
    for (int i = 0; i < n + 3; ++i)
      for (int j = 0; j < n + 3; ++j) total += BSplineGram(n, i, j);
    EXPECT_NEAR(total, 1.0, 1e-13) << n;
  }
}

TEST(DFTCalc, RoughnessDividesByTheNumberOfSecondDifferences) {
  CNumVector<double> w{1, 10, 100, 1000}, y{0, 1, 0, 1};
  // Second differences 2 and -2 over 2 terms: sqrt(8 / 2).
  EXPECT_DOUBLE_EQ(CDFTCalc::SecondDifferenceRoughness(w, y, false), 2.0);
  // On an even log grid the adaptive form is the same.
  EXPECT_NEAR(CDFTCalc::SecondDifferenceRoughness(w, y, true), 2.0, 1e-12);
  CNumVector<double> line{1, 2, 3, 4};
  EXPECT_EQ(CDFTCalc::SecondDifferenceRoughness(w, line, false), 0.0);
  EXPECT_EQ(CDFTCalc::SecondDifferenceRoughness(w, CNumVector<double>{1, 5}, false), 0.0);
  EXPECT_EQ(CDFTCalc::SecondDifferenceRoughness(CNumVector<double>{1, 2}, CNumVector<double>{1, 5},
                                                true),
            0.0);
}

TEST(DFTCalc, CellWidthsFollowTheLogRule) {
  CNumVector<double> v{1, 10, 100};
  EXPECT_DOUBLE_EQ(CDFTCalc::CellWidth(v, 0), 1);
  EXPECT_DOUBLE_EQ(CDFTCalc::CellWidth(v, 1), 1);
  EXPECT_DOUBLE_EQ(CDFTCalc::CellWidth(v, 5), 1);
  CNumVector<double> bad{-1, 10, 100};
  EXPECT_EQ(CDFTCalc::CellWidth(bad, 0), 1e-9);
}

}  // namespace
