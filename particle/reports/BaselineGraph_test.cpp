#include "particle/reports/BaselineGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/ParticleSampleFile.h"

namespace {

using namespace NPartlib;

std::string Bytes(CVedezeBaselineGraph& g) {
  std::ostringstream os;
  EXPECT_TRUE(g.Save(os));
  return os.str();
}

TEST(BaselineGraph, OlderRecordReadsWithoutOverlayAndIsWrittenAnew) {
  CPartReportOpt options;
  std::ostringstream v1;
  v1.put(1);
  zad::WriteLE<uint16_t>(v1, 1);
  CVedezeBaselineGraph old(options, nullptr);
  old.overlay = 3;
  std::istringstream in1(v1.str());
  ASSERT_TRUE(old.Load(in1));
  EXPECT_EQ(old.overlay, 0);
  std::ostringstream v2;
  v2.put(2);
  zad::WriteLE<uint16_t>(v2, 1);
  zad::WriteLE<uint16_t>(v2, 0);
  EXPECT_EQ(Bytes(old), v2.str());

  old.overlay = 2;
  const std::string saved = Bytes(old);
  CVedezeBaselineGraph back(options, nullptr);
  std::istringstream in2(saved);
  ASSERT_TRUE(back.Load(in2));
  EXPECT_EQ(back.overlay, 2);
  std::istringstream cut(saved.substr(0, saved.size() - 1));
  EXPECT_FALSE(back.Load(cut));
  back.Reset();
  EXPECT_EQ(back.overlay, 0);
}

TEST(BaselineGraph, PointsPlotHeightsAtTheCellBottomAndEmptyPeriodsAtZero) {
  const std::vector<SCurvePoint> points = {{0.0f, 0.0f}, {0.5e-6f, 0.002f}, {1.2f, 1e-7f}, {2.0f, 0.004f}};
  CReportGraphData graph;
  graph.AddAxis(0, 1, CStr(u"x"));
  graph.AddAxis(2, 2, CStr(u"y"));
  const CReportGraphCurve* curve = AddIntensityCurve(graph, points, 1, 2, CStr(u"c"));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetXData()->GetNumbers(), (std::vector<double>{0.01, 0.01, static_cast<double>(1.2f), 2.0}));
  const std::vector<double>& y = curve->GetYData()->GetNumbers();
  ASSERT_EQ(y.size(), 4u);
  EXPECT_DOUBLE_EQ(y[0], 0.0);
  EXPECT_NEAR(y[1], 1000.0 / 0.002, 0.1);
  EXPECT_DOUBLE_EQ(y[2], 0.0) << "a period of 0 after a reading is drawn at 0";
  EXPECT_NEAR(y[3], 1000.0 / 0.004, 0.1);
}

std::vector<SCurvePoint> Curve(float period) {
  return {{0.1f, period}, {1.0f, period * 2}, {2.5f, period * 4}};
}

class BaselineGraphPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A sample to lay over: its own baseline and tests, showing its last test.
    const std::string folder = dir.File("a-folder-with-a-rather-long-name/and-another-one-below-it");
    ASSERT_EQ(plat::MakeDirs(folder), 0);
    overlayPath = folder + "/overlay.psz";
    ASSERT_TRUE(zadtest::WriteParticleSample(overlayPath, "overlay", false, CStr(), [](CVedezeSample& s) {
      s.GetVedezeCollectedData()->GetAnalysisBaseline().GetCurve().Points() = Curve(0.003f);
      s.GetTestDataList().GetVedezeTest(2)->GetFullScale().Points() = Curve(0.005f);
      s.GetReportOptions().SetTestSelection(9);
    }));
    enteredPath = dir.File("entered.psz");
    ASSERT_TRUE(zadtest::WriteParticleSample(enteredPath, "entered", false, CStr(), [](CVedezeSample& s) {
      // As the sample page stores an entered sample.
      s.GetParticleSampleInfo()->SetEntryMode(1);
      s.SetStatus(SAMPLE_STATUS_ENTERED);
    }));
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    sample.reset(static_cast<CVedezeSample*>(
        CreateVedezeSample(CFileSpec::FromNative(dir.File("shown.psz")), HRX_EDIT)));
    ASSERT_TRUE(sample);
    CVedezeCollectedData& c = *sample->GetVedezeCollectedData();
    c.GetAnalysisBaseline().GetCurve().Points() = Curve(0.001f);
    c.GetAnalysisBaseline().DateTime() = CReportDateTime::FromTime(1797400800);
    // Tests in slots 0 and 2.
    for (unsigned slot : {0u, 1u, 2u}) {
      auto t = zadtest::ReducedLogNormalTest(12.0);
      t->GetFullScale().Points() = Curve(0.002f * static_cast<float>(slot + 1));
      ASSERT_TRUE(c.GetTestDataList().SetTest(slot, slot == 1 ? nullptr : t));
    }
  }
  void TearDown() override {
    sample.reset();
    CFileManager::Destroy();
  }

  CReportGraphData* Build(uint16_t overlay, uint16_t selection, CReportPageData& page) {
    sample->GetReportOptions().SetTestSelection(selection);
    CVedezeBaselineGraph report(sample->GetReportOptions(), nullptr);
    report.overlay = overlay;
    CPreparedData unused;
    return dynamic_cast<CReportGraphData*>(report.BuildPage(0, *sample, unused, page, nullptr));
  }
  static std::vector<CStr> Titles(const CReportGraphData& g) {
    std::vector<CStr> out;
    for (const auto& c : g.GetCurves()) out.push_back(c->GetTitle());
    return out;
  }

  plat::testing::TempDir dir;
  std::string overlayPath, enteredPath;
  std::unique_ptr<CVedezeSample> sample;
};

