#include "gasads/reports/AlphaSReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/reports/AlphaSTestSupport.h"
#include "gasads/reports/AlsFile.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using namespace alphastest;
using gasadsreporttest::LoadFrom;
using gasadsreporttest::Saved;

namespace {

bool HasMessage(const CReport& r, unsigned id) {
  for (const CStr& m : r.GetMessages())
    if (m == CStr(id)) return true;
  return false;
}

// The texts of a table's cells, label and value joined by " | ", one line a row.
std::string TableText(CReportTableData* t) {
  std::string out;
  if (!t) return out;
  const size_t columns = t->GetColumnCount();
  const size_t rows = columns ? t->GetColumn(0)->GetData()->GetCount() : 0;
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns; ++c) out += (c ? " | " : "") + t->GetColumn(c)->GetCellText(r).ToUtf8();
    out += "\n";
  }
  return out;
}

// A reference made from a synthetic non-porous isotherm (BET, C = 100,
// n_m = 10 cm3/g), dense enough for the spline to follow it.
std::vector<SPoint> SyntheticReference() {
  std::vector<SPoint> out;
  for (double x = 0.01; x <= 0.901; x += 0.01) out.push_back({x, BetAmount(10, 100, x)});
  return out;
}

std::vector<SPoint> Scaled(const std::vector<SPoint>& points, double k) {
  std::vector<SPoint> out;
  for (const SPoint& p : points) out.push_back({p.relative, k * p.quantity});
  return out;
}

}  // namespace

// A sample equal to k times the reference has k times the reference's area,
// the reference's n(0.4) taken from its own amounts; the intercept
// (micropore volume) is 0.
TEST(AlphaSReportType, ScaledReferenceGivesScaledArea) {
  struct Case {
    const char* what;
    std::vector<SPoint> referencePoints;
    double referenceArea;
    double lower, upper;
  };
  double lichroArea = 0;
  const std::vector<SPoint> lichro = StandardIsotherm("LiChrospher Si-1000 silica.csv", &lichroArea);
  ASSERT_NEAR(lichroArea, 26.116, 1e-9);
  ASSERT_GT(lichro.size(), 50u);
  const Case cases[] = {
      {"LiChrospher Si-1000", lichro, lichroArea, 0.5, 1.5},
      {"synthetic", SyntheticReference(), 43.53, 0.6, 1.4},
  };
  for (const Case& c : cases) {
    for (double k : {1.0, 2.5, 0.3}) {
      SCOPED_TRACE(std::string(c.what) + " k=" + std::to_string(k));
      CReportSample sample;
      CAlphaSReportType& a = *sample.AlphaS();
      a.reference = AlphaSReference(c.referencePoints);
      a.referenceArea = c.referenceArea;
      a.SetAlphaSRange(c.lower, c.upper);
      // The synthetic sample sits between the reference's points.
      std::vector<SPoint> pts = Scaled(c.referencePoints, k);
      if (c.referenceArea != lichroArea)
        for (SPoint& p : pts) p = {p.relative + 0.005, k * BetAmount(10, 100, p.relative + 0.005)};
      auto gad = sample.MakeData(pts);
      ASSERT_TRUE(a.DoPlotReport(DataSets({gad}), 1));
      const double n04 = AmountAt04(c.referencePoints);
      EXPECT_NEAR(a.GetFit().GetSlope(), k * n04, k * n04 * 2e-3);
      EXPECT_NEAR(a.MicroporeVolume(*gad), 0, 2e-4 * k);
      DSurfaceArea0 area;
      ASSERT_TRUE(a.ComputeSurfaceArea(area));
      EXPECT_NEAR(area.GetValue(), k * c.referenceArea, k * c.referenceArea * 2e-3);
    }
  }
}

