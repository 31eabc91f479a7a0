// The combine-isotherms window offscreen, over sample files written as the
// program writes them: a dense low-pressure run and a sparse full-range run
// of one Langmuir material whose quantities read 10 % high (a sample mass
// entered 10 % low). The window chooses the overlapping method, fits the
// factor, shows both graphs and the table, and OK hands a combined sample on
// one curve to the main frame. Choosing nothing leaves OK off; an
// absolute-pressure file among relative ones is refused with its text.
#include "gasads/ui/CombineIsotherms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/CombineView.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using plat::testing::UiHarness;

namespace {

double Langmuir(double x) { return 150 * 20 * x / (1 + 20 * x); }

std::string Isotherm(double from, double to, double step, double factor) {
  std::ostringstream s;
  s << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x = from; x <= to + 1e-9; x += step) s << x << ", " << factor * Langmuir(x) << "\n";
  return s.str();
}

// A whole isotherm with a hysteresis loop: adsorption on the curve,
// desorption up to 10 % above it in the middle of the range.
std::string Reference() {
  std::ostringstream s;
  s << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x = 0.02; x <= 0.95 + 1e-9; x += 0.03) s << x << ", " << Langmuir(x) << "\n";
  for (double x = 0.90; x >= 0.05 - 1e-9; x -= 0.05) s << x << ", " << Langmuir(x) * (1 + 0.1 * std::sin(M_PI * x)) << "\n";
  return s.str();
}

// Scanning curves inside the loop: up, down half-way into the loop, up
// again; `dip` puts the second rise that far below the reference between
// 0.4 and 0.55, a shape no mass factor or free-space term can fit away.
std::string Scans(double dip) {
  std::ostringstream s;
  s << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x = 0.05; x <= 0.5 + 1e-9; x += 0.05) s << x << ", " << Langmuir(x) << "\n";
  for (double x = 0.45; x >= 0.2 - 1e-9; x -= 0.05) s << x << ", " << Langmuir(x) * (1 + 0.05 * std::sin(M_PI * x)) << "\n";
  for (double x = 0.25; x <= 0.7 + 1e-9; x += 0.05)
    s << x << ", " << Langmuir(x) * (x > 0.39 && x < 0.56 ? 1 - dip : 1) << "\n";
  for (double x = 0.65; x >= 0.3 - 1e-9; x -= 0.05) s << x << ", " << Langmuir(x) * (1 + 0.05 * std::sin(M_PI * x)) << "\n";
  return s.str();
}

class CombineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1300, 800});
    plat::SetMainWindow(&main);
    ui.Show(main);
    CCombineView::SetSampleFactory([this] {
      return std::unique_ptr<CCoordSubset>(CreateGasAdsSample(Spec("combined.SMP"), HRX_EDIT));
    });
    CCombineIsotherms::SetSampleOpener([this](std::unique_ptr<CCoordSubset> s) {
      opened = std::move(s);
      return true;
    });
  }
  void TearDown() override {
    ui.Process();
    opened.reset();
    CCombineView::SetSampleFactory(nullptr);
    CCombineIsotherms::SetSampleOpener(nullptr);
    OverlayList::SetChooser(nullptr);
    plat::SetMainWindow(nullptr);
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  // A sample file with the isotherm; absolute: its analysis measured
  // absolute pressures.
  CStr WriteSample(const std::string& name, const std::string& isotherm, bool absolute = false,
                   const std::function<void(CGasAdsCollectedData&)>& more = {}) {
    const CFileSpec file = Spec(name);
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(file, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    if (!s) return CStr();
    s->SetStatus(1);
    if (CAdsorptiveDataSubset* gas = s->GetAdsorptive()) {
      gas->SetCompressibilityCorrection(true);
      gas->Data().densityConversionFactor = DDCF(0.0015468);
    }
    if (CSampleInformationBase* info = s->GetSampleInfo()) {
      info->SetDescription(CStr::FromUtf8(name));
      info->GetMass().SetSampleMass(1.0);
    }
    if (auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions()); cond && absolute)
      cond->OptionSwitch1 = 1;
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    std::istringstream in(isotherm);
    {
      CLogQuietScope quiet;
      EXPECT_GT(data->ImportTextIsotherm(in, nullptr), 0);
    }
    if (more) more(*data);
    EXPECT_NE(s->SaveAs(CFileSpec()), 0);
    return file.GetFullPath();
  }
  void Choose(std::vector<CStr> chosen) {
    OverlayList::SetChooser([chosen](const OverlayList::SChooserRequest& r, std::vector<CStr>& out) {
      EXPECT_EQ(r.title, CStr(CCombineView::IDS_FILE_LIST_TITLE));
      out = chosen;
      return true;
    });
  }
  CCombineIsotherms* Window() const {
    for (plat::ChildFrame* c : main.GetChildFrames())
      if (auto* w = dynamic_cast<CCombineIsotherms*>(c)) return w;
    return nullptr;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<CCoordSubset> opened;
};

}  // namespace

