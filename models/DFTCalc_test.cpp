#include "models/DFTCalc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <cmath>
#include <filesystem>

#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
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

TEST_F(DFTCalcTest, AnAmountThatIsNotANumberFailsTheFit) {
  for (int spline : {0, 1}) {
    SDFTCalcInput in = Isotherm(1e-6, 0.99);
    in.splineRepresentation = spline;
    in.firstAmounts[in.firstAmounts.GetCount() / 2] = std::numeric_limits<double>::quiet_NaN();
    CDFTCalc calc(in);
    EXPECT_FALSE(calc.IsSuccess()) << "spline " << spline;
    EXPECT_EQ(CDFTCalc::InvalidInput, calc.GetStatus()) << "spline " << spline;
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

// The kernel is read once per file and modification time: an editor that
// recalculates on every drag does not re-read it, a changed file is read
// again and a removed one is not served from memory.
TEST_F(DFTCalcTest, KernelIsReadOncePerFileAndModificationTime) {
  CDFTModel::ClearCache();
  const uint64_t start = CDFTModel::LoadReadCount();
  CDFTCalc first(Isotherm(1e-6, 0.99));
  ASSERT_TRUE(first.IsSuccess());
  for (int i = 0; i < 3; ++i) {
    SDFTCalcInput in = Isotherm(1e-6, 0.99);
    in.smoothingWeight = 0.01 * i;
    CDFTCalc again(in);
    EXPECT_TRUE(again.IsSuccess());
  }
  EXPECT_EQ(CDFTModel::LoadReadCount() - start, 1u);
  // Preparing a copy leaves the kept kernel as read.
  CDFTCalc same(Isotherm(1e-6, 0.99));
  EXPECT_EQ(same.GetTotalPoreVolume(), first.GetTotalPoreVolume());

  // The same file rewritten with a kernel twice as large (the same size in
  // bytes) and a later time stamp: read again, and half the area fits.
  const auto stamp = std::filesystem::last_write_time(path_);
  CNumMatrix<double> doubled = table_.kernel;
  for (uint32_t i = 0; i < doubled.GetRows(); ++i)
    for (uint32_t j = 0; j < doubled.GetColumns(); ++j) doubled(i, j) *= 2;
  ASSERT_TRUE(CDFTModel::WriteFile(path_, spec_, 0.0148 * 2, table_.pressures, table_.widths,
                                   doubled));
  std::filesystem::last_write_time(path_, stamp + std::chrono::seconds(10));
  CDFTCalc changed(Isotherm(1e-6, 0.99));
  ASSERT_TRUE(changed.IsSuccess());
  EXPECT_EQ(CDFTModel::LoadReadCount() - start, 2u);
  EXPECT_NEAR(changed.GetTotalPoreVolume(), first.GetTotalPoreVolume() / 2,
              1e-6 * first.GetTotalPoreVolume());

  std::filesystem::remove(path_);
  CDFTCalc gone(Isotherm(1e-6, 0.99));
  EXPECT_EQ(gone.GetStatus(), CDFTCalc::NoModel);
  CDFTModel::ClearCache();
}

// Category 1: every column is fitted, nothing lies below or above the range,
// the cumulative volume starts at 0 and the total area is the last
// cumulative area.
TEST_F(DFTCalcTest, CategoryOneKernelFitsEveryColumn) {
  CDFTModelSpecBase all = spec_;
  all.category = DFTAllColumns;
  const std::string path = dir_.File("all.DF3");
  ASSERT_TRUE(CDFTModel::WriteFile(path, all, 0.0148, table_.pressures, table_.widths,
                                   table_.kernel));
  all.path = CStr::FromUtf8(path);
  all.valid = 1;
  SDFTCalcInput in = Isotherm(1e-4, 0.5);  // a range that resolves only some pore sizes
  in.firstModel = all;
  CDFTCalc calc(in);
  ASSERT_TRUE(calc.IsSuccess()) << calc.GetStatus();
  EXPECT_EQ(calc.GetCategory(), DFTAllColumns);
  CNumVector<double> w, a, cumA, cumV;
  calc.GetPoreWidths(w);
  calc.GetIncrementalArea(a);
  calc.GetCumulativeArea(cumA);
  calc.GetCumulativeVolume(cumV);
  EXPECT_EQ(w.GetCount(), table_.widths.GetCount());
  EXPECT_FALSE(calc.HasVolumeBelowRange());
  EXPECT_FALSE(calc.HasAreaAboveRange());
  EXPECT_NEAR(cumV[0], a[0] * w[0] / 2 * 1e-4, 1e-15);
  EXPECT_EQ(calc.GetTotalSurfaceArea(), cumA.Last());

  // The pore-size kernel on the same isotherm leaves columns out.
  SDFTCalcInput poreSize = Isotherm(1e-4, 0.5);
  CDFTCalc limited(poreSize);
  ASSERT_TRUE(limited.IsSuccess());
  CNumVector<double> lw;
  limited.GetPoreWidths(lw);
  EXPECT_LT(lw.GetCount(), w.GetCount());
}

TEST_F(DFTCalcTest, EqualNeighbouringColumnsAndTooFewForASpline) {
  // Two equal column values: status 10, which counts as success.
  CNumVector<double> widths = table_.widths;
  widths[10] = widths[9];
  const std::string equal = dir_.File("equal.DF3");
  ASSERT_TRUE(CDFTModel::WriteFile(equal, spec_, 0.0148, table_.pressures, widths, table_.kernel));
  SDFTCalcInput in = Isotherm(1e-6, 0.99);
  in.firstModel.path = CStr::FromUtf8(equal);
  CDFTCalc calc(in);
  EXPECT_EQ(calc.GetStatus(), CDFTCalc::EqualColumns);
  EXPECT_TRUE(calc.IsSuccess());
  CNumVector<double> w;
  calc.GetPoreWidths(w);
  EXPECT_FALSE(w.IsEmpty());

  // Six columns cannot carry even four spline intervals (seven
  // coefficients): status 9 and no distribution.
  const uint32_t rows = table_.pressures.GetCount();
  CNumMatrix<double> six(rows, 6);
  CNumVector<double> sixWidths(6);
  for (uint32_t j = 0; j < 6; ++j) {
    sixWidths[j] = table_.widths[j * 12];
    for (uint32_t i = 0; i < rows; ++i) six(i, j) = table_.kernel(i, j * 12);
  }
  CDFTModelSpecBase all = spec_;
  all.category = DFTAllColumns;
  const std::string narrow = dir_.File("six.DF3");
  ASSERT_TRUE(CDFTModel::WriteFile(narrow, all, 0.0148, table_.pressures, sixWidths, six));
  SDFTCalcInput s = Isotherm(1e-6, 0.99);
  s.firstModel = all;
  s.firstModel.path = CStr::FromUtf8(narrow);
  s.splineRepresentation = 1;
  CDFTCalc spline(s);
  EXPECT_EQ(spline.GetStatus(), CDFTCalc::NoSplineOrder);
  EXPECT_FALSE(spline.IsSuccess());
  EXPECT_FALSE(spline.UsesSpline());
  spline.GetPoreWidths(w);
  EXPECT_TRUE(w.IsEmpty());
}

// The spline method needs every measured amount positive: a zero ends it with
// status 0 and no distribution. On the direct path the same zero gives a
// relative residual of 0; a point measured far too low is clamped at -9.9999.
TEST_F(DFTCalcTest, ZeroAmountsAndTheRelativeResidualClamp) {
  SDFTCalcInput in = Isotherm(1e-6, 0.99);
  in.firstAmounts[0] = 0;
  in.splineRepresentation = 1;
  CDFTCalc spline(in);
  EXPECT_EQ(spline.GetStatus(), CDFTCalc::Success);
  CNumVector<double> w;
  spline.GetPoreWidths(w);
  EXPECT_TRUE(w.IsEmpty());
  EXPECT_EQ(spline.GetFitPointCount(), 0);

  in.splineRepresentation = 0;
  const int low = 40;
  in.firstAmounts[low] *= 1e-6;
  CDFTCalc direct(in);
  ASSERT_TRUE(direct.IsSuccess());
  ASSERT_EQ(direct.GetMeasuredAtFitPressures()[0], 0.0);
  EXPECT_EQ(direct.GetRelativeResidual(0), 0.0);
  int k = 0;
  while (direct.GetFitPressures()[k] != in.firstPressures[low]) ++k;
  EXPECT_GT(direct.GetFittedAmounts()[k], 20 * direct.GetMeasuredAtFitPressures()[k]);
  EXPECT_EQ(direct.GetRelativeResidual(k), -9.9999);
  EXPECT_NEAR(direct.GetResidual(k),
              direct.GetMeasuredAtFitPressures()[k] - direct.GetFittedAmounts()[k], 1e-15);
}

TEST_F(DFTCalcTest, DensitiesPerWidthAndPerLogWidth) {
  CDFTCalc calc(Isotherm(1e-6, 0.99));
  ASSERT_TRUE(calc.IsSuccess());
  CNumVector<double> w, a, v, dw, dlog, vdw, vdlog;
  calc.GetPoreWidths(w);
  calc.GetIncrementalArea(a);
  calc.GetIncrementalVolume(v);
  calc.GetAreaDW(dw);
  calc.GetAreaDLogW(dlog);
  calc.GetVolumeDW(vdw);
  calc.GetVolumeDLogW(vdlog);
  const uint32_t n = w.GetCount();
  ASSERT_GT(n, 3u);
  ASSERT_EQ(dw.GetCount(), n);
  ASSERT_EQ(dlog.GetCount(), n);
  EXPECT_DOUBLE_EQ(dw[0], a[0] / (w[1] - w[0]));
  EXPECT_DOUBLE_EQ(dw[n - 1], a[n - 1] / (w[n - 1] - w[n - 2]));
  EXPECT_DOUBLE_EQ(dlog[0], a[0] / std::log10(w[1] / w[0]));
  EXPECT_DOUBLE_EQ(dlog[n - 1], a[n - 1] / std::log10(w[n - 1] / w[n - 2]));
  for (uint32_t i = 1; i + 1 < n; ++i) {
    EXPECT_DOUBLE_EQ(dw[i], a[i] / ((w[i + 1] - w[i - 1]) / 2)) << i;
    EXPECT_DOUBLE_EQ(dlog[i], a[i] / (std::log10(w[i + 1] / w[i - 1]) / 2)) << i;
    EXPECT_DOUBLE_EQ(vdw[i], v[i] / ((w[i + 1] - w[i - 1]) / 2)) << i;
    EXPECT_DOUBLE_EQ(vdlog[i], v[i] / (std::log10(w[i + 1] / w[i - 1]) / 2)) << i;
  }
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

// The corner of an L-curve in log residual norm against log solution norm.
TEST(DFTCalc, LCurveCornerIsThePointFarthestTowardsTheOrigin) {
  using P = CDFTCalc::SLCurvePoint;
  struct SCase {
    const char* what;
    std::vector<P> points;
    int corner;
  } cases[] = {
      {"an L bent at the third point",
       {{1, 1e-3, 1e3}, {2, 1.1e-3, 1e2}, {3, 1.2e-3, 1e1}, {4, 1e-2, 8}, {5, 1e-1, 7}}, 2},
      {"a straight line has no corner", {{1, 1e-3, 1e3}, {2, 1e-2, 1e2}, {3, 1e-1, 1e1}}, -1},
      {"bent away from the origin", {{1, 1e-3, 1e3}, {2, 1e-1, 5e2}, {3, 2e-1, 1e1}}, -1},
      {"two points", {{1, 1e-3, 1e3}, {2, 1e-1, 1e1}}, -1},
      {"a zero norm is no point", {{1, 1e-3, 1e3}, {2, 1.1e-3, 0}, {3, 1.2e-3, 1e1}, {4, 1e-1, 7}}, 2},
  };
  for (const SCase& c : cases) EXPECT_EQ(CDFTCalc::LCurveCorner(c.points), c.corner) << c.what;
}

namespace {

// The weights the DFT editor offers (its choices 1 to 13 and 15, and 0.2).
constexpr double kEditorWeights[] = {1e-05, 3.16e-05, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316,
                                     0.1,   0.2,      0.316,  1.0,      3.16,  10.0,    100.0};

// The adsorption branch of a shared isotherm, p/p0 below 0.995, in cm³ STP/g.
SDFTCalcInput SharedIsotherm(const std::string& file, const CDFTModelSpecBase& model) {
  SDFTCalcInput in;
  std::ifstream csv(plat::testing::SharedDataDir() + "/isotherms/" + file);
  std::string line;
  std::getline(csv, line);
  const bool bar = line.find("pressure_bar") != std::string::npos;
  while (std::getline(csv, line)) {
    std::stringstream s(line);
    std::string p, q, branch;
    if (!std::getline(s, p, ',') || !std::getline(s, q, ',') || !std::getline(s, branch)) continue;
    if (branch.rfind("ads", 0) != 0) continue;
    const double relative = std::stod(p) / (bar ? 1.01325 : 1.0);
    if (relative > 0.995) continue;
    in.firstPressures.Append(relative);
    in.firstAmounts.Append(std::stod(q) * 22.414);
  }
  in.firstModel = model;
  in.firstAdsorptive = u"N2";
  in.firstTemperature = 77.35;
  return in;
}

// |A x - b|.
double Misfit(const CNumMatrix<double>& a, const CNumVector<double>& b, const CNumVector<double>& x) {
  double s = 0;
  for (uint32_t i = 0; i < a.GetRows(); ++i) {
    double r = -b[i];
    for (uint32_t j = 0; j < a.GetColumns(); ++j) r += a(i, j) * x[j];
    s += r * r;
  }
  return std::sqrt(s);
}

// A regularised least-squares fit cannot fit the data better with a larger
// weight: the misfit of the data rows of the fits the editor scans grows
// with the weight, with and without the widths' spacing in the smoothing
// rows, on isotherms of a microporous carbon and a zirconium framework.
TEST_F(DFTCalcTest, TheDataMisfitGrowsWithTheSmoothingWeight) {
  for (const char* file : {"Takeda5A_N2_77.355.csv", "UiO-66Zr_N2_77.355.csv"}) {
    for (uint8_t adaptation : {0, 1}) {
      SDFTCalcInput in = SharedIsotherm(file, spec_);
      in.logSpacingAdaptation = adaptation;
      in.automaticRegularization = true;
      in.candidateWeights.assign(std::begin(kEditorWeights), std::end(kEditorWeights));
      CDFTCalc calc(in);
      const auto& curve = calc.GetLCurve();
      ASSERT_EQ(curve.size(), std::size(kEditorWeights)) << file;
      for (size_t i = 1; i < curve.size(); ++i)
        EXPECT_GE(curve[i].residualNorm, curve[i - 1].residualNorm * (1 - 1e-12))
            << file << " adaptation " << int(adaptation) << ": weight " << curve[i - 1].weight << " -> "
            << curve[i].weight;
    }
  }
}

// The augmented system of the direct fit (the kernel at the measured
// pressures, then the second differences times the weight's factor) for
// every weight of the editor, solved as the fit solves it and by
// scipy.optimize.nnls: the same minimum of |A x - b|.
TEST_F(DFTCalcTest, TheFitsSolveMatchesScipyAtEveryEditorWeight) {
  const SDFTCalcInput in = SharedIsotherm("Takeda5A_N2_77.355.csv", spec_);
  CDFTModel k(*CDFTModel::Load(spec_.path));
  ASSERT_TRUE(k.IsValid());
  ASSERT_EQ(k.PrepareForIsotherm(in.firstPressures, in.firstAmounts, false), 0);
  std::vector<int> rows, cols;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j)
    if (k.columnSelection[j]) cols.push_back(static_cast<int>(j));
  const int nd = static_cast<int>(rows.size()), m = static_cast<int>(cols.size());
  ASSERT_GT(nd, 100);
  ASSERT_GT(m, 50);
  double S = 0;
  for (int r : rows)
    for (int c : cols) S += k.kernel(r, c) * k.kernel(r, c);

  const std::string path = dir_.File("systems.txt");
  std::ofstream out(path);
  out.precision(17);
  std::vector<double> ours;
  for (double weight : kEditorWeights) {
    CNumMatrix<double> a(nd + m - 2, m, 0.0);
    CNumVector<double> b(nd + m - 2, 0.0);
    for (int r = 0; r < nd; ++r) {
      for (int c = 0; c < m; ++c) a(r, c) = k.kernel(rows[r], cols[c]);
      b[r] = k.measuredAmounts[rows[r]];
    }
    const double c0 = weight * std::sqrt(S / (6.0 * (m - 2)));
    for (int j = 1; j <= m - 2; ++j) {
      a(nd + j - 1, j - 1) = c0;
      a(nd + j - 1, j) = -2 * c0;
      a(nd + j - 1, j + 1) = c0;
    }
    bool valid = false;
    const CNumVector<double> x = SolveDFTNonNegative(a, b, &valid);
    ASSERT_TRUE(valid);
    ASSERT_EQ(x.GetCount(), static_cast<uint32_t>(m));
    for (double v : x) ASSERT_GE(v, 0.0);
    ours.push_back(Misfit(a, b, x));
    out << a.GetRows() << " " << m << "\n";
    for (uint32_t i = 0; i < a.GetRows(); ++i) {
      for (int c = 0; c < m; ++c) out << a(i, c) << " ";
      out << b[i] << "\n";
    }
  }
  out.close();
  const std::string script =
      "import sys, numpy as np\nfrom scipy.optimize import nnls\nf = open(sys.argv[1])\n"
      "while True:\n  h = f.readline().split()\n  if not h: break\n  m, n = int(h[0]), int(h[1])\n"
      "  s = np.array([[float(v) for v in f.readline().split()] for i in range(m)])\n"
      "  x, r = nnls(s[:, :n], s[:, n], maxiter=100 * n)\n  print(repr(r))\n";
  std::string answer;
  if (FILE* p = popen(("/usr/bin/python3 -c '" + script + "' '" + path + "' 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) answer.append(buf, got);
    pclose(p);
  }
  std::istringstream scipy(answer);
  for (size_t i = 0; i < std::size(kEditorWeights); ++i) {
    double best = 0;
    ASSERT_TRUE(scipy >> best) << answer;
    EXPECT_NEAR(ours[i], best, 1e-9 * best) << "weight " << kEditorWeights[i];
  }
}

}  // namespace
