#include "chemi/static/reports/ui/ChemiModelInteractive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiTemkinReport.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"
#include "chemi/static/reports/ui/ChemiFreundlichEditor.h"
#include "chemi/static/reports/ui/ChemiTemkinEditor.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "forms/QdEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "chemi/static/reports/ChemiModelCalc.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "services/IniSettings.h"

using statchemreporttest::CReportSample;

namespace {

struct ChemiModelInteractiveTest : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CIniSettings> ini;
  std::unique_ptr<CReportSample> sample;
  int modified = 0;

  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
    ini = std::make_unique<CIniSettings>(CFileSpec(CStr::FromUtf8(dir.File("zad.ini"))));
    sample = std::make_unique<CReportSample>(CFileSpec::FromNative(dir.File("m.SMP")), HRX_EDIT);
    // Points in the user's units: 1.5, 2, 5, 8, 20 and 50 pressure units.
    std::vector<std::pair<double, double>> first, repeat;
    for (double p : {1.5, 2.0, 5.0, 8.0, 20.0, 50.0}) {
      const double stored = DPressureAbs().GetUnits().FromDisplay(p);
      first.emplace_back(stored, 0.3 + 0.1 * std::log(p));
      repeat.emplace_back(stored, 0.1 + 0.05 * std::log(p));
    }
    sample->SetPoints(first, repeat);
  }
  void TearDown() override {
    sample.reset();
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  template <class T>
  T* Report(uint16_t id) {
    return dynamic_cast<T*>(sample->options->GetReportList()->FindById(id));
  }
  CChemiIsothermReport* Isotherm() { return Report<CChemiIsothermReport>(1000); }
  static size_t Rows(CReportOptionsTable* t) {
    CReportTableData* item = t ? t->GetItem() : nullptr;
    return item && item->GetColumnCount() > 0 ? item->GetColumn(0)->GetData()->GetCount() : 0;
  }
  static double Shown(double stored) { return DPressureAbs().GetUnits().ToDisplay(stored); }
};

}  // namespace