TEST_F(CombineWindowTest, TwoOverlappingRunsCombineOntoOneCurveAndOkHandsTheSampleOn) {
  const CStr low = WriteSample("low.SMP", Isotherm(0.01, 0.30, 0.01, 1.0));
  const CStr full = WriteSample("full.SMP", Isotherm(0.05, 0.95, 0.05, 1.1));
  Choose({low, full});
  ASSERT_EQ(OpenCombineIsotherms(&main), 1);
  ui.Process();
  CCombineIsotherms* window = Window();
  ASSERT_NE(window, nullptr);
  CCombineView* view = window->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFileCount(), 2u);
  EXPECT_EQ(view->GetMode(), CCombineView::kOverlapping);
  EXPECT_TRUE(view->IsRelativePressure());
  // No file holds both branches, so the reference method does not apply
  // and its choice is not offered.
  EXPECT_FALSE(view->IsModeChoiceShown());
  ASSERT_TRUE(view->CanAccept());
  EXPECT_TRUE(window->GetOkButton().IsWindowEnabled());

  // The full-range run is fitted onto the dense low-pressure one: its factor
  // is the 10 % of the wrong mass, no free-space term.
  const NCombine::SResult& r = view->GetResult();
  ASSERT_EQ(r.adjustments.size(), 2u);
  EXPECT_NEAR(r.adjustments.at(1).c0, 1.1, 2e-3);
  EXPECT_NEAR(r.adjustments.at(1).c1, 0.0, 0.5);
  ASSERT_EQ(r.adsorptionSegments.size(), 2u);
  EXPECT_EQ(r.adsorptionSegments[0].dataSet, 0u);
  EXPECT_EQ(r.adsorptionSegments[1].dataSet, 1u);
  // One curve, on the mean scale of the two files.
  ASSERT_GT(r.adsorption.x.size(), 20u);
  for (size_t i = 0; i < r.adsorption.x.size(); ++i) {
    EXPECT_NEAR(r.adsorption.y[i] / Langmuir(r.adsorption.x[i]), 1.05, 3e-3) << r.adsorption.x[i];
    if (i) { EXPECT_GT(r.adsorption.x[i], r.adsorption.x[i - 1]); }
  }
  // The list shows the files, the graphs their curves, the page the table.
  auto* list = dynamic_cast<plat::ListBox*>(view->GetDlgItem(CCombineView::IDC_FILE_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  ASSERT_NE(view->GetGraphItem(0), nullptr);
  EXPECT_EQ(view->GetGraphItem(0)->GetCurves().size(), 1u) << "no desorption: one combined curve";
  ASSERT_NE(view->GetGraphItem(2), nullptr);
  EXPECT_EQ(view->GetGraphItem(2)->GetCurves().size(), 2u);
  ASSERT_NE(view->GetMainTable(), nullptr);
  // Per file: its name, then mass, adjusted mass, free space and adjusted
  // free space, each with the unit it is shown in.
  {
    CReportTableData* page = view->GetMainTable()->GetItem();
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->GetColumnCount(), 2u);
    const CTableColumnInfo& values = *page->GetColumn(1);
    ASSERT_EQ(values.GetData()->GetCount(), 10u);
    const std::string mass = " " + SampleMassFmt().units.GetLabel().ToUtf8();
    const std::string volume = " " + FreespaceVolumeFmt().units.GetLabel().ToUtf8();
    ASSERT_GT(mass.size(), 1u);
    ASSERT_GT(volume.size(), 1u);
    for (size_t file = 0; file < 2; ++file) {
      const std::string ends[] = {mass, mass, volume, volume};
      for (size_t row = 0; row < 4; ++row) {
        const std::string text = values.GetCellText(file * 5 + 1 + row).ToUtf8();
        ASSERT_GE(text.size(), ends[row].size()) << text;
        EXPECT_EQ(text.substr(text.size() - ends[row].size()), ends[row]) << file << " " << row << ": " << text;
      }
    }
    EXPECT_EQ(values.GetCellText(1), DSampleMass(1.0).FormatWithUnit());
  }
  ui.Grab(main, UiHarness::OutputPath("combine_window.png"));

  // The logarithmic axis is a click away and keeps the combination.
  ASSERT_NE(view->GetGraphItem(0)->GetAxis(1), nullptr);
  EXPECT_TRUE(view->GetGraphItem(0)->GetAxis(1)->IsLinear());
  ui.Click(*view, CCombineView::IDC_AXIS_LOG);
  ui.Process();
  EXPECT_FALSE(view->GetGraphItem(0)->GetAxis(1)->IsLinear());
  EXPECT_FALSE(view->GetGraphItem(2)->GetAxis(1)->IsLinear());
  EXPECT_EQ(view->GetResult().adsorption.x.size(), r.adsorption.x.size());

  // OK: the combined sample goes to the main frame and the window closes
  // (and the view's result with it: its size is kept before).
  const size_t combinedRows = r.adsorption.x.size();
  ui.Click(*window, CCombineIsotherms::IDC_OK);
  ui.Process();
  ASSERT_NE(opened, nullptr);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_NE(sample, nullptr);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetRowCount(), combinedRows);
  EXPECT_DOUBLE_EQ(sample->GetSampleInfo()->GetSampleMass().GetValue(), 1.0);
  EXPECT_EQ(sample->GetSampleInfo()->GetDataKind(), 1) << "entered data";
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(CombineWindowTest, NothingChosenLeavesOkOffAndMixedPressuresAreRefused) {
  Choose({});
  OpenCombineIsotherms(&main);
  ui.Process();
  CCombineIsotherms* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->GetOkButton().IsWindowEnabled());
  EXPECT_EQ(window->GetView()->GetFileCount(), 0u);
  window->OnAccept();
  EXPECT_EQ(opened, nullptr);

  const CStr a = WriteSample("a.SMP", Isotherm(0.01, 0.30, 0.01, 1.0));
  const CStr b = WriteSample("b.SMP", Isotherm(0.05, 0.95, 0.05, 1.0), true);
  const CStr problems = window->GetView()->LoadFileList({a, b});
  EXPECT_NE(problems.Find(CStr(NCombine::IDS_MIXED_PRESSURES)), -1) << problems.ToUtf8();
  EXPECT_FALSE(window->GetView()->CanAccept());
  EXPECT_FALSE(window->GetOkButton().IsWindowEnabled());

  // A file that is no sample is named in the text.
  const CStr missing = Spec("missing.SMP").GetFullPath();
  const CStr text = window->GetView()->LoadFileList({a, missing});
  EXPECT_NE(text.Find(CStr(u"missing")), -1) << text.ToUtf8();
  EXPECT_FALSE(window->GetView()->CanAccept());
  window->RequestClose();
}