TEST_F(BaselineGraphPage, BaselineAndSelectedTestOnFixedInvertedAxes) {
  CReportPageData page(CStr(u"b"));
  CReportGraphData* g = Build(0, 9, page);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 650);
  const CReportGraphAxis* x = g->GetAxis(1);
  EXPECT_FALSE(x->IsLinear());
  EXPECT_FALSE(x->IsAutoMin());
  EXPECT_FALSE(x->IsAutoMax());
  EXPECT_DOUBLE_EQ(x->GetFixedMin(), 0.005);
  EXPECT_DOUBLE_EQ(x->GetFixedMax(), 3.0);
  EXPECT_TRUE(x->reversed);
  EXPECT_TRUE(g->GetAxis(2)->IsLinear());
  EXPECT_TRUE(g->GetAxis(2)->reversed);

  ASSERT_EQ(g->GetCurves().size(), 2u);
  CReportDateTime when = CReportDateTime::FromTime(1797400800);
  EXPECT_EQ(g->GetCurve(0)->GetTitle(), CStr(u"Baseline ") + when.Format());
  EXPECT_EQ(g->GetCurve(0)->GetSymbol(), 4);
  EXPECT_EQ(g->GetCurve(0)->GetDrawMode(), 3);
  EXPECT_EQ(g->GetCurve(0)->GetYData()->GetNumbers(), (std::vector<double>{1000.0 / 0.001f, 1000.0 / 0.002f, 1000.0 / 0.004f}));
  // The last test is slot 2, its full scale three times the first's periods.
  EXPECT_EQ(g->GetCurve(1)->GetTitle(), CStr(u"Full Scale (Last test)"));
  EXPECT_EQ(g->GetCurve(1)->GetSymbol(), 6);
  EXPECT_EQ(g->GetCurve(1)->GetLineColor(), GetSeriesColor(1));
  EXPECT_NEAR(g->GetCurve(1)->GetYData()->GetNumbers()[0], 1000.0 / 0.006f, 0.1);
}

TEST_F(BaselineGraphPage, OtherTestsAddEveryTestButTheShownOne) {
  CReportPageData page(CStr(u"o"));
  CReportGraphData* g = Build(1, 2, page);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(Titles(*g).size(), 3u);
  EXPECT_EQ(Titles(*g)[2], CStr(u"Full Scale (Test 1)"));
  EXPECT_EQ(g->GetCurve(2)->GetDrawMode(), 1);
  EXPECT_EQ(g->GetCurve(2)->GetLineColor(), GetSeriesColor(2));

  // With one test the overlay adds nothing.
  sample->GetVedezeCollectedData()->GetTestDataList().SetTest(2, nullptr);
  CReportPageData one(CStr(u"1"));
  EXPECT_EQ(Build(1, 0, one)->GetCurves().size(), 2u);
}

TEST_F(BaselineGraphPage, OverlayFilesAddTheirBaselineAndOwnTestUnderAShortenedPath) {
  CPartReportOpt& options = sample->GetReportOptions();
  options.GetOverlayList().Resize(8);
  options.OverlayFile(0).File = CFileSpec::FromNative(overlayPath);
  options.OverlayFile(1).File = CFileSpec::FromNative(dir.File("gone.psz"));
  options.OverlayFile(2).File = CFileSpec::FromNative(enteredPath);
  CReportPageData page(CStr(u"f"));
  CReportGraphData* g = Build(2, 0, page);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetCurves().size(), 4u);
  const CStr title = g->GetCurve(2)->GetTitle();
  EXPECT_LE(title.GetLength(), 54);
  EXPECT_GE(title.Find(u"..."), 0);
  EXPECT_GE(title.Find(u"overlay.psz"), 0);
  EXPECT_EQ(g->GetCurve(3)->GetTitle(), title);
  EXPECT_EQ(g->GetCurve(2)->GetLineColor(), GetSeriesColor(2));
  EXPECT_EQ(g->GetCurve(3)->GetDrawMode(), 1);
  EXPECT_NEAR(g->GetCurve(2)->GetYData()->GetNumbers()[0], 1000.0 / 0.003, 1e-2);
  // The overlay shows its own last test (slot 2), not the shown sample's.
  EXPECT_NEAR(g->GetCurve(3)->GetYData()->GetNumbers()[0], 1000.0 / 0.005, 1e-2);
}

