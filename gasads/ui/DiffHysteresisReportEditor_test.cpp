#include "gasads/ui/DiffHysteresisReportEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "documents/ui/DocumentContainer.h"
#include "adsorptive/ui/DFTModelSpecEdit.h"
#include "adsorptive/ui/DFTRegularizationEdit.h"
#include "documents/testing/TestRecords.h"
#include "forms/QdComboField.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "services/IniSettings.h"

using namespace dfttest;
using plat::testing::UiHarness;

namespace {

// A sample whose report options hold the differential hysteresis report;
// its isotherm is a main scan followed by further desorption scans.
class CScanSample : public CGadSampleSource {
 public:
  CScanSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CDiffHysteresisReport(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/SCANS.SMP"); }
  CStr GetDescription() const override { return CStr(u"scans"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CDiffHysteresisReport& Type() {
    return *dynamic_cast<CDiffHysteresisReport*>(options_->GetReportList()->FindById(CDiffHysteresisReport::kListId));
  }

  // Scans from a common bottom to the given tops; each fall holds more than
  // its rise, so every series adds volume over the one before.
  std::shared_ptr<GAD> MakeData(const SKernel& kernel, const std::vector<double>& area,
                                const std::vector<double>& tops) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable main(GetReportList()), all(GetReportList());
    auto add = [](CPressureTable& t, const std::vector<SPoint>& pts) {
      for (const SPoint& p : pts) t.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    };
    for (size_t i = 0; i < tops.size(); ++i) {
      const std::vector<SPoint> rise = KernelIsotherm(kernel.table, area, i == 0 ? 1e-6 : 0.02 * 1.0001, tops[i]);
      std::vector<double> more(area);
      for (double& a : more) a *= 1.0 + 0.15 * static_cast<double>(i);
      std::vector<SPoint> fall = KernelIsotherm(kernel.table, more, 0.02, tops[i]);
      std::vector<SPoint> down(fall.rbegin(), fall.rend());
      if (!down.empty()) down.erase(down.begin());
      if (i == 0) {
        add(main, rise);
        add(main, down);
        gad->adsorptionCount = static_cast<uint16_t>(rise.size());
        gad->desorptionCount = static_cast<uint16_t>(down.size());
      }
      add(all, rise);
      add(all, down);
    }
    gad->CopyRows(main);
    gad->mnemonic = u"N2";
    gad->analysisTemperature = kTemperature;
    gad->BuildSeries(all);
    return gad;
  }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

// A sample window (document frame) to hold the pages.
class DiffHysteresisEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteCarbonKernel(dir.Path(), carbon));
    RegisterModels(dir.Path());
    static_cast<CDFTModelSpecBase&>(sample.Type().modelSpec) = carbon.spec;
    const SDFTKernelTable& t = carbon.table;
    area.resize(t.widths.GetCount());
    for (uint32_t j = 0; j < area.size(); ++j) {
      const double w = t.widths[j];
      area[j] = 200 * std::exp(-std::pow(std::log(w / 0.9), 2) / (2 * 0.3 * 0.3)) +
                60 * std::exp(-std::pow(std::log(w / 3.5), 2) / (2 * 0.4 * 0.4));
    }
    // The contour script counts as runnable; each run is counted here.
    CDiffHysteresisReport::SetInterpreterProbe([] { return true; });
    CDiffHysteresisReport::SetContourFill([this](CReportGraphExtraData&) {
      ++contourRuns;
      return CStr();
    });
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 1200, 900}));
    plat::SetMainWindow(&main);
    settings = std::make_unique<CIniSettings>(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("scans.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    ASSERT_TRUE(container->Create({0, 0, 1100, 850}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  void TearDown() override {
    container->SetModified(false);
    container.reset();
    ui.Process();
    main.DestroyWindow();
    plat::SetMainWindow(nullptr);
    CDiffHysteresisReport::SetContourFill(nullptr);
    CDiffHysteresisReport::SetInterpreterProbe(nullptr);
    CDFTModelList::Instance().Clear();
    CDFTModel::ClearCache();
  }

  // The interactive editor as a page of the sample window.
  CDiffHysteresisInteractive* OpenInteractive(const std::vector<double>& tops) {
    data = std::make_shared<GADList>(GADList{sample.MakeData(carbon, area, tops)});
    CDiffHysteresisReport& report = sample.Type();
    page = new CInteractiveReportPage(
        CDiffHysteresisReportEditor::IDD_INTERACTIVE, report, nullptr, data, container.get(),
        [&report](CInteractiveReportPage::SContext& c) -> std::unique_ptr<CInteractiveReport> {
          auto e = std::make_unique<CDiffHysteresisInteractive>(&c.page, report, c.data, c.settings, c.hooks);
          e->AddFields(c.page);
          e->Start();
          return e;
        },
        settings.get());
    ShowLastPage();
    return dynamic_cast<CDiffHysteresisInteractive*>(page->GetInteractive());
  }

  void ShowLastPage() {
    container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    ui.Process();
  }
  static std::u16string Title(const CReportGraphData& g) { return g.GetTitleItem()->GetText().Std(); }
  static bool Contains(const std::u16string& text, unsigned id) { return text.find(CStr(id).Std()) != text.npos; }

  plat::testing::TempDir dir;
  SKernel carbon;
  std::vector<double> area;
  CScanSample sample;
  std::shared_ptr<GADList> data;
  int contourRuns = 0;
  UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<CIniSettings> settings;
  std::unique_ptr<CDocumentContainer> container;
  CInteractiveReportPage* page = nullptr;
};

}  // namespace