TEST_F(CombineWindowTest, ScanningCurvesGoIntoTheReferenceAndOneOutsideItsLoopIsRefused) {
  const CStr reference = WriteSample("reference.SMP", Reference());
  const CStr scans = WriteSample("scans.SMP", Scans(0.0));
  Choose({});
  OpenCombineIsotherms(&main);
  ui.Process();
  CCombineIsotherms* window = Window();
  ASSERT_NE(window, nullptr);
  CCombineView* view = window->GetView();
  const CStr problems = view->LoadFileList({reference, scans});
  ASSERT_TRUE(problems.IsEmpty()) << problems.ToUtf8();
  // The scans make it the reference method; the choice is not offered.
  EXPECT_EQ(view->GetMode(), CCombineView::kReference);
  EXPECT_FALSE(view->IsModeChoiceShown());
  EXPECT_TRUE(window->GetOkButton().IsWindowEnabled());
  const NCombine::SResult& r = view->GetResult();
  ASSERT_EQ(r.adjustments.size(), 2u);
  // Scans on the reference's curve: no mass factor, and a free-space term
  // of the size the three-point interpolation leaves (under 1 % of the
  // quantity at the highest scan pressure).
  EXPECT_NEAR(r.adjustments.at(1).c0, 1.0, 1e-2);
  EXPECT_NEAR(r.adjustments.at(1).c1 * 0.7, 0.0, 0.01 * Langmuir(0.7));
  // Every point of both files is in the combined isotherm (a scan's turning
  // point belongs to both of its branches), the reference's low-pressure
  // points first.
  size_t points = 0;
  for (const std::string& text : {Reference(), Scans(0.0)})
    points += static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
  EXPECT_GE(r.adsorption.x.size(), points);
  EXPECT_LE(r.adsorption.x.size(), points + 4);
  ASSERT_FALSE(r.adsorption.x.empty());
  EXPECT_NEAR(r.adsorption.x.front(), 0.02, 1e-9);
  ASSERT_NE(view->GetGraphItem(2), nullptr);
  EXPECT_GT(view->GetGraphItem(2)->GetCurves().size(), 2u) << "the scans are curves of their own";
  ui.Grab(main, UiHarness::OutputPath("combine_window_reference.png"));

  // A scan 15 % below the reference's adsorption branch lies outside its loop.
  const CStr outside = WriteSample("outside.SMP", Scans(0.15));
  const CStr refused = view->LoadFileList({reference, outside});
  EXPECT_NE(refused.Find(CStr(NCombine::IDS_OUTSIDE_LOOP)), -1) << refused.ToUtf8();
  EXPECT_FALSE(window->GetOkButton().IsWindowEnabled());
  window->RequestClose();
}