// Dragged on the Temkin plot's ln p axis from 0 to ln 10 (the user's
// units): the fit range becomes 1 to 10 pressure units, the fit takes the
// points inside it, the first range stays and the editor is marked
// modified. On the Freundlich plot's log axis 0 to 1 is 1 to 10 as well; a
// range end at p <= 0 is shown at 1e-9. The same in kPa, in the stored
// mmHg and in mbar, with the points laid out in that unit: the plot's
// points and its fit line, read through the axes, are the logarithms of
// the pressures the user sees, and the line passes through points that lie
// on one.
TEST_F(ChemiModelInteractiveTest, DraggedRangesMapBackToPressures) {
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"editor"));
  CChemStatInteractiveReport::SHooks hooks;
  hooks.markModified = [this] { ++modified; };
  auto* temkin = Report<CChemiTemkinReportType>(CChemiTemkinReportType::kListId);
  auto* freundlich = Report<CChemiFreundlichReportType>(CChemiFreundlichReportType::kListId);
  ASSERT_TRUE(temkin && freundlich && Isotherm());
  struct Case {
    CChemiModelReportType* report;
    double low, high;  // on the plot's axis, the user's units
    double (*axis)(double);
    // The quantity at p (the user's units): on the plot's line.
    double (*uptake)(double);
  } cases[] = {{temkin, 0, std::log(10.0), [](double p) { return std::log(p); },
                [](double p) { return 0.3 + 0.1 * std::log(p); }},
               {freundlich, 0, 1, [](double p) { return std::log10(p); },
                [](double p) { return 0.5 * std::pow(p, 0.4); }}};
  const int saved = UnitSelection_GasPressure()->GetCurrent();
  for (const int unit : {32 /* kPa */, 34 /* mmHg, the stored unit */, 33 /* mbar */}) {
    UnitSelection_GasPressure()->Select(unit);
    for (const Case& c : cases) {
      SCOPED_TRACE(unit);
      const std::vector<double> shown = {1.5, 2.0, 5.0, 8.0, 20.0, 50.0};
      std::vector<std::pair<double, double>> first, repeat;
      for (double p : shown) {
        const double stored = DPressureAbs().GetUnits().FromDisplay(p);
        first.emplace_back(stored, c.uptake(p));
        repeat.emplace_back(stored, 0.5 * c.uptake(p));
      }
      sample->SetPoints(first, repeat);
      auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
      c.report->secondRange.Set(0, 1000, 0);
      CChemiModelInteractive editor(&frame, *c.report, Isotherm(), gen, ini.get(), hooks);
      editor.Start();
      ASSERT_TRUE(editor.GetGraphItem(0));
      // A curve group for each analysis, selected or not; automatic axes.
      EXPECT_EQ(editor.GetGraphItem(0)->GetCurves().size(), 3u);
      EXPECT_TRUE(editor.GetGraphItem(0)->GetAxis(1)->IsAutoMin());
      EXPECT_GT(Rows(editor.GetMainTable()), 0u);
      const int before = modified;
      // The range window hands over the axis values in the plot's stored
      // form (the logarithm of the stored pressure).
      const CReportGraphAxis* x = editor.GetGraphItem(0)->GetAxis(1);
      const CReportGraphAxis* y = editor.GetGraphItem(0)->GetAxis(2);
      editor.OnRangeChanged(0, true, x->FromDisplay(c.high), x->FromDisplay(c.low));
      EXPECT_NEAR(Shown(c.report->secondRange.GetLower()), 1, 1e-9);
      EXPECT_NEAR(Shown(c.report->secondRange.GetUpper()), 10, 1e-9);
      EXPECT_EQ(c.report->GetCalc(CAD::kFirst, 0)->GetFitPoints().size(), 4u) << "1.5, 2, 5 and 8";
      EXPECT_DOUBLE_EQ(c.report->firstRange.GetUpper(), 1000);
      EXPECT_EQ(modified, before + 1);
      // The transformed fit points with the fit line, and beside them the
      // transformed points the fit range leaves out.
      const CChemiModelCalc* calc = c.report->GetCalc(CAD::kFirst, 0);
      const CReportGraphCurve* fit = editor.GetGraphItem(0)->GetCurve(0);
      ASSERT_TRUE(fit->GetTwin() && fit->GetFitLine());
      EXPECT_EQ(fit->GetXData()->GetCount(), calc->GetTransformedFit().size());
      EXPECT_EQ(fit->GetTwin()->GetXData()->GetCount(), calc->GetTransformedExcluded().size());
      EXPECT_GT(calc->GetTransformedExcluded().size(), 0u);
      EXPECT_EQ(fit->GetFitLine()->visible, 1);
      const std::vector<double> xs = fit->GetXData()->GetNumbers();
      ASSERT_EQ(xs.size(), 4u);
      for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(x->ToDisplay(xs[i]), c.axis(shown[i]), 1e-9) << i;
        // The line as the plot draws it: from the axis's value back to its
        // stored form, through the polynomial, out through the y axis.
        const double line = y->ToDisplay(fit->GetFitLine()->GetPolynomial().Evaluate(x->FromDisplay(c.axis(shown[i]))));
        EXPECT_NEAR(line, y->ToDisplay(fit->GetYData()->GetNumbers()[i]), 1e-6) << i;
      }
      // The repeat's group holds the repeat's calculation, without a line of
      // its own drawn from the first's.
      const CChemiModelCalc* repeatCalc = c.report->GetCalc(CAD::kRepeat, 0);
      EXPECT_EQ(editor.GetGraphItem(0)->GetCurve(1)->GetXData()->GetCount(),
                repeatCalc ? repeatCalc->GetTransformedFit().size() : 0u);
    }
  }
  UnitSelection_GasPressure()->Select(saved);
}

