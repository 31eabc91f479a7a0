#include "gasads/reports/FPlotReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/StreamUtil.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace modeltest;

namespace {

std::vector<SAbsPoint> Isotherm(double scale) {
  std::vector<SAbsPoint> out;
  for (int i = 1; i <= 12; ++i) {
    const double x = 0.07 * i;
    out.push_back({x * 760, scale * 100 * 0.01 * x * 760 / (1 + 0.01 * x * 760)});
  }
  return out;
}

}  // namespace

TEST(FPlotReportType, SampleAgainstItselfIsOne) {
  CModelSample sample;
  auto gad = sample.MakeData(Isotherm(1));
  CFPlotReportType f(static_cast<CCoordSubset*>(nullptr));
  f.SetReference(*gad, CFileSpec::FromNative("/data/REF.SMP"));
  GADList data{gad};
  ASSERT_TRUE(f.DoPlotReport(data, 1));
  ASSERT_EQ(f.GetSamplePoints().size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(f.GetSamplePoints()[i].y / f.GetInterpolated()[i].y, 1.0, 1e-9);
  CReportPageData table(CStr(u"t"));
  auto* points = dynamic_cast<CReportTableData*>(f.BuildPage(0, table, data, nullptr));
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->GetColumnCount(), 4u);
  EXPECT_NEAR(points->GetColumn(3)->GetCellValue(5), 1.0, 1e-9);
  CReportPageData graphPage(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(f.BuildPage(1, graphPage, data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  EXPECT_NE(graph->GetCurve(0)->GetTitle().Std().find(u"REF.SMP"), std::u16string::npos);
  // Twice the reference gives 2.
  auto twice = sample.MakeData(Isotherm(2));
  GADList doubled{twice};
  ASSERT_TRUE(f.DoPlotReport(doubled, 1));
  EXPECT_NEAR(f.GetSamplePoints()[3].y / f.GetInterpolated()[3].y, 2.0, 1e-9);
  EXPECT_FALSE(f.RunChecks(doubled));
}

TEST(FPlotReportType, ReferenceSpanAndFailures) {
  CModelSample sample;
  auto gad = sample.MakeData(Isotherm(1));
  GADList data{gad};
  CFPlotReportType f(static_cast<CCoordSubset*>(nullptr));
  // A fresh report has no reference file.
  EXPECT_FALSE(f.DoPlotReport(data, 1));
  EXPECT_TRUE(HasMessage(f, CFPlotReportType::IDS_NO_REFERENCE));
  f.referenceFile = CFileSpec::FromNative("/data/REF.SMP");
  // The span runs from the reference's first point to its largest x: sample
  // points below the first point are dropped though a later point lies lower.
  f.reference = {{0.5, 50}, {0.2, 20}, {0.8, 80}};
  EXPECT_EQ(f.Compute(*gad, f.reference), 0u);
  EXPECT_NEAR(f.GetSamplePoints().front().x, 0.56, 1e-12);
  EXPECT_NEAR(f.GetSamplePoints().back().x, 0.77, 1e-12);
  ASSERT_EQ(f.GetInterpolated().size(), 4u);
  EXPECT_NEAR(f.GetInterpolated().front().y, 56, 1e-9);  // interpolated over the whole reference
  // In ascending order the first point is the smallest.
  f.reference = {{0.2, 20}, {0.5, 50}, {0.8, 80}};
  EXPECT_EQ(f.Compute(*gad, f.reference), 0u);
  EXPECT_NEAR(f.GetSamplePoints().front().x, 0.21, 1e-12);
  // Entirely outside the sample's points; then an empty reference. Neither
  // leaves the previous values behind.
  f.reference = {{-0.5, 1}, {-0.2, 2}};
  EXPECT_EQ(f.Compute(*gad, f.reference), static_cast<unsigned>(CFPlotReportType::IDS_OUTSIDE_REFERENCE));
  EXPECT_TRUE(f.GetInterpolated().empty());
  f.reference.clear();
  EXPECT_EQ(f.Compute(*gad, f.reference), static_cast<unsigned>(CFPlotReportType::IDS_NO_REFERENCE_POINTS));
  EXPECT_TRUE(f.GetInterpolated().empty());
}

TEST(FPlotReportType, FailedOverlayDrawsNothingOfTheSample) {
  CModelSample sample("GOOD"), other("OTHER");
  auto good = sample.MakeData(Isotherm(1));
  auto overlay = other.MakeData(Isotherm(1.5));
  // The overlay's own sample has an f-plot without reference points.
  CFPlotReportType& mine = sample.Report<CFPlotReportType>(117);
  mine.SetReference(*good, CFileSpec::FromNative("/data/REF.SMP"));
  mine.plotSettings.SetFlag(kPlotAllDataSets, 1);
  CFPlotReportType& theirs = other.Report<CFPlotReportType>(117);
  theirs.referenceFile = CFileSpec::FromNative("/data/OTHER_REF.SMP");
  theirs.reference.clear();
  GADList data{good, overlay};
  CReportPageData page(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(mine.BuildPage(1, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_FALSE(graph->GetCurve(0)->HasNoPoints(false));
  EXPECT_TRUE(graph->GetCurve(1)->HasNoPoints(false));
}

TEST(FPlotReportType, RecordVersions) {
  CFPlotReportType a(static_cast<CCoordSubset*>(nullptr));
  a.reference = {{0.1, 10}, {0.2, 15}, {0.3, 18}};
  a.referenceFile = CFileSpec::FromNative("/data/REF.SMP");
  a.referenceText = CStr(u"nitrogen at 77 K");
  a.tabular = 0;
  a.GetPressureRange().Set(0.05, 0.9, 1);
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CFPlotReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.reference.size(), 3u);
  EXPECT_EQ(b.reference[2], CQdPoint(0.3, 18));
  EXPECT_EQ(b.referenceFile.GetFullPath(), a.referenceFile.GetFullPath());
  EXPECT_EQ(b.referenceText, a.referenceText);
  EXPECT_EQ(b.tabular, 0);
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 0.9);
  std::stringstream again;
  ASSERT_TRUE(b.Save(again));
  EXPECT_EQ(again.str(), bytes.str());
  // Version 1: no text (the file's path is taken), the range as two f64.
  std::stringstream v1;
  v1.put(1);
  v1 << std::string(80 * 2 + 8, '\0');
  zad::WriteLE<uint16_t>(v1, 1);
  CQdPoint(0.4, 4).Write(v1);
  a.referenceFile.Write(v1);
  zad::WriteLE<uint16_t>(v1, 1);
  zad::WriteLE<uint16_t>(v1, 1);
  CPlotData plot;
  SStreamRef ref(static_cast<std::ostream*>(&v1));
  ::Serialize(ref, static_cast<CDataContainer&>(plot));
  zad::WriteLE(v1, 0.1);
  zad::WriteLE(v1, 0.6);
  CFPlotReportType c(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(c.Load(v1));
  EXPECT_EQ(c.referenceText, a.referenceFile.GetFullPath());
  EXPECT_EQ(c.reference.size(), 1u);
  EXPECT_EQ(c.GetPressureRange().GetUpper(), 0.6);
  EXPECT_EQ(c.GetPressureRange().IsRelative(), 1);
  // Versions 2 and 3: the text is stored; version 2 keeps the two f64,
  // version 3 has the range record.
  for (uint8_t v : {2, 3}) {
    SCOPED_TRACE(static_cast<int>(v));
    std::stringstream s;
    s.put(static_cast<char>(v));
    s << std::string(80 * 2 + 8, '\0');
    zad::WriteLE<uint16_t>(s, 2);
    CQdPoint(0.1, 1).Write(s);
    CQdPoint(0.5, 5).Write(s);
    a.referenceFile.Write(s);
    CStr(u"kept").Write(s);
    zad::WriteLE<uint16_t>(s, 0);
    zad::WriteLE<uint16_t>(s, 1);
    SStreamRef r(static_cast<std::ostream*>(&s));
    ::Serialize(r, static_cast<CDataContainer&>(plot));
    if (v == 2) {
      zad::WriteLE(s, 0.2);
      zad::WriteLE(s, 0.7);
    } else {
      CPressureRange range(0.2, 0.7, 1);
      ::Serialize(r, static_cast<CDataContainer&>(range));
    }
    CFPlotReportType e(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(e.Load(s));
    EXPECT_EQ(e.referenceText, CStr(u"kept"));
    EXPECT_EQ(e.reference.size(), 2u);
    EXPECT_EQ(e.tabular, 0);
    EXPECT_EQ(e.GetPressureRange().GetUpper(), 0.7);
  }
  // A count beyond the stored points and every cut fail cleanly.
  std::string whole = bytes.str();
  std::string inflated = whole;
  inflated[1] = '\xff';
  inflated[2] = '\xff';
  std::stringstream big(inflated);
  CFPlotReportType d(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(d.Load(big));
  for (size_t n = 0; n + 1 < whole.size(); n += 5) {
    std::stringstream cut(whole.substr(0, n));
    CFPlotReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}