TEST_F(BaselineGraphPage, EnteredDataGiveAOneCellTableWhereTheGraphWouldBe) {
  sample->GetParticleSampleInfo()->SetEntryMode(1);
  sample->SetStatus(SAMPLE_STATUS_ENTERED);
  CReportPageData page(CStr(u"e"));
  CReportTextData* before = page.AddText();
  before->SetRect(CRect4{75, 0, 775, 40}, false);
  CVedezeBaselineGraph report(sample->GetReportOptions(), nullptr);
  CPreparedData unused;
  auto* table = dynamic_cast<CReportTableData*>(report.BuildPage(0, *sample, unused, page, before));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetRect().bottom - table->GetRect().top, 75);
  EXPECT_EQ(table->GetAnchor(), before);
  ASSERT_EQ(table->GetColumnCount(), 1u);
  EXPECT_EQ(table->GetColumn(0)->width, 500);
  ASSERT_EQ(table->GetColumn(0)->GetData()->GetCount(), 1u);
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    EXPECT_EQ(dynamic_cast<CReportGraphData*>(it->get()), nullptr);
}

}  // namespace

TEST_F(BaselineGraphPage, ListedAnalyzersAddTheBaselineEachHoldsNow) {
  struct SUnit : NPartlib::IParticleAnalyzer {
    CStr name;
    const NPartlib::CBaseline* baseline = nullptr;
    CStr GetName() const override { return name; }
    const NPartlib::CBaseline* GetCurrentBaseline() const override { return baseline; }
  };
  NPartlib::CBaseline held;
  held.GetCurve().Points() = Curve(0.004f);
  SUnit first, second;
  first.name = CStr(u"Bench unit");
  first.baseline = &held;
  second.name = CStr(u"Spare unit");  // holds none
  static SUnit* units[2];
  units[0] = &first;
  units[1] = &second;
  NPartlib::SetAnalyzerAccessor([](int i) -> const NPartlib::IParticleAnalyzer* { return units[i]; }, 2);
  CReportPageData page(CStr(u"l"));
  CReportGraphData* g = Build(3, 0, page);
  NPartlib::SetAnalyzerAccessor([](int) -> const NPartlib::IParticleAnalyzer* { return nullptr; }, 0);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(Titles(*g).size(), 3u);
  EXPECT_EQ(Titles(*g)[2], CStr(u"Bench unit"));
  EXPECT_EQ(g->GetCurve(2)->GetLineColor(), GetSeriesColor(2));
  EXPECT_NEAR(g->GetCurve(2)->GetYData()->GetNumbers()[0], 1000.0 / 0.004f, 0.1);
  // None configured, as in the program: nothing more than the baseline and
  // the test.
  CReportPageData none(CStr(u"n"));
  EXPECT_EQ(Build(3, 0, none)->GetCurves().size(), 2u);
}

// A period of 1e-6 or less on the page's baseline and full-scale curves
// carries the rate read before it; only a curve that starts with one has
// nothing to carry there and draws it at 0.
TEST_F(BaselineGraphPage, ShortPeriodsCarryThePreviousRate) {
  CVedezeCollectedData& c = *sample->GetVedezeCollectedData();
  c.GetAnalysisBaseline().GetCurve().Points() = {{0.5f, 0.002f}, {1.0f, 1e-6f}, {1.5f, 0.0f}, {2.0f, 0.004f}};
  c.GetVedezeTests().GetVedezeTest(0)->GetFullScale().Points() = {{0.5f, 0.0f}, {1.0f, 0.005f}, {1.5f, 5e-7f}};
  CReportPageData page(CStr(u"s"));
  CReportGraphData* g = Build(0, 0, page);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetCurves().size(), 2u);
  const double r2 = 1000.0 / static_cast<double>(0.002f), r4 = 1000.0 / static_cast<double>(0.004f),
               r5 = 1000.0 / static_cast<double>(0.005f);
  EXPECT_EQ(g->GetCurve(0)->GetYData()->GetNumbers(), (std::vector<double>{r2, r2, r2, r4}));
  EXPECT_EQ(g->GetCurve(1)->GetYData()->GetNumbers(), (std::vector<double>{0.0, r5, r5}));
}