// A full run whose branches count exactly its rows (its Po adjusted at one
// moment, so the turning point is not counted twice) gives the desorption
// branch: the combined sample takes Po as the entered 760 with the bath
// temperature following from it. Counted twice, Po is left as it was.
TEST_F(CombineWindowTest, DesorptionFromARunWithoutPoReadingsEntersPo) {
  const CStr plain = WriteSample("plain.SMP", Reference());
  const CStr low = WriteSample("low.SMP", Isotherm(0.01, 0.30, 0.01, 1.0));
  Choose({low, plain});
  ASSERT_EQ(OpenCombineIsotherms(&main), 1);
  ui.Process();
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(Window()->GetView()->CanAccept());
  EXPECT_FALSE(Window()->GetView()->GetResult().enterPo);
  Window()->RequestClose();
  ui.Process();

  const CStr full = WriteSample("full.SMP", Reference(), false, [](CGasAdsCollectedData& d) { d.GetPoAndT().AdjustmentFlag = 1; });
  Choose({low, full});
  ASSERT_EQ(OpenCombineIsotherms(&main), 1);
  ui.Process();
  CCombineView* view = Window() ? Window()->GetView() : nullptr;
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->CanAccept());
  const NCombine::SResult& r = view->GetResult();
  ASSERT_FALSE(r.desorptionSegments.empty());
  EXPECT_TRUE(r.enterPo) << r.adsorption.x.size() << " " << r.desorption.x.size();
  ui.Click(*Window(), CCombineIsotherms::IDC_OK);
  ui.Process();
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_NE(sample, nullptr);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetPoAndT().PoOption, kPoEntered);
  EXPECT_EQ(data->GetPoAndT().TempOption, kTempFromPo);
  EXPECT_DOUBLE_EQ(data->GetPoAndT().EnteredPo.GetValue(), 760.0);
}

