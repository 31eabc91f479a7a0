#include "gasads/ui/ModelReportEditors.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/reports/TemkinReportType.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

const plat::Color kWarning = plat::Rgb(255, 255, 0);

class ModelReportEditorsTest : public gasspctest::CSampleFolder {
 protected:
  void SetUp() override {
    gasspctest::CSampleFolder::SetUp();
    log = seltest::InstallRecordingLog();
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 900, 700}));
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 560}, &main);
  }
  void TearDown() override {
    CFPlotEditor::SetFileChooserForTests({});
    if (frame.Exists()) frame.DestroyWindow();
    main.DestroyWindow();
    plat::SetMainWindow(nullptr);
    gasspctest::CSampleFolder::TearDown();
  }
  template <class E, class R>
  E* Open(R& report) {
    auto* page = new E(report, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    if (!frame.GetPages().empty()) frame.ShowPage(static_cast<int>(frame.GetPages().size()) - 1);
    ui.Process();
    return page;
  }
  // Types a minimum above the maximum: the minimum is marked; a smaller one
  // clears the mark.
  void ExpectPairWarns(plat::Window& w, int lo, int hi, const char16_t* high, const char16_t* low,
                       const char16_t* ok) {
    SCOPED_TRACE(lo);
    ui.ClearText(w, hi);
    ui.Type(w, hi, high);
    ui.ClearText(w, lo);
    ui.Type(w, lo, low);
    EXPECT_EQ(ui.Background(w, lo), kWarning);
    ui.ClearText(w, lo);
    ui.Type(w, lo, ok);
    EXPECT_NE(ui.Background(w, lo), kWarning);
  }

  seltest::SLogHandles log;
  plat::MainFrame main;
  CContainer frame;
  UiHarness ui;
};

}  // namespace

// Unchecking the plot closes every plot option; checking it again gives the
// ranges back the state their automatic boxes ask for. Both range pairs warn.
TEST_F(ModelReportEditorsTest, FPlotEnableRulesAndPairs) {
  CFPlotReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  report.plot = 1;
  report.plotSettings.SetFlag(kPlotAutoX, 1);
  report.plotSettings.SetFlag(kPlotAutoY, 0);
  CFPlotEditor* page = Open<CFPlotEditor>(report);
  ASSERT_TRUE(page->Exists());
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_PLOT_Y_MIN));
  ui.Click(*page, IDC_MODEL_PLOT);
  for (int id : {IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_X_MAX, IDC_MODEL_PLOT_Y_MIN, IDC_MODEL_PLOT_Y_MAX,
                 IDC_MODEL_PLOT_OVERLAY, IDC_MODEL_PLOT_AUTO_X, IDC_MODEL_PLOT_AUTO_Y})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, IDC_MODEL_PLOT);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_MIN));
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_PLOT_Y_MAX));
  ui.Click(*page, IDC_MODEL_PLOT_AUTO_X);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_MIN));
  ExpectPairWarns(*page, IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_X_MAX, u"0.2", u"0.5", u"0.1");
  ExpectPairWarns(*page, IDC_MODEL_PLOT_Y_MIN, IDC_MODEL_PLOT_Y_MAX, u"2", u"5", u"1");
  EXPECT_TRUE(ui.Grab(*page, UiHarness::OutputPath("fplot-options.png")));
  EXPECT_EQ(report.plotSettings.GetFlag(kPlotAutoX), 0);
  EXPECT_DOUBLE_EQ(report.plotSettings.GetCorner(kPlotMinCorner).x, 0.1);
}