// Four scans: the selector lists every series; selecting series 1 narrows
// the series and isotherm panes to it (with an empty difference curve);
// clearing the contour box shows the density map without running the
// contour script; the legend box puts the legends above the plots.
TEST_F(DiffHysteresisEditorTest, InteractivePanesFollowTheSelectorAndTheBoxes) {
  CDiffHysteresisInteractive* e = OpenInteractive({0.1, 0.3, 0.6, 0.9});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->GetReport().IsComplete());
  for (int pane : {0, 2, 3}) ASSERT_NE(e->GetGraphItem(pane), nullptr) << pane;
  EXPECT_EQ(e->GetGraphItem(1), nullptr);
  const size_t series = e->GetReport().GetSeriesCalcs().size();
  ASSERT_EQ(series, 4u);
  CQdComboBoxField* combo = e->GetSeriesCombo();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), 5);
  EXPECT_EQ(combo->GetLBText(0), CStr(8885u).Std());
  EXPECT_EQ(combo->GetLBText(4), u"4");
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_TRUE(Contains(Title(*e->GetGraphItem(0)), CDiffHysteresisReport::IDS_CONTOUR_TITLE));
  EXPECT_GT(contourRuns, 0);
  EXPECT_EQ(e->GetGraphItem(3)->GetCurves().size(), 4u);
  EXPECT_EQ(e->GetGraphItem(2)->GetViewFlag(), 0);

  // Series 1: its distribution and an empty difference; its isotherm alone.
  int recalcs = e->GetRecalculations();
  ui.SelectListItem(*page, IDC_HYST_SERIES, 1);
  ui.Process();
  EXPECT_EQ(e->GetSeriesSelection(), 1);
  EXPECT_EQ(e->GetRecalculations(), recalcs + 1);
  const CReportGraphData& dist = *e->GetGraphItem(2);
  ASSERT_EQ(dist.GetCurves().size(), 2u);
  EXPECT_FALSE(dist.GetCurve(0)->HasNoPoints(false));
  EXPECT_TRUE(dist.GetCurve(1)->HasNoPoints(false));
  ASSERT_EQ(e->GetGraphItem(3)->GetCurves().size(), 1u);
  EXPECT_NE(e->GetGraphItem(3)->GetCurve(0)->GetTitle().Std().find(u"+"), std::u16string::npos);
  // The selection survives the rebuilt selector.
  EXPECT_EQ(combo->GetCurSel(), 1);
  // Series 3: series 2 and 3 on both panes.
  ui.SelectListItem(*page, IDC_HYST_SERIES, 3);
  ui.Process();
  EXPECT_EQ(e->GetGraphItem(2)->GetCurves().size(), 3u);
  EXPECT_EQ(e->GetGraphItem(3)->GetCurves().size(), 2u);

  // The density map, and no contour script for it.
  const int runs = contourRuns;
  recalcs = e->GetRecalculations();
  ui.Click(*page, IDC_HYST_CONTOURS);
  ui.Process();
  EXPECT_FALSE(e->GetContourCheck());
  EXPECT_EQ(e->GetRecalculations(), recalcs + 1);
  EXPECT_TRUE(Contains(Title(*e->GetGraphItem(0)), CDiffHysteresisReport::IDS_DENSITY_TITLE));
  EXPECT_FALSE(e->GetGraphItem(0)->GetExtraData()->HasContours());
  EXPECT_EQ(contourRuns, runs);
  // Back on: the script runs again.
  ui.Click(*page, IDC_HYST_CONTOURS);
  ui.Process();
  EXPECT_TRUE(Contains(Title(*e->GetGraphItem(0)), CDiffHysteresisReport::IDS_CONTOUR_TITLE));
  EXPECT_GT(contourRuns, runs);

  ui.Click(*page, IDC_HYST_LEGEND);
  ui.Process();
  EXPECT_EQ(e->GetGraphItem(2)->GetViewFlag(), 1);
  EXPECT_EQ(e->GetGraphItem(3)->GetViewFlag(), 1);
  EXPECT_FALSE(e->IsTableShown(0));
  EXPECT_FALSE(e->IsTableShown(2));
  page->LayoutPanes();
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("diff-hysteresis-interactive.png")));
}