// On the interactive form of the Temkin report, ticking the repeat
// analysis or the given uptake recomputes at once: the results below show
// the repeat fit, and a cleared uptake box disables its field.
TEST_F(ChemiModelInteractiveTest, TickingRecomputesAtOnce) {
  zadtest::PageDesktop desk;
  auto* temkin = Report<CChemiTemkinReportType>(CChemiTemkinReportType::kListId);
  ASSERT_TRUE(temkin);
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  auto* page = new CQdEditor(NChemiTemkinFields::IDD_INTERACTIVE, &desk.frame, temkin, temkin->GetFileSpec());
  ASSERT_TRUE(page->Exists());
  CChemiModelInteractive editor(page, *temkin, Isotherm(), gen, ini.get());
  AddChemiTemkinFields(*page, *page, *temkin, true, [&editor] { editor.Recalculate(); });
  EXPECT_EQ(page->FindField(NChemiTemkinFields::IDC_TABULAR), nullptr) << "the first group only";
  page->InitFields();
  editor.Start();
  desk.Show(ui);
  const size_t rows = Rows(editor.GetMainTable());
  EXPECT_EQ(temkin->useRepeat, 0);
  ui.Click(*page, NChemiTemkinFields::IDC_REPEAT);
  EXPECT_EQ(temkin->useRepeat, 1);
  EXPECT_GT(Rows(editor.GetMainTable()), rows) << "the repeat fit's rows at once";
  const double h = temkin->GetTemkinCalc(CAD::kFirst, 0)->GetHeatTerm();
  EXPECT_FALSE(ui.IsEnabled(*page, NChemiTemkinFields::IDC_UPTAKE));
  ui.Click(*page, NChemiTemkinFields::IDC_USE_UPTAKE);
  EXPECT_TRUE(ui.IsEnabled(*page, NChemiTemkinFields::IDC_UPTAKE));
  ui.ClearText(*page, NChemiTemkinFields::IDC_UPTAKE);
  ui.Type(*page, NChemiTemkinFields::IDC_UPTAKE, u"2");
  EXPECT_NEAR(temkin->GetTemkinCalc(CAD::kFirst, 0)->GetHeatTerm(), 2 * h, 1e-9 * h) << "recomputed with the uptake";
  ui.Click(*page, NChemiTemkinFields::IDC_USE_UPTAKE);
  EXPECT_FALSE(ui.IsEnabled(*page, NChemiTemkinFields::IDC_UPTAKE));
  EXPECT_NEAR(temkin->GetTemkinCalc(CAD::kFirst, 0)->GetHeatTerm(), h, 1e-9 * h);
}

// The options dialogs: each block follows its plot's box, the range fields
// their automatic boxes; OK keeps the changes, Cancel leaves the report as
// it was; a stored heat below its minimum shows as the minimum.
TEST_F(ChemiModelInteractiveTest, OptionsDialogs) {
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"editor"));
  auto* freundlich = Report<CChemiFreundlichReportType>(CChemiFreundlichReportType::kListId);
  auto* temkin = Report<CChemiTemkinReportType>(CChemiTemkinReportType::kListId);
  ASSERT_TRUE(freundlich && temkin);
  using namespace NChemiFreundlichFields;
  // The log-pressure range's unit text names the pressure symbol of the
  // user's unit choice: log(P) or log(p), ln(P) or ln(p).
  const bool upper = UnitSelection_GasPressureSym()->GetCurrent() == 38;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(ui.Text(d, IDC_LP_X_UNIT)), CStr(upper ? 7234u : 7235u));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LP_X_UNIT)) << "automatic x scale";
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CAPACITY));
    ui.Click(d, IDC_USE_CAPACITY);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CAPACITY));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_LP_X_MIN)) << "automatic x scale";
    ui.Click(d, IDC_LP_X_AUTO);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_LP_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_IP_OVERLAY)) << "the isotherm plot is off";
    ui.Click(d, IDC_ISOTHERM_PLOT);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_IP_OVERLAY));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(RunChemStatReportOptionsDialog(*freundlich, &frame, nullptr));
  EXPECT_EQ(freundlich->useCapacity, 1);
  EXPECT_EQ(freundlich->logOptions.xAutoScale, 0);
  EXPECT_EQ(freundlich->showIsothermPlot, 1);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_USE_CAPACITY);
    ui.Click(d, IDC_REPEAT);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(RunChemStatReportOptionsDialog(*freundlich, &frame, nullptr));
  EXPECT_EQ(freundlich->useCapacity, 1);
  EXPECT_EQ(freundlich->useRepeat, 0);

  temkin->heat.SetValue(0);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(ui.Text(d, NChemiTemkinFields::IDC_TP_X_UNIT)), CStr(upper ? 7281u : 7282u));
    EXPECT_EQ(ui.Text(d, NChemiTemkinFields::IDC_HEAT), u"0.001");
    EXPECT_FALSE(ui.IsEnabled(d, NChemiTemkinFields::IDC_HEAT));
    ui.Click(d, NChemiTemkinFields::IDC_USE_HEAT);
    EXPECT_TRUE(ui.IsEnabled(d, NChemiTemkinFields::IDC_HEAT));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(RunChemStatReportOptionsDialog(*temkin, &frame, nullptr));
  EXPECT_EQ(temkin->useHeat, 1);
  EXPECT_EQ(temkin->heat.GetValue(), temkin->heat.GetFmt().minimum);

  // The isotherm plot's box governs its overlay and automatic boxes; its
  // ranges follow the automatic boxes alone, the plot on or off.
  for (CChemiModelReportType* r : std::initializer_list<CChemiModelReportType*>{freundlich, temkin}) {
    auto& ip = r == freundlich ? freundlich->isothermOptions : temkin->isothermOptions;
    for (uint16_t shown : {0, 1}) {
      r->showIsothermPlot = shown;
      ip.xAutoScale = 0;
      ip.yAutoScale = 1;
      ui.OnNextModal([&](plat::Dialog& d) {
        EXPECT_EQ(ui.IsEnabled(d, IDC_IP_X_AUTO), shown != 0) << shown;
        EXPECT_EQ(ui.IsEnabled(d, IDC_IP_OVERLAY), shown != 0) << shown;
        for (int id : {IDC_IP_X_MIN, IDC_IP_X_MAX}) EXPECT_TRUE(ui.IsEnabled(d, id)) << id << " " << shown;
        for (int id : {IDC_IP_Y_MIN, IDC_IP_Y_MAX}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id << " " << shown;
        ui.Click(d, 2);
      });
      EXPECT_FALSE(RunChemStatReportOptionsDialog(*r, &frame, nullptr));
    }
  }
  frame.DestroyWindow();
}

