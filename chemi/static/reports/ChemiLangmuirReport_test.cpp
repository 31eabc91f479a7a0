#include "chemi/static/reports/ChemiLangmuirReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

using statchemreporttest::CReportSample;
using Points = std::vector<std::pair<double, double>>;

namespace {

std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string F64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

class ChemiLangmuirReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
};

}  // namespace

// Bodies of the older versions and the written one: a body of versions 1
// to 4 holds the output flags alone (the first analysis, plain form), 5
// the kinds with the older plot data, 7 the first range, version 8 all
// records; the body is written as version 9, byte for byte; a newer version
// or a cut body is refused and leaves the report as new.
TEST_F(ChemiLangmuirReport, BodiesOfEveryVersion) {
  const std::string titles = std::string(80, 'a') + std::string(80, 'b') + std::string(8, '\0');
  CPlotData oldPlot;
  std::ostringstream po(std::ios::binary);
  ASSERT_TRUE(oldPlot.Save(po));
  auto bytesOf = [](auto options) {
    std::ostringstream os(std::ios::binary);
    EXPECT_TRUE(options.Save(os));
    return os.str();
  };
  // The Langmuir, isotherm and dissociative plot options as new.
  const std::string plots = bytesOf(CPlotOptions<DPressureAbs, DLangmuirTransform>()) +
                            bytesOf(CPlotOptions<DPressureAbs, DVolumeAds>()) +
                            bytesOf(CPlotOptions<DSqrtPressureAbs, DDissociativeLangmuirTransform>());
  const std::string range = "\x02" + F64(20) + F64(300) + U16(1);
  const std::string absolute = "\x02" + F64(20) + F64(300) + U16(0);
  const std::string outputs = U16(0) + U16(1) + U16(1);
  const std::string kinds = U16(1) + U16(1) + U16(1) + U16(1);

  CChemiLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
  struct Case {
    uint8_t version;
    std::string body;
    uint16_t repeat, dissociative;
    double firstUpper, secondUpper;
  } cases[] = {
      {1, titles + outputs + po.str() + po.str(), 0, 0, 1000, 1000},
      {2, titles + outputs + po.str() + po.str(), 0, 0, 1000, 1000},
      {3, titles + outputs + po.str() + po.str(), 0, 0, 1000, 1000},
      {4, titles + outputs + po.str() + po.str(), 0, 0, 1000, 1000},
      {5, titles + outputs + kinds + po.str() + po.str(), 1, 1, 1000, 1000},
      {6, titles + outputs + kinds + plots, 1, 1, 1000, 1000},
      {7, titles + outputs + kinds + plots + range, 1, 1, 300, 1000},
      {8, titles + outputs + kinds + plots + range + range, 1, 1, 300, 300},
      {9, outputs + kinds + plots + range + range, 1, 1, 300, 300},
  };
  for (const Case& c : cases) {
    std::istringstream is(std::string(1, static_cast<char>(c.version)) + c.body, std::ios::binary);
    ASSERT_TRUE(r.Load(is)) << int(c.version);
    EXPECT_EQ(r.showTabular, 0) << int(c.version);
    EXPECT_EQ(r.showIsothermPlot, 1) << int(c.version);
    EXPECT_EQ(r.useFirst, 1) << int(c.version);
    EXPECT_EQ(r.useRepeat, c.repeat) << int(c.version);
    EXPECT_EQ(r.dissociative, c.dissociative) << int(c.version);
    EXPECT_EQ(r.firstRange.GetUpper(), c.firstUpper) << int(c.version);
    EXPECT_EQ(r.secondRange.GetUpper(), c.secondUpper) << int(c.version);
    EXPECT_TRUE(r.secondRange.IsAbsolute());
    EXPECT_EQ(is.peek(), EOF) << int(c.version);
  }
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), "\x09" + outputs + kinds + plots + absolute + absolute);

  for (const std::string& bad : {"\x0a" + outputs + kinds, "\x09" + outputs + kinds.substr(0, 3)}) {
    std::istringstream is(bad, std::ios::binary);
    EXPECT_FALSE(r.Load(is));
    EXPECT_EQ(r.showTabular, 1);
    EXPECT_EQ(r.useRepeat, 0);
  }
}

// The run: the repeat analysis alone selected with one point in the fit
// range gives the too-few and cannot-fit messages and stops; the output
// kinds follow the selected pages.
TEST_F(ChemiLangmuirReport, RunMessagesAndOutputKinds) {
  CReportSample s(CFileSpec::FromNative(dir.File("r.SMP")), HRX_EDIT);
  s.SetPoints({{10, 1}, {20, 1.5}, {40, 2}}, {{10, 0.1}, {400, 0.3}});
  CChemStatReportGen gen(s, nullptr);
  CChemiLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
  r.secondRange.Set(0, 100, 0);
  r.useFirst = 0;
  r.useRepeat = 1;
  EXPECT_FALSE(r.DoPlotReport(gen));
  const auto& m = r.GetMessages();
  auto has = [&](unsigned id) { return std::find(m.begin(), m.end(), CStr(id)) != m.end(); };
  EXPECT_TRUE(has(CChemiLangmuirReportType::IDS_REPEAT_FEW));
  EXPECT_TRUE(has(CChemiLangmuirReportType::IDS_NO_REPEAT));
  EXPECT_FALSE(has(CChemiLangmuirReportType::IDS_FIRST_FEW));
  EXPECT_TRUE(r.HasMessagesOutput());
  ASSERT_TRUE(r.GetCalc(CAD::kFirst, 0));
  EXPECT_NEAR(r.GetCalc(CAD::kFirst, 0)->GetMonolayerUptake(), 3, 1e-9);

  r.ClearMessages();
  r.useFirst = 1;
  r.useRepeat = 0;
  EXPECT_TRUE(r.DoPlotReport(gen));
  EXPECT_FALSE(r.HasMessagesOutput());
  r.showTabular = r.showLangmuirPlot = 0;
  r.showIsothermPlot = 1;
  EXPECT_EQ(r.GetOutputCount(), 1);
  EXPECT_EQ(r.GetOutputKind(0), CChemiLangmuirReportType::kIsothermPlot);
  EXPECT_EQ(r.GetPageTitle(0), CStr(8164u));
}