// A microporous sample: reference plus a constant filled volume gives the
// micropore volume from the intercept and leaves the slope alone.
TEST(AlphaSReportType, InterceptGivesMicroporeVolume) {
  const std::vector<SPoint> ref = StandardIsotherm("LiChrospher Si-1000 silica.csv");
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.reference = AlphaSReference(ref);
  a.SetAlphaSRange(0.8, 1.6);
  std::vector<SPoint> pts;
  for (const SPoint& p : ref) pts.push_back({p.relative, 3 * p.quantity + 50});
  auto gad = sample.MakeData(pts);
  ASSERT_TRUE(a.DoPlotReport(DataSets({gad}), 1));
  EXPECT_NEAR(a.GetFit().GetIntercept(), 50, 1e-6);
  EXPECT_NEAR(a.MicroporeVolume(*gad), 50 * kNitrogenDensity, 1e-9);
  EXPECT_NEAR(a.GetFit().GetCorrelation(), 1, 1e-12);
}

TEST(AlphaSReportType, TransformEdgeCases) {
  // Reference 0.1 .. 0.5 with alpha-s = 2.5 p (linear, so the spline is exact).
  std::vector<CQdPoint> linear;
  for (int k = 2; k <= 10; ++k) linear.emplace_back(k / 20.0, 2.5 * (k / 20.0));
  struct Case {
    const char* what;
    std::vector<CQdPoint> reference;
    double lower, upper;
    std::vector<double> pressures;
    std::vector<short> inReference;
    bool fitted;
  } cases[] = {
      {"default reference", {CQdPoint(1e-9, 1e-4)}, 0.2, 0.4, {0.05, 0.1, 0.2, 0.3}, {0, 0, 0, 0}, false},
      {"span ends included, just outside excluded", linear, 0, 10, {0.0999, 0.1, 0.3, 0.5, 0.5001},
       {0, 1, 1, 1, 0}, true},
      {"lower above upper", linear, 0.8, 0.4, {0.2, 0.25, 0.3}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReportSample sample;
    CAlphaSReportType& a = *sample.AlphaS();
    a.reference = c.reference;
    a.SetAlphaSRange(c.lower, c.upper);
    std::vector<SPoint> pts;
    for (double x : c.pressures) pts.push_back({x, 100 * x});
    auto gad = sample.MakeData(pts);
    const bool ok = a.DoPlotReport(DataSets({gad}), 1);
    EXPECT_EQ(ok, c.fitted);
    EXPECT_EQ(a.GetInReference(), c.inReference);
    for (size_t i = 0; i < c.inReference.size(); ++i)
      if (!c.inReference[i]) {
        EXPECT_EQ(a.GetAlphaSPoints()[i], CQdPoint(-1, -1));
      } else if (c.reference.size() > 1) {
        EXPECT_NEAR(a.GetAlphaSPoints()[i].x, 2.5 * c.pressures[i], 1e-12);
      }
    EXPECT_EQ(HasMessage(a, CAlphaSReportType::IDS_TOO_FEW_IN_RANGE), !c.fitted);
    EXPECT_EQ(a.HasFailed(), !c.fitted);
  }
}

TEST(AlphaSReportType, TwoPointsInRangeFitWithoutErrors) {
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.reference = {CQdPoint(0.1, 0.25), CQdPoint(0.5, 1.25)};
  a.SetAlphaSRange(0.4, 0.9);
  auto gad = sample.MakeData({{0.12, 10}, {0.2, 20}, {0.3, 35}, {0.45, 50}});
  ASSERT_TRUE(a.DoPlotReport(DataSets({gad}), 1));
  EXPECT_TRUE(a.GetFit().IsValid());
  EXPECT_EQ(a.GetInFit(), (std::vector<short>{0, 1, 1, 0}));
  EXPECT_EQ(a.GetFit().GetSlopeError(), 0);
  EXPECT_EQ(a.GetFit().GetInterceptError(), 0);
  // The notes come once per report object.
  const size_t messages = a.GetMessages().size();
  ASSERT_TRUE(a.DoPlotReport(DataSets({gad}), 1));
  EXPECT_EQ(a.GetMessages().size(), messages);
}

// Overlays: one without alpha-s settings fails and does not inherit the
// sample's line; the 26th data set's failure is recorded; a failed overlay
// with points in the reference's span is drawn with a marked legend.
TEST(AlphaSReportType, OverlaysAndTheirFailures) {
  const std::vector<SPoint> ref = StandardIsotherm("LiChrospher Si-1000 silica.csv");
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.reference = AlphaSReference(ref);
  a.SetAlphaSRange(0.5, 1.5);
  a.plot.SetFlag(kPlotAllDataSets, 1);
  auto gad = sample.MakeData(Scaled(ref, 2));
  CReportSample bare({103, 105}, "BARE");
  auto overlay = bare.MakeData(Scaled(ref, 2));
  a.TransformDataSet(*gad);
  ASSERT_TRUE(a.GetFit().IsValid());
  a.TransformDataSet(*overlay);
  EXPECT_FALSE(a.GetFit().IsValid());
  EXPECT_EQ(a.GetFit().GetSlope(), 0);

  std::vector<std::unique_ptr<CReportSample>> others;
  GADList data{gad};
  for (int i = 1; i < CAlphaSReportType::kMaxDataSets; ++i) {
    others.push_back(std::make_unique<CReportSample>(std::initializer_list<int>{100, 116}, "O" + std::to_string(i)));
    CAlphaSReportType& o = *others.back()->AlphaS();
    o.reference = a.reference;
    if (i == 24) o.SetAlphaSRange(2, 1);
    else o.SetAlphaSRange(0.5, 1.5);
    data.push_back(i == 25 ? bare.MakeData(Scaled(ref, 2)) : others.back()->MakeData(Scaled(ref, 1)));
  }
  ASSERT_EQ(data.size(), 26u);
  ASSERT_TRUE(a.DoPlotReport(data, static_cast<uint16_t>(data.size())));
  EXPECT_TRUE(a.HasFailed());
  EXPECT_TRUE(a.IsDataSetFailed(25));
  EXPECT_TRUE(a.IsDataSetFailed(24));
  EXPECT_FALSE(a.IsDataSetFailed(23));
  EXPECT_FALSE(a.IsDataSetFailed(0));
  // Messages page, table, graph; the failed overlay's legend is marked.
  ASSERT_EQ(a.GetSelectedOutputCount(), 3);
  EXPECT_EQ(a.GetPageTitle(0), CStr(7291u) + CStr(3070u));
  EXPECT_EQ(a.GetPageTitle(2), CStr(7291u) + CStr(3072u));
  EXPECT_TRUE(a.GetPageTitle(3).IsEmpty());
  CReportPageData page{CStr()};
  auto* graph = dynamic_cast<CReportGraphData*>(a.BuildPage(2, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  bool marked = false;
  for (const auto& curve : graph->GetCurves())
    if (curve->GetTitle().ToUtf8().rfind(CStr(5421u).ToUtf8(), 0) == 0) marked = true;
  EXPECT_TRUE(marked);
}

// The table page: results with the area worked by hand; the points list
// with NaN outside the reference and the fit-range marks.
TEST(AlphaSReportType, TablePageAndPages) {
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  // Amounts of a reference with n(0.4) = 2: alpha-s = 2.5 p/p0.
  a.reference = {CQdPoint(0.1, 0.5), CQdPoint(0.3, 1.5), CQdPoint(0.5, 2.5)};
  a.referenceName = CStr(u"REF");
  a.referenceArea = 20;
  a.SetAlphaSRange(0.3, 1.3);
  auto gad = sample.MakeData({{0.05, 5}, {0.2, 20}, {0.3, 30}, {0.4, 40}, {0.6, 60}});
  GADList data = DataSets({gad});
  ASSERT_TRUE(a.DoPlotReport(data, 1));
  ASSERT_EQ(a.GetSelectedOutputCount(), 2);
  EXPECT_EQ(a.GetPageTitle(0), CStr(7291u) + CStr(3071u));
  CReportPageData page{CStr()};
  auto* results = dynamic_cast<CReportTableData*>(a.BuildPage(0, page, data, nullptr));
  ASSERT_NE(results, nullptr);
  const std::string text = TableText(results);
  EXPECT_NE(text.find(CStr(8154u).ToUtf8()), std::string::npos) << text;
  EXPECT_EQ(text.find(CStr(8155u).ToUtf8()), std::string::npos);
  // n = 100 p/p0 = 40 alpha-s: slope 40 cm3/g, area 20 m2/g x 40 / 2.
  EXPECT_NE(text.find("400.0000"), std::string::npos) << text;

  CReportTableData* points = nullptr;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<CReportTableData*>(it->get()); t && t != results) points = t;
  ASSERT_NE(points, nullptr);
  // The pressure and the quantity name their unit once, the one in force.
  for (uint16_t c : {0, 1}) {
    const std::string title = points->GetColumn(c)->GetTitleText(true).ToUtf8();
    const std::string unit = "(" + points->GetColumn(c)->GetFormat().units.GetLabel().ToUtf8() + ")";
    ASSERT_GT(unit.size(), 2u) << title;
    EXPECT_NE(title.find(unit), std::string::npos) << title;
    EXPECT_EQ(title.find('('), title.rfind('(')) << title;
  }
  const std::vector<double>& alpha = points->GetColumn(2)->GetData()->GetNumbers();
  ASSERT_EQ(alpha.size(), 5u);
  EXPECT_TRUE(std::isnan(alpha[0]));
  EXPECT_TRUE(std::isnan(alpha[4]));
  EXPECT_NEAR(alpha[2], 0.75, 1e-12);
  EXPECT_EQ(points->GetColumn(3)->GetCellText(0), CStr());
  EXPECT_EQ(points->GetColumn(3)->GetCellText(2), CStr(u"*"));
  EXPECT_EQ(points->GetColumn(3)->GetCellText(1), CStr(u"*"));
  EXPECT_EQ(points->GetColumn(3)->GetCellText(3), CStr(u"*"));

  // Table off: the graph is page 0; both off: no page at all.
  a.tableFlag = 0;
  EXPECT_EQ(a.GetSelectedOutputCount(), 1);
  EXPECT_EQ(a.GetPageTitle(0), CStr(7291u) + CStr(3072u));
  CReportPageData graphPage{CStr()};
  EXPECT_NE(dynamic_cast<CReportGraphData*>(a.BuildPage(0, graphPage, data, nullptr)), nullptr);
  a.graphFlag = 0;
  EXPECT_EQ(a.GetSelectedOutputCount(), 0);
}

TEST(AlphaSReportType, AllZeroFitListsOnlyTheNoResultsRow) {
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.referenceArea = 10;
  auto gad = sample.MakeData({{0.2, 20}, {0.3, 30}});
  CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
  a.AddResultRows(table, DataSets({gad}));
  auto item = table.TakeItem();
  const std::string text = TableText(item.get());
  EXPECT_EQ(text, CStr(5063u).ToUtf8() + " | " + CStr(7319u).ToUtf8() + "\n");
}

TEST(AlphaSReportType, OptionListing) {
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.referenceName = CStr(u"SI1000");
  a.referenceArea = 26.116;
  CReportPageData page{CStr()};
  auto* t = dynamic_cast<CReportTableData*>(a.AddReportTable(page, true, nullptr));
  const std::string text = TableText(t);
  EXPECT_NE(text.find("SI1000"), std::string::npos) << text;
  EXPECT_NE(text.find("0.2000 - 0.4000"), std::string::npos) << text;
  EXPECT_NE(text.find("26.1160"), std::string::npos) << text;
  EXPECT_EQ(text.find(CStr(6381u).ToUtf8()), std::string::npos);
  a.plot.SetFlag(kPlotAutoX, 0);
  a.plot.Corner(kPlotMinCorner).x = 0.5;
  a.plot.Corner(kPlotMaxCorner).x = 2;
  CReportPageData manual{CStr()};
  const std::string m = TableText(dynamic_cast<CReportTableData*>(a.AddReportTable(manual, true, nullptr)));
  EXPECT_NE(m.find("0.5000 - 2.0000"), std::string::npos) << m;
  a.graphFlag = 0;
  CReportPageData noGraph{CStr()};
  const std::string g = TableText(dynamic_cast<CReportTableData*>(a.AddReportTable(noGraph, true, nullptr)));
  EXPECT_EQ(g.find(CStr(6380u).ToUtf8()), std::string::npos);
}

namespace {

// A stored record of version v (1-4 with the old title block; 6 as an
// earlier build wrote it, with a copy of the reference's n(0.4) at the end).
std::string OldRecord(uint8_t v, const std::vector<CQdPoint>& ref, double lower, double upper,
                      double amountAt04 = 3.25) {
  std::ostringstream os(std::ios::binary);
  zad::WriteLE(os, v);
  if (v < 5) os.write(std::string(168, '\0').data(), 168);
  zad::WriteLE(os, static_cast<uint16_t>(ref.size()));
  for (const CQdPoint& p : ref) {
    zad::WriteLE(os, uint16_t{2});
    zad::WriteLE(os, p.x);
    zad::WriteLE(os, p.y);
  }
  zad::WriteLE(os, lower);
  zad::WriteLE(os, upper);
  if (v >= 3) {
    CPressureRange range(0.05, 0.8, 1);
    SStreamRef ref2(&os);
    ::Serialize(ref2, static_cast<CDataContainer&>(range));
  } else {
    zad::WriteLE(os, 0.05);
    zad::WriteLE(os, 0.8);
  }
  zad::WriteLE(os, uint16_t{0});
  zad::WriteLE(os, uint16_t{1});
  CPlotData plot;
  plot.SetFlag(kPlotAllDataSets, 1);
  SStreamRef ref3(&os);
  ::Serialize(ref3, static_cast<CDataContainer&>(plot));
  CStr(u"Reference").Write(os);
  if (v >= 2) zad::WriteLE(os, 12.5);
  if (v >= 6) zad::WriteLE(os, amountAt04);
  return os.str();
}

}  // namespace

TEST(AlphaSReportType, StoredVersionsAndTheOldLimitsRule) {
  const std::vector<CQdPoint> two = {CQdPoint(0.1, 0.3), CQdPoint(0.5, 1.2)};
  struct Case {
    uint8_t version;
    std::vector<CQdPoint> ref;
    double lower, upper;
    double readLower, readUpper;
  } cases[] = {
      {1, {}, 0, 1000, 0.2, 0.4},   {2, {}, 0, 1000, 0.2, 0.4}, {3, {}, 0, 1000, 0.2, 0.4},
      {3, two, 0, 1000, 0, 1000},   {4, {}, 0, 1000, 0, 1000},  {3, {}, 0.00001, 999.99999, 0.2, 0.4},
      {3, {}, 0.3, 1000, 0.3, 1000}, {5, two, 0.5, 1.5, 0.5, 1.5}, {6, two, 0.5, 1.5, 0.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.version));
    CAlphaSReportType a(static_cast<CCoordSubset*>(nullptr));
    a.Reset();
    ASSERT_TRUE(LoadFrom(a, OldRecord(c.version, c.ref, c.lower, c.upper)));
    EXPECT_EQ(a.reference, c.ref);
    EXPECT_DOUBLE_EQ(a.lowerLimit, c.readLower);
    EXPECT_DOUBLE_EQ(a.upperLimit, c.readUpper);
    EXPECT_DOUBLE_EQ(a.GetPressureRange().GetLower(), 0.05);
    EXPECT_DOUBLE_EQ(a.GetPressureRange().GetUpper(), 0.8);
    EXPECT_EQ(a.tableFlag, 0);
    EXPECT_EQ(a.graphFlag, 1);
    EXPECT_EQ(a.plot.GetFlag(kPlotAllDataSets), 1);
    EXPECT_EQ(a.referenceName, CStr(u"Reference"));
    EXPECT_DOUBLE_EQ(a.referenceArea, c.version >= 2 ? 12.5 : 0);
    // The reference's n(0.4) comes with version 6 only.
    EXPECT_DOUBLE_EQ(a.referenceAmount04, c.version >= 6 ? 3.25 : 0);
    // Written back as version 6, it reads to the same settings.
    const std::string saved = Saved(a);
    EXPECT_EQ(static_cast<uint8_t>(saved[0]), 6);
    if (c.version >= 5) {
      EXPECT_EQ(saved, OldRecord(6, c.ref, c.lower, c.upper, a.referenceAmount04)) << "byte for byte";
    }
    CAlphaSReportType b(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(LoadFrom(b, saved));
    EXPECT_EQ(b.reference, a.reference);
    EXPECT_EQ(b.lowerLimit, a.lowerLimit);
    EXPECT_EQ(b.upperLimit, a.upperLimit);
    EXPECT_EQ(b.referenceName, a.referenceName);
    EXPECT_EQ(b.referenceArea, a.referenceArea);
    EXPECT_EQ(b.referenceAmount04, a.referenceAmount04);
    EXPECT_EQ(Saved(b), saved);
  }
}

TEST(AlphaSReportType, DamagedRecordsFail) {
  const std::vector<CQdPoint> two = {CQdPoint(0.1, 0.3), CQdPoint(0.5, 1.2)};
  const std::string good = OldRecord(6, two, 0.2, 0.4);
  // Cut anywhere, the kept copy at the end included.
  for (size_t cut : {size_t{2}, size_t{10}, size_t{30}, good.size() - 11, good.size() - 3}) {
    SCOPED_TRACE(cut);
    CAlphaSReportType a(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(LoadFrom(a, good.substr(0, cut)));
  }
  // A reference of amounts gives its own n(0.4) whatever the stored one
  // holds (0.975 between its two points).
  for (double kept : {-1.0, std::nan(""), 3.25}) {
    SCOPED_TRACE(kept);
    CAlphaSReportType a(static_cast<CCoordSubset*>(nullptr));
    EXPECT_TRUE(LoadFrom(a, OldRecord(6, two, 0.2, 0.4, kept)));
    EXPECT_DOUBLE_EQ(a.GetReferenceAmountAt04(), 0.975);
  }
  std::string newer = good;
  newer[0] = 7;
  CAlphaSReportType a(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(LoadFrom(a, newer));
}

// The area from an instrument's stored record of every version and from a
// plain reference file, worked by hand: the reference's amounts are 20 p/p0
// (n(0.4) = 8, so alpha-s = 2.5 p/p0), the sample's 60 p/p0 = 24 alpha-s,
// and the area is 12.5 m2/g x 24 / 8 = 37.5 m2/g.
TEST(AlphaSReportType, StoredRecordsAndPlainReferenceFilesGiveTheHandArea) {
  const std::vector<CQdPoint> amounts = {CQdPoint(0.1, 2), CQdPoint(0.3, 6), CQdPoint(0.5, 10)};
  const std::vector<SPoint> samplePoints = {{0.2, 12}, {0.3, 18}, {0.4, 24}, {0.45, 27}};
  const auto areaOf = [&](CReportSample& sample, CAlphaSReportType& a, double& area) {
    auto gad = sample.MakeData(samplePoints);
    if (!a.DoPlotReport(DataSets({gad}), 1)) return false;
    DSurfaceArea0 out;
    if (!a.ComputeSurfaceArea(out)) return false;
    area = out.GetValue();
    return true;
  };
  for (uint8_t v = 1; v <= 6; ++v) {
    SCOPED_TRACE(int(v));
    CReportSample sample;
    CAlphaSReportType& a = *sample.AlphaS();
    ASSERT_TRUE(LoadFrom(a, OldRecord(v, amounts, 0.5, 1.3)));
    double area = -1;
    ASSERT_TRUE(areaOf(sample, a, area));
    EXPECT_NEAR(a.GetFit().GetSlope(), 24, 1e-9);
    EXPECT_NEAR(a.GetFit().GetIntercept(), 0, 1e-9);
    // Version 1 has no reference area: the area is 0.
    EXPECT_NEAR(area, v >= 2 ? 37.5 : 0, 1e-9);
  }
  const char* files[] = {"Area=12.5\r\n0.1 2\r\n0.3,6\r\n0.5\t10\r\n",
                         // as the sample export writes it: alpha-s values and the amount divided by
                         "Area=12.5\t8\n0.1\t0.25\n0.3\t0.75\n0.5\t1.25\n"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    NAlsFile::SReference ref;
    ASSERT_EQ(NAlsFile::Parse(file, ref), NAlsFile::EResult::kOk);
    EXPECT_DOUBLE_EQ(ref.amountAt04, 8);
    CReportSample sample;
    CAlphaSReportType& a = *sample.AlphaS();
    a.reference = ref.points;
    a.referenceArea = ref.area;
    a.referenceAmount04 = ref.amountAt04;
    a.SetAlphaSRange(0.5, 1.3);
    double area = -1;
    ASSERT_TRUE(areaOf(sample, a, area));
    EXPECT_NEAR(area, 37.5, 1e-9);
  }
  // A reference already divided by its n(0.4) maps the sample the same way
  // but holds no amount the area needs: without one entered there is no
  // area (not one off by that amount); with 8 entered it is
  // 12.5 x 24 / 8 = 37.5 m2/g again, and with 6 entered 12.5 x 24 / 6 = 50.
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.reference.clear();
  for (const CQdPoint& p : amounts) a.reference.emplace_back(p.x, p.y / 8);
  a.referenceArea = 12.5;
  a.SetAlphaSRange(0.5, 1.3);
  double area = -1;
  EXPECT_FALSE(areaOf(sample, a, area));
  EXPECT_NEAR(a.GetFit().GetSlope(), 24, 1e-9);
  for (const auto& [entered, expected] : {std::pair{8.0, 37.5}, std::pair{6.0, 50.0}}) {
    a.referenceAmount04 = entered;
    ASSERT_TRUE(areaOf(sample, a, area)) << entered;
    EXPECT_NEAR(area, expected, 1e-9) << entered;
  }
}

// The reflection: ten members in record order under their labels, the
// pressure range walked with its own values.
TEST(AlphaSReportType, ReflectionWalksTheTenSettings) {
  CAlphaSReportType a(static_cast<CCoordSubset*>(nullptr));
  a.Reset();
  a.GetPressureRange().Set(0.05, 0.35, 1);
  a.referenceName = CStr(u"REF");
  const NMeta::SMeta walked = NMeta::Walk(static_cast<const CAlphaSReportType&>(a));
  const auto paren = [](unsigned x, unsigned y) { return CStr(x) + CStr(u" (") + CStr(y) + CStr(u")"); };
  const CStr labels[] = {CStr(8768u),       paren(3549, 3566), paren(3550, 3566), paren(3514, 3566), CStr(3567u),
                         CStr(3568u),       CStr(3569u),       CStr(3563u),       paren(3570, 3627), CStr(7320u)};
  ASSERT_EQ(walked.members.size(), std::size(labels));
  for (size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(walked.members[i].label, labels[i]) << i;
  const NMeta::SMeta walkedRange = NMeta::Walk(a.GetPressureRange());
  ASSERT_FALSE(walked.members[3].members.empty());
  ASSERT_EQ(walked.members[3].members.size(), walkedRange.members.size());
  for (size_t i = 0; i < walkedRange.members.size(); ++i)
    EXPECT_EQ(walked.members[3].members[i].value, walkedRange.members[i].value) << i;
  EXPECT_EQ(walked.members[7].value, CStr(u"REF"));
}

TEST(AlphaSReportType, DefaultsAndIdentity) {
  CAlphaSReportType fresh(static_cast<CCoordSubset*>(nullptr));
  EXPECT_TRUE(fresh.reference.empty());
  EXPECT_EQ(fresh.lowerLimit, 1.0);
  EXPECT_EQ(fresh.upperLimit, 1.0);
  fresh.Reset();
  ASSERT_EQ(fresh.reference.size(), 1u);
  EXPECT_EQ(fresh.reference[0], CQdPoint(1e-9, 1e-4));
  EXPECT_EQ(fresh.lowerLimit, 0.2);
  EXPECT_EQ(fresh.upperLimit, 0.4);
  EXPECT_EQ(fresh.GetPressureRange().GetUpper(), 1.0);
  EXPECT_EQ(fresh.GetTypeId(), 326);
  EXPECT_EQ(fresh.GetReportListId(), 116);
  EXPECT_FALSE(fresh.DoPlotReport(GADList{}, 0));
}

namespace {

class AlphaSSampleFile : public gasspctest::CSampleFolder {};

CAlphaSReportType* AlphaSOf(CGasAdsSample& s) {
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions());
  return options ? dynamic_cast<CAlphaSReportType*>(options->GetReportList()->FindById(CAlphaSReportType::kListId))
                 : nullptr;
}

// The alpha-s area of the sample's own data set, as its report computes it.
bool SampleArea(CGasAdsSample& s, double& area) {
  CAlphaSReportType* a = AlphaSOf(s);
  if (!a) return false;
  CGasAdsReportGen run(s, nullptr);
  const GADList& data = run.GetReportData();
  if (data.empty() || !a->DoPlotReport(data, 1)) return false;
  DSurfaceArea0 result;
  if (!a->ComputeSurfaceArea(result)) return false;
  area = result.GetValue();
  return true;
}

}  // namespace

// The reference's n(0.4) comes with its points: a sample of twice the
// BP280 standard, analysed against it, keeps its area of twice the
// reference's when it is saved and opened again.
TEST_F(AlphaSSampleFile, AreaAfterSaveAndReopenIsTheAreaBefore) {
  double refArea = 0;
  const std::vector<SPoint> iso = StandardIsotherm("Cabot BP280 carbon black.csv", &refArea);
  std::string text = "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (const SPoint& p : iso) text += std::to_string(p.relative) + ", " + std::to_string(2 * p.quantity) + "\n";
  double before = 0;
  {
    auto s = Make("BP2X.SMP", text.c_str());
    ASSERT_TRUE(s);
    CAlphaSReportType* a = AlphaSOf(*s);
    ASSERT_NE(a, nullptr);
    a->reference = AlphaSReference(iso);
    a->referenceArea = refArea;
    a->SetAlphaSRange(0.5, 1.5);
    ASSERT_TRUE(SampleArea(*s, before));
    EXPECT_NEAR(before, 80.17, 80.17 * 0.01);
    Write(*s);
  }
  std::unique_ptr<CGasAdsSample> reopened(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("BP2X.SMP"), HRX_EDIT)));
  ASSERT_TRUE(reopened && reopened->IsValid());
  CAlphaSReportType* a = AlphaSOf(*reopened);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->GetReferenceAmountAt04(), AmountAt04(iso), 1e-12);
  double after = 0;
  ASSERT_TRUE(SampleArea(*reopened, after)) << "the area is still known";
  EXPECT_DOUBLE_EQ(after, before);
}