// The options pages open in a document frame from the report list.
TEST_F(ChemiModelInteractiveTest, OptionsPagesInADocumentFrame) {
  zadtest::PageDesktop desk;
  InstallChemStatAnalysisEditors();
  auto* freundlich = Report<CChemiFreundlichReportType>(CChemiFreundlichReportType::kListId);
  auto* temkin = Report<CChemiTemkinReportType>(CChemiTemkinReportType::kListId);
  ASSERT_EQ(freundlich->EditWithDialogs(&desk.frame), 1);
  desk.Show(ui);
  auto* f = dynamic_cast<CChemiFreundlichEditor*>(desk.frame.GetActivePage());
  ASSERT_TRUE(f);
  EXPECT_EQ(&f->GetReportType(), freundlich);
  zadtest::PageDesktop other;
  ASSERT_EQ(temkin->EditWithDialogs(&other.frame), 1);
  other.Show(ui);
  auto* t = dynamic_cast<CChemiTemkinEditor*>(other.frame.GetActivePage());
  ASSERT_TRUE(t);
  EXPECT_EQ(&t->GetReportType(), temkin);
}

// A holder of the sample's file that answers its status and counts the asks.
struct SStatusHolder : CBaseHrx {
  int asked = 0;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& status) override {
    ++asked;
    status = SAMPLE_STATUS_NEW;
    return HRX_ACCEPTED;
  }
};

// The plain options pages ask the sample's holder for its status once their
// fields are loaded, as the interactive ones do.
TEST_F(ChemiModelInteractiveTest, OptionsPagesAskForTheSampleStatus) {
  InstallChemStatAnalysisEditors();
  for (CChemiModelReportType* report :
       {static_cast<CChemiModelReportType*>(Report<CChemiFreundlichReportType>(CChemiFreundlichReportType::kListId)),
        static_cast<CChemiModelReportType*>(Report<CChemiTemkinReportType>(CChemiTemkinReportType::kListId))}) {
    ASSERT_TRUE(report);
    zadtest::PageDesktop desk;
    SStatusHolder holder;
    desk.hub.HubRegister(&holder, 0, report->GetFileSpec(), HRX_HOLDER);
    ASSERT_EQ(report->EditWithDialogs(&desk.frame), 1);
    EXPECT_GE(holder.asked, 1) << report->GetReportListId();
    desk.hub.UnregisterAll(&holder);
  }
}