// Choosing a reference sample reads its isotherm, shows its path and marks
// the form modified; cancelling changes nothing; a file that is no sample is
// shown and keeps the reference the report had.
TEST_F(ModelReportEditorsTest, FPlotReferenceSample) {
  const CFileSpec sample = WriteSample("REF1.SMP", gasspctest::kFourPoints);
  const std::string junk = dir.File("JUNK.SMP");
  ASSERT_EQ(plat::WriteFileAtomic(junk, "not a sample"), 0);
  CFPlotReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  CFPlotEditor* page = Open<CFPlotEditor>(report);
  ASSERT_TRUE(page->Exists());

  CFPlotEditor::SetFileChooserForTests([](CFileSpec&) { return false; });
  ui.Click(*page, IDC_FPLOT_BROWSE);
  EXPECT_FALSE(page->IsModified());
  EXPECT_TRUE(report.referenceFile.GetDisplayPath().IsEmpty());

  CFPlotEditor::SetFileChooserForTests([&](CFileSpec& f) {
    f = sample;
    return true;
  });
  ui.Click(*page, IDC_FPLOT_BROWSE);
  EXPECT_TRUE(page->IsModified());
  ASSERT_EQ(report.reference.size(), 4u) << "adsorption and desorption rows in table order";
  EXPECT_NEAR(report.reference[0].x, 0.05, 1e-9);
  EXPECT_NEAR(report.reference[3].x, 0.1, 1e-9);
  EXPECT_GT(report.reference[2].y, report.reference[0].y);
  EXPECT_EQ(CStr(ui.Text(*page, IDC_FPLOT_REFERENCE)), sample.GetDisplayPath());

  CFPlotEditor::SetFileChooserForTests([&](CFileSpec& f) {
    f = CFileSpec::FromNative(junk);
    return true;
  });
  log.shown->clear();
  ui.Click(*page, IDC_FPLOT_BROWSE);
  EXPECT_EQ(report.reference.size(), 4u);
  EXPECT_EQ(CStr(ui.Text(*page, IDC_FPLOT_REFERENCE)), sample.GetDisplayPath());
  ASSERT_EQ(log.shown->size(), 1u);
  EXPECT_NE(log.shown->front().text.find("JUNK.SMP"), std::string::npos);
}

// The fixed-capacity box opens the capacity; the first plot closes its
// options and ranges, the second only its boxes; the pairs that have a
// min/max check warn, the first plot's x pair has none; the optional flags
// are shown where the template has them.
TEST_F(ModelReportEditorsTest, FreundlichEnableRulesAndPairs) {
  CFreundlichReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  report.relativeToMonolayer = 0;
  report.logLogPlot = 1;
  report.isothermPlot = 0;
  report.logLogSettings.SetFlag(kPlotAutoX, 0);
  report.logLogSettings.SetFlag(kPlotAutoY, 0);
  report.isothermSettings.SetFlag(kPlotAutoX, 0);
  report.isothermSettings.SetFlag(kPlotAutoY, 0);
  report.options = {0, 1, 0};
  CFreundlichEditor* page = Open<CFreundlichEditor>(report);
  ASSERT_TRUE(page->Exists());
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_CAPACITY));
  ui.Click(*page, IDC_MODEL_FIXED_CAPACITY);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_CAPACITY));
  EXPECT_EQ(ui.Check(*page, IDC_MODEL_OPTION_FIRST + 1), plat::BST_CHECKED);
  ui.Click(*page, IDC_MODEL_OPTION_FIRST);
  EXPECT_EQ(report.options[0], 1);
  for (int id : {IDC_MODEL_ISO_OVERLAY, IDC_MODEL_ISO_AUTO_X, IDC_MODEL_ISO_AUTO_Y})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_ISO_X_MIN)) << "the second plot's range follows its automatic box";
  ui.Click(*page, IDC_MODEL_PLOT_AUTO_X);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_MIN));
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_UNIT));
  ui.Click(*page, IDC_MODEL_PLOT_AUTO_X);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_PLOT_X_UNIT));
  ui.Click(*page, IDC_MODEL_PLOT);
  for (int id : {IDC_MODEL_PLOT_X_MIN, IDC_MODEL_PLOT_Y_MAX, IDC_MODEL_PLOT_OVERLAY, IDC_MODEL_PLOT_AUTO_Y})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, IDC_MODEL_PLOT);
  ui.Click(*page, IDC_MODEL_ISO);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_MODEL_ISO_AUTO_Y));
  ui.Click(*page, IDC_MODEL_ISO_AUTO_Y);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_MODEL_ISO_Y_MIN));
  ui.Click(*page, IDC_MODEL_ISO_AUTO_Y);

  ExpectPairWarns(*page, IDC_MODEL_PLOT_Y_MIN, IDC_MODEL_PLOT_Y_MAX, u"1", u"2", u"-1");
  ExpectPairWarns(*page, IDC_MODEL_ISO_X_MIN, IDC_MODEL_ISO_X_MAX, u"2", u"5", u"1");
  ExpectPairWarns(*page, IDC_MODEL_ISO_Y_MIN, IDC_MODEL_ISO_Y_MAX, u"2", u"5", u"1");
  ui.ClearText(*page, IDC_MODEL_PLOT_X_MAX);
  ui.Type(*page, IDC_MODEL_PLOT_X_MAX, u"1");
  ui.ClearText(*page, IDC_MODEL_PLOT_X_MIN);
  ui.Type(*page, IDC_MODEL_PLOT_X_MIN, u"2");
  EXPECT_NE(ui.Background(*page, IDC_MODEL_PLOT_X_MIN), kWarning);
  EXPECT_TRUE(ui.Grab(*page, UiHarness::OutputPath("freundlich-options.png")));
}

