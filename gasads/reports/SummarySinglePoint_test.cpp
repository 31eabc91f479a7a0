#include <gtest/gtest.h>

#include <cmath>

#include "gasads/reports/AlphaSTestSupport.h"
#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "models/BJHCalc.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using namespace alphastest;
using S = CSummaryReportType;

namespace {

constexpr double kNA = 6.02214129e23;

// The BET isotherm n_m = 10 cm3/g, C = 100 at these pressures.
std::vector<alphastest::SPoint> Bet(const std::vector<double>& pressures) {
  std::vector<alphastest::SPoint> out;
  for (double x : pressures) out.push_back({x, BetAmount(10, 100, x)});
  return out;
}

double SinglePointArea(double p, double v) { return (1 - p) * v * kNitrogenCrossSection * kNA / 2.2414e22; }

std::string RowsText(CReportTableData* t) {
  std::string out;
  if (!t || t->GetColumnCount() < 2) return out;
  for (size_t r = 0; r < t->GetColumn(0)->GetData()->GetCount(); ++r)
    out += t->GetColumn(0)->GetCellText(r).ToUtf8() + " | " + t->GetColumn(1)->GetCellText(r).ToUtf8() + "\n";
  return out;
}

}  // namespace

TEST(SummarySinglePoint, AreaAtTheStoredOrTheAutomaticPressure) {
  const std::vector<double> pressures = {0.04, 0.08, 0.12, 0.19, 0.23, 0.28, 0.33, 0.4};
  struct Case {
    const char* what;
    double stored;
    double betFrom, betTo;
    double usedPressure;
    double workingPressure;
  } cases[] = {
      {"stored 0.2: nearest point 0.19, working pressure stays", 0.2, 0.05, 0.30, 0.19, 0.2},
      {"automatic: nearest 0.3 inside 0.05-0.30", 0, 0.05, 0.30, 0.28, 0.28},
      {"automatic: the narrower BET range bounds it", 0, 0.05, 0.2, 0.19, 0.19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample;
    S& s = *sample.Summary();
    sample.Bet()->SetBETRange(c.betFrom, c.betTo);
    s.SetRangePressure(S::kRangeSurfaceArea, c.stored);
    auto gad = sample.MakeData(Bet(pressures));
    ASSERT_TRUE(s.ComputeSinglePointArea(*gad));
    EXPECT_NEAR(s.GetSinglePointArea(), SinglePointArea(c.usedPressure, BetAmount(10, 100, c.usedPressure)), 1e-9);
    EXPECT_DOUBLE_EQ(s.GetRangePressure(S::kRangeSurfaceArea), c.workingPressure);
  }
  // Automatic without a BET report type: nothing computed, nothing changed.
  CReportSample noBet({100, 105});
  S& s = *noBet.Summary();
  s.SetRangePressure(S::kRangeSurfaceArea, 0);
  auto gad = noBet.MakeData(Bet(pressures));
  EXPECT_FALSE(s.ComputeSinglePointArea(*gad));
  EXPECT_FALSE(s.HasSinglePointArea());
  EXPECT_EQ(s.GetRangePressure(S::kRangeSurfaceArea), 0);
}

TEST(SummarySinglePoint, TotalPoreVolumesAndTheirWidths) {
  // Adsorption up to 0.99, desorption back from 0.99.
  const std::vector<alphastest::SPoint> ads = {{0.1, 50}, {0.5, 150}, {0.9, 300}, {0.99, 330}};
  const std::vector<alphastest::SPoint> des = {{0.99, 330}, {0.9, 320}, {0.5, 170}};
  struct Case {
    const char* what;
    double pressure;
    bool withBjh;
    bool width;
  } cases[] = {
      {"0.95 with BJH: volume and width", 0.95, true, true},
      {"0.95 without BJH: width 0", 0.95, false, false},
      {"0.9999: the last point, no width", 0.9999, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample;
    S& s = *sample.Summary();
    s.SetRangePressure(S::kRangeAdsorptionVolume, c.pressure);
    s.SetRangePressure(S::kRangeDesorptionVolume, c.pressure);
    auto gad = sample.MakeData(ads, des);
    ASSERT_TRUE(s.ComputeTotalPoreVolumes(GADList{gad}, c.withBjh ? sample.BJHAd() : nullptr));
    ASSERT_TRUE(s.HasPoreVolume(0));
    ASSERT_TRUE(s.HasPoreVolume(1));
    if (c.pressure > 0.99) {
      // Beyond the points: the end point and its pressure are used.
      EXPECT_NEAR(s.GetPoreVolume(0), 330 * kNitrogenDensity, 1e-12);
      EXPECT_DOUBLE_EQ(s.GetRangePressure(S::kRangeAdsorptionVolume), 0.99);
    } else {
      EXPECT_GT(s.GetPoreVolume(0), 300 * kNitrogenDensity);
      EXPECT_LT(s.GetPoreVolume(0), 330 * kNitrogenDensity);
    }
    if (c.width) {
      CBJHAdReportType& bjh = *sample.BJHAd();
      const double expected = PoreDiameterAtPressure(0.95, bjh.adsorbateParameters.Find("N2"),
                                                     bjh.GetCurrentThicknessCurve()->Function());
      EXPECT_GT(expected, 100);
      EXPECT_NEAR(s.GetPoreVolumeWidth(0), expected, 1e-9);
    } else {
      EXPECT_EQ(s.GetPoreVolumeWidth(0), 0);
    }
  }
  // No usable point: not computed.
  CReportSample sample;
  S& s = *sample.Summary();
  auto empty = sample.MakeData({});
  EXPECT_FALSE(s.ComputeTotalPoreVolumes(GADList{empty}, nullptr));
  EXPECT_FALSE(s.HasPoreVolume(0));
}

TEST(SummarySinglePoint, AveragePoreWidthAndItsAreaSource) {
  // 0.5 cm3/g liquid at p/p0 0.95.
  const double amount = 0.5 / kNitrogenDensity;
  CReportSample sample;
  S& s = *sample.Summary();
  auto gad = sample.MakeData({{0.5, 100}, {0.95, amount}});
  const GADList data{gad};
  ASSERT_TRUE(s.ComputeTotalPoreVolumes(data, nullptr));
  ASSERT_NEAR(s.GetPoreVolume(0), 0.5, 1e-12);
  // No area at all: false, nothing set.
  EXPECT_FALSE(s.ComputeAveragePoreWidthsFromAreas(data, 0, 0, nullptr));
  EXPECT_FALSE(s.HasAverageWidth(0));
  // BET area 0, Langmuir 150 m2/g.
  ASSERT_TRUE(s.ComputeAveragePoreWidthsFromAreas(data, 0, 150, nullptr));
  EXPECT_NEAR(s.GetAverageWidth(0), 4 * 0.5 / 150 * 1e4, 1e-9);
  EXPECT_EQ(DPoreWidth3(s.GetAverageWidth(0)).Format(), CStr(u"133.333"));
  EXPECT_EQ(s.GetAreaSource(), CStr(6066u));
  ASSERT_TRUE(s.ComputeAveragePoreWidthsFromAreas(data, 200, 150, nullptr));
  EXPECT_NEAR(s.GetAverageWidth(0), 100, 1e-9);
  EXPECT_EQ(s.GetAreaSource(), CStr(6065u));
}

TEST(SummarySinglePoint, ParticleSizeAndPorosity) {
  EXPECT_NEAR(S::MakeNanoparticleSize(2.0, 300), 6 / 600.0 * 1e4, 1e-12);
  EXPECT_EQ(S::MakeNanoparticleSize(0, 300), 0);
  EXPECT_EQ(S::MakeNanoparticleSize(2.0, 0), 0);
  EXPECT_NEAR(S::MakePorosity(0.5, 2.0), 0.5 * 100 / (0.5 + 0.5), 1e-12);
  EXPECT_EQ(S::MakePorosity(0.5, 0), 0);
  EXPECT_EQ(S::MakePorosity(-2, 0.5), 0);  // 1/0.5 - 2 = 0
}

TEST(SummarySinglePoint, RowsForTheIsothermEditor) {
  CReportSample sample({100, 103});
  S& s = *sample.Summary();
  s.SetRangePressure(S::kRangeSurfaceArea, 0.2);
  s.SetRangeEnabled(S::kRangeDesorptionVolume, false);
  auto gad = sample.MakeData(Bet({0.1, 0.2, 0.3, 0.9, 0.95, 0.98}));
  CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
  s.AddSinglePointRows(table, GADList{gad});
  auto item = table.TakeItem();
  const std::string text = RowsText(item.get());
  // Adsorption available; desorption switched off; width not available
  // without a BJH type.
  EXPECT_NE(text.find(CStr(6181u).ToUtf8()), std::string::npos);
  EXPECT_NE(text.find("0.9500"), std::string::npos) << text;
  EXPECT_NE(text.find(CStr(5069u).ToUtf8()), std::string::npos) << text;
  const double area = SinglePointArea(0.2, BetAmount(10, 100, 0.2));
  EXPECT_NE(text.find(DSurfaceArea(area).Format().ToUtf8()), std::string::npos) << text;
  EXPECT_NE(text.find(CStr(6168u).ToUtf8()), std::string::npos) << text;
}

// The isotherm editor's single-point rows name the pore dimension chosen and
// give the bound of each pore volume in it: the Kelvin width at 0.95, and
// half of it once radius is chosen.
TEST(SummarySinglePoint, TheEditorsPoreBoundStandsInTheChosenDimension) {
  const int32_t saved = UnitSelection_BJHPoreDim()->GetCurrent();
  CReportSample sample({100, 103, 106});
  S& s = *sample.Summary();
  auto gad = sample.MakeData(Bet({0.1, 0.2, 0.3, 0.9, 0.95, 0.98}));
  auto bound = [&](int32_t dimension) {
    UnitSelection_BJHPoreDim()->Select(dimension);
    CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
    s.AddSinglePointRows(table, GADList{gad});
    auto item = table.TakeItem();
    const std::string text = RowsText(item.get());
    const std::string label = FormatTextWith(CStr(6184u), UnitSelection_BJHPoreDim()->GetChoiceLabel().MakeLower().ToWide()).ToUtf8();
    const size_t row = text.find(label + " | ");
    return row == std::string::npos ? std::nan("") : std::strtod(text.c_str() + row + label.size() + 3, nullptr);
  };
  const double width = bound(29), radius = bound(30);
  UnitSelection_BJHPoreDim()->Select(saved);
  EXPECT_GT(width, 100);
  EXPECT_NEAR(radius, width / 2, 1e-3 * width);
}

// No liquid density at the bath temperature (a factor of 0): no total pore
// volume for anyone who asks (the editor's rows, the pass/fail test, SPC,
// the 4V/A widths built on it), and the editor's rows say why; the same
// points with a factor give 0.00155 x the amount at 0.95.
TEST(SummarySinglePoint, NoLiquidDensityGivesNoPoreVolumeAnywhere) {
  CReportSample sample({100, 103});
  S& s = *sample.Summary();
  auto gad = sample.MakeData(Bet({0.1, 0.2, 0.3, 0.9, 0.95, 0.98}));
  gad->densityConversion = 0.00155;
  ASSERT_TRUE(s.ComputeTotalPoreVolumes(GADList{gad}, nullptr));
  ASSERT_TRUE(s.HasPoreVolume(0));
  EXPECT_NEAR(s.GetPoreVolume(0), 0.00155 * BetAmount(10, 100, 0.95), 1e-9);

  gad->densityConversion = 0;
  EXPECT_FALSE(s.ComputeTotalPoreVolumes(GADList{gad}, nullptr));
  EXPECT_FALSE(s.HasPoreVolume(0));
  EXPECT_FALSE(s.HasPoreVolume(1));
  double p = 0.95;
  EXPECT_FALSE(S::TotalPoreVolumeAt(*gad, 0, p).has_value());
  s.ComputeAveragePoreWidthsFromAreas(GADList{gad}, 200, 0, nullptr);
  EXPECT_FALSE(s.HasAverageWidth(0));
  CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
  s.AddSinglePointRows(table, GADList{gad});
  auto item = table.TakeItem();
  const std::string text = RowsText(item.get());
  EXPECT_NE(text.find(CStr(26603u).ToUtf8()), std::string::npos) << text;
  EXPECT_EQ(text.find("0.000000"), std::string::npos) << text;
}