// The tabular report: a results table and a point table per usable
// selected isotherm; a sample whose first analysis has a single fit point
// shows only the too-few-points text, whatever else is selected.
TEST_F(ChemiLangmuirReport, TabularReport) {
  auto page = [&](const Points& first, const Points& repeat, uint16_t useRepeat) {
    CReportSample s(CFileSpec::FromNative(dir.File("t.SMP")), HRX_EDIT);
    s.SetPoints(first, repeat);
    CChemStatReportGen gen(s, nullptr);
    CChemiLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
    r.useRepeat = useRepeat;
    r.DoPlotReport(gen);
    CReportModel model(CStr(u"m"));
    CReportPageData* p = model.AddPage(r.GetPageTitle(0)).get();
    const uint16_t tabular = r.HasMessagesOutput() ? 1 : 0;
    r.BuildPage(tabular, s, *p, &gen, nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  };
  const std::string text = page({{10, 1}, {20, 1.5}, {40, 2}}, {}, 0);
  EXPECT_NE(text.find("Langmuir Surface Area Report - First analysis"), std::string::npos) << text;
  EXPECT_NE(text.find("Correlation coefficient:"), std::string::npos);
  EXPECT_NE(text.find("1.000000"), std::string::npos) << "exact Langmuir points";
  EXPECT_NE(text.find(CStr(static_cast<unsigned>(CChemiLangmuirReportType::IDS_AREA)).ToUtf8()), std::string::npos);
  EXPECT_EQ(text.find("Repeat analysis"), std::string::npos) << "not selected";

  const std::string few = page({{10, 1}}, {{10, 0.1}, {20, 0.2}, {40, 0.3}}, 1);
  EXPECT_NE(few.find(CStr(static_cast<unsigned>(CChemiLangmuirReportType::IDS_FIRST_FEW)).ToUtf8()), std::string::npos)
      << few;
  EXPECT_EQ(few.find("Correlation coefficient:"), std::string::npos) << few;
}

// The plots: the isotherm is drawn up to the first falling pressure, its
// model beside it without the zero-pressure point; the Langmuir plot holds
// the transformed fit points with their fit line, an automatic axis from 0.
TEST_F(ChemiLangmuirReport, Plots) {
  CReportSample s(CFileSpec::FromNative(dir.File("g.SMP")), HRX_EDIT);
  s.SetPoints({{0, 0}, {10, 1}, {20, 1.5}, {40, 2}, {30, 1.8}, {80, 2.4}}, {});
  CChemStatReportGen gen(s, nullptr);
  CChemiLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
  r.secondRange.Set(5, 45, 0);
  r.showIsothermPlot = 1;
  ASSERT_TRUE(r.DoPlotReport(gen));
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();

  auto* iso = dynamic_cast<CReportGraphData*>(r.BuildGraph(*page, gen, nullptr, 1));
  ASSERT_TRUE(iso);
  ASSERT_EQ(iso->GetCurves().size(), 1u);
  EXPECT_EQ(iso->GetCurve(0)->GetXData()->GetNumbers(), (std::vector<double>{0, 10, 20, 40}));
  const CReportGraphCurve* modelCurve = iso->GetCurve(0)->GetTwin();
  ASSERT_TRUE(modelCurve) << "the model in the points' series";
  EXPECT_EQ(modelCurve->GetXData()->GetNumbers(), (std::vector<double>{10, 20, 40}));
  EXPECT_NEAR(modelCurve->GetYData()->GetNumbers()[1], 1.5, 1e-9);

  auto* plot = dynamic_cast<CReportGraphData*>(r.BuildGraph(*page, gen, nullptr, 0));
  ASSERT_TRUE(plot);
  ASSERT_EQ(plot->GetCurves().size(), 1u);
  EXPECT_EQ(plot->GetCurve(0)->GetXData()->GetNumbers(), (std::vector<double>{10, 20, 40, 30}));
  EXPECT_NEAR(plot->GetCurve(0)->GetYData()->GetNumbers()[2], 20, 1e-9);
  EXPECT_NE(plot->GetCurve(0)->GetFitLine(), nullptr);
  EXPECT_EQ(plot->GetAxis(1)->GetRangeMin(), 0);
}

// The options report lists the settings; the plot's axis rows only for a
// selected plot.
TEST_F(ChemiLangmuirReport, OptionsTable) {
  CChemiLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
  r.dissociative = 1;
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  ASSERT_TRUE(r.AddReportTable(*page, true, nullptr));
  const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
  for (unsigned id : {7111u, 7114u, 7101u, 8165u, 7102u})
    EXPECT_NE(text.find(CStr(id).ToUtf8()), std::string::npos) << id << "\n" << text;
  EXPECT_EQ(text.find(CStr(8166u).ToUtf8()), std::string::npos) << "the isotherm plot is off";
}