// The Temkin layout has no optional flags: their values stay as stored. A
// heat of adsorption below the field's minimum is raised to it.
TEST_F(ModelReportEditorsTest, TemkinHeatAndFlags) {
  CTemkinReportType report(static_cast<CCoordSubset*>(nullptr));
  report.Reset();
  report.useHeat = 1;
  report.heat = 0;
  report.options = {0, 1, 1};
  report.temkinPlot = 1;
  report.temkinSettings.SetFlag(kPlotAutoY, 0);
  CTemkinEditor* page = Open<CTemkinEditor>(report);
  ASSERT_TRUE(page->Exists());
  EXPECT_FALSE(ui.Has(*page, IDC_MODEL_OPTION_FIRST));
  EXPECT_DOUBLE_EQ(report.heat, HeatOfAdsorptionFmt().minimum);
  EXPECT_EQ(CStr(ui.Text(*page, IDC_TEMKIN_HEAT)).Trim(), HeatOfAdsorptionFmt().FormatField(report.heat).Trim());
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_TEMKIN_HEAT));
  ui.Click(*page, IDC_TEMKIN_FIXED_HEAT);
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_TEMKIN_HEAT));
  EXPECT_EQ(report.useHeat, 0);
  ExpectPairWarns(*page, IDC_MODEL_PLOT_Y_MIN, IDC_MODEL_PLOT_Y_MAX, u"2", u"5", u"1");
  EXPECT_EQ(report.options[1], 1);
  EXPECT_EQ(report.options[2], 1);
}

// Each report list id gets its options form; the form opens in a frame only.
TEST_F(ModelReportEditorsTest, InstalledUnderTheListIds) {
  InstallModelReportEditors();
  for (uint16_t id : {uint16_t(CFPlotReportType::kListId), uint16_t(CFreundlichReportType::kListId),
                      uint16_t(CTemkinReportType::kListId)}) {
    const SReportEditors* e = CReportType::FindEditors(id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_TRUE(e->options);
    EXPECT_FALSE(e->interactive);
  }
  CTemkinReportType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(report.EditWithDialogs(nullptr));
  EXPECT_TRUE(report.EditWithDialogs(&frame));
  for (uint16_t id : {uint16_t(CFPlotReportType::kListId), uint16_t(CFreundlichReportType::kListId),
                      uint16_t(CTemkinReportType::kListId)})
    CReportType::SetEditors(id, {});
}