// Three absolute-pressure runs of one material (Po 760 mmHg): a dense low
// one, a sparser one wholly inside it, and a full run whose free space was
// entered 0.5 cm³ too small, so that it counts 0.5 cm³ x P / 760 mmHg of
// free gas as adsorbed. The full run is fitted with that shift; the mean of
// the two fitted files' shifts is taken off both, so the page shows the
// entered 1 cm³ moved by half of it each way: 1.25 cm³ for the full run,
// 0.75 cm³ for the low one (by hand: 1 ± 0.5 / 2). The run inside the low
// one gives no stretch and the page says so, under its name.
TEST_F(CombineWindowTest, TheAdjustedFreeSpaceIsAVolumeAndAnUnusedFileIsNamed) {
  auto run = [](double from, double to, double step, double freeSpaceError) {
    std::ostringstream s;
    s.precision(12);
    s << "Absolute pressure (mmHg), Quantity adsorbed (cm3/g)\n";
    for (double x = from; x <= to + 1e-9; x += step)
      s << x * 760 << ", " << Langmuir(x) + freeSpaceError * x << "\n";
    return s.str();
  };
  const CStr low = WriteSample("low.SMP", run(0.01, 0.30, 0.01, 0.0), true);
  const CStr inside = WriteSample("inside.SMP", run(0.02, 0.28, 0.02, 0.0), true);
  const CStr full = WriteSample("full.SMP", run(0.05, 0.95, 0.05, 0.5), true);
  Choose({low, inside, full});
  ASSERT_EQ(OpenCombineIsotherms(&main), 1);
  ui.Process();
  CCombineIsotherms* window = Window();
  ASSERT_NE(window, nullptr);
  CCombineView* view = window->GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetMode(), CCombineView::kOverlapping);
  ASSERT_FALSE(view->IsRelativePressure());
  const NCombine::SResult& r = view->GetResult();
  ASSERT_EQ(r.adjustments.size(), 2u);
  // The fit's shift is per mmHg of the whole amount: 0.5 / 760.
  EXPECT_NEAR(r.adjustments.at(2).c1, 0.5 / 760, 0.02 * 0.5 / 760);
  ASSERT_NE(view->GetMainTable(), nullptr);
  CReportTableData* page = view->GetMainTable()->GetItem();
  ASSERT_NE(page, nullptr);
  const CTableColumnInfo& labels = *page->GetColumn(0);
  const CTableColumnInfo& values = *page->GetColumn(1);
  // low: 5 rows; inside: name, mass, free space, not used; full: 5 rows.
  ASSERT_EQ(values.GetData()->GetCount(), 14u);
  EXPECT_EQ(values.GetCellText(4), DFreespaceVolume(0.75).FormatWithUnit());
  EXPECT_NE(labels.GetCellText(5).ToUtf8().find("inside.SMP"), std::string::npos);
  EXPECT_EQ(labels.GetCellText(8), CStr(CCombineView::IDS_NOT_USED));
  EXPECT_EQ(values.GetCellText(8), CStr(CCombineView::IDS_NOT_USED_WHY));
  EXPECT_EQ(labels.GetCellText(13), CStr(CCombineView::IDS_ADJUSTED_FREE_SPACE));
  EXPECT_EQ(values.GetCellText(13), DFreespaceVolume(1.25).FormatWithUnit());
}