// A change of the regularisation in the form recalculates the whole report.
TEST_F(DiffHysteresisEditorTest, ARegularisationChoiceRecalculates) {
  CDiffHysteresisInteractive* e = OpenInteractive({0.1, 0.3, 0.6, 0.9});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(ui.Has(*page, IDC_DFT_REG_CHOICE));
  const int recalcs = e->GetRecalculations();
  ui.SelectListItem(*page, IDC_DFT_REG_CHOICE, 3);
  ui.Process();
  EXPECT_GT(e->GetRecalculations(), recalcs);
}

// One scan is too few: the map pane shows the status text in its table,
// the series pane says too few usable series, and the selector lists only
// what the report calculated.
TEST_F(DiffHysteresisEditorTest, TooFewSeriesShowTheReasonsInThePanes) {
  CDiffHysteresisInteractive* e = OpenInteractive({0.6});
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->GetReport().IsComplete());
  EXPECT_TRUE(e->IsTableShown(0));
  EXPECT_TRUE(e->IsTableShown(2));
  EXPECT_EQ(contourRuns, 0);
  EXPECT_EQ(e->GetSeriesCombo()->GetCount(), 1 + static_cast<int>(e->GetReport().GetSeriesCalcs().size()));
  EXPECT_EQ(e->GetSeriesCombo()->GetLBText(0), CStr(8885u).Std());
}

// The outputs dialog binds the five boxes; Cancel puts them back.
TEST_F(DiffHysteresisEditorTest, OutputsDialogKeepsOnOkAndRestoresOnCancel) {
  CDiffHysteresisReport& r = sample.Type();
  r.showDensityMap = true;
  r.showContourMap = true;
  {
    CDiffHysteresisReportDlg dlg(nullptr, r);
    ui.OnNextModal([&](plat::Dialog& d) {
      for (int id : {IDC_HYST_SUMMARY, IDC_HYST_SERIES_OUT, IDC_HYST_DENSITY_OUT, IDC_HYST_INCREMENT_OUT,
                     IDC_HYST_CONTOUR_OUT})
        EXPECT_EQ(ui.Check(d, id), 1) << id;
      EXPECT_FALSE(ui.Has(d, IDC_HYST_MODEL));
      ui.Click(d, IDC_HYST_DENSITY_OUT);
      ui.Click(d, 2);
    });
    EXPECT_FALSE(dlg.RunModal());
  }
  EXPECT_TRUE(r.showDensityMap);
  {
    CDiffHysteresisReportDlg dlg(nullptr, r);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Click(d, IDC_HYST_CONTOUR_OUT);
      ui.Click(d, 1);
    });
    EXPECT_TRUE(dlg.RunModal());
  }
  EXPECT_FALSE(r.showContourMap);
  EXPECT_TRUE(r.showDensityMap);
}

// The options form: the model list holds the installed kernel, the output
// boxes edit the report, and the form never recalculates.
TEST_F(DiffHysteresisEditorTest, OptionsFormEditsModelAndOutputs) {
  CDiffHysteresisReport& r = sample.Type();
  auto* form = new CDiffHysteresisReportEditor(r, container.get());
  ASSERT_TRUE(form->Exists());
  ShowLastPage();
  ASSERT_NE(form->GetFields().model, nullptr);
  ASSERT_NE(form->GetFields().regularization, nullptr);
  CQdComboBoxField* models = form->GetFields().model->GetModelCombo();
  ASSERT_NE(models, nullptr);
  EXPECT_GE(models->GetCount(), 1);
  EXPECT_EQ(ui.Check(*form, IDC_HYST_INCREMENT_OUT), 1);
  ui.Click(*form, IDC_HYST_INCREMENT_OUT);
  ui.Click(*form, IDC_HYST_SUMMARY);
  EXPECT_FALSE(r.showIncrementMap);
  EXPECT_FALSE(r.showSummary);
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("diff-hysteresis-options.png")));
}
