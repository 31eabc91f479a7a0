// Both heat-of-adsorption editors offscreen: the count field and the range
// drags rebuild the loading grid, the output boxes go into the report, the
// virial editor shows why it has no heat curve, and its options dialog
// keeps or gives back the choices.
#include "gasads/ui/HOAReportEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/ui/HOAReport.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "gasads/ui/HOAVTTEReportEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/GraphRangeWin.h"

using NGasNotebook::CIso;
using plat::testing::UiHarness;

namespace {

// Langmuir isotherms whose constant follows K = K0 exp(q/RT): q = 20 kJ/mol.
std::shared_ptr<CIso> LangmuirIso(double t) {
  auto iso = std::make_shared<CIso>();
  iso->SetName(CStr::FromUtf8("T = " + std::to_string(static_cast<int>(t))));
  iso->SetBathTemp(t);
  const double k = 1e-6 * std::exp(20.0 / (0.00831441 * t));
  std::vector<double> p, q;
  for (double x = 1; x <= 760; x *= 1.3) {
    p.push_back(x);
    q.push_back(10 * k * x / (1 + k * x));
  }
  iso->SetPoints(p, q);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

template <class R>
void Fill(R& report) {
  CStr errors;
  for (double t : {273.0, 298.0, 323.0}) report.GetIsothermSet().AddIso(LangmuirIso(t), errors);
}

double RangeLow(CInteractive& e, int pane) {
  return dynamic_cast<CReportGraphYRangeWin*>(e.GetGraphWin(pane))->GetLow();
}
double RangeHigh(CInteractive& e, int pane) {
  return dynamic_cast<CReportGraphYRangeWin*>(e.GetGraphWin(pane))->GetHigh();
}

struct HOAEditorTest : ::testing::Test {
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  plat::testing::TempDir dir;
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1300, 760});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 1280, 720}, &main);
    ui.Show(main);
    frame.ShowWindow(true);
  }
  void TearDown() override {
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  template <class E>
  void Show(E* editor) {
    editor->ShowWindow(true);
    editor->MoveWindow(frame.GetClientRect());
    editor->Layout();
    ui.Process();
  }
};

// The editors go with the frame's window, which must close while the test's
// report (a local of the test) still lives: declared after the report.
struct SCloseFrameFirst {
  CContainer& frame;
  ~SCloseFrameFirst() {
    if (frame.Exists()) frame.DestroyWindow();
  }
};

}  // namespace

TEST_F(HOAEditorTest, CountAndDragsRespaceTheLoadingsAndDropExclusions) {
  CHOAReport report(Spec("heat.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  Fill(report);
  // Loadings inside every isotherm's range, one isotherm left out of one.
  report.SpaceIsostereLoadings(1, 5, 5);
  report.GetConfigs()[2].Exclude(report.GetIsothermSet().GetIsotherms()[0]->GetGuid());
  auto* editor = new CHOAReportEditor(&report, &frame);
  Show(editor);
  EXPECT_EQ(editor->GetLoadingCount(), 5);
  EXPECT_TRUE(report.IsBeingEdited());
  // Both range panes show the first and last loading.
  EXPECT_DOUBLE_EQ(RangeLow(*editor, 1), 1);
  EXPECT_DOUBLE_EQ(RangeHigh(*editor, 3), 5);
  // The heat curve of the three isotherms is drawn in pane 0: q = 20 kJ/mol,
  // on the loading and heat axes.
  ASSERT_EQ(editor->GetGraphItem(0)->GetCurves().size(), 1u);
  ASSERT_NE(editor->GetGraphItem(0)->GetAxis(1), nullptr);
  EXPECT_EQ(editor->GetGraphItem(0)->GetAxis(2)->GetTitle().GetText(),
            CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_HEAT)));
  ASSERT_NE(editor->GetGraphItem(2)->GetAxis(1), nullptr);
  EXPECT_EQ(editor->GetGraphItem(2)->GetAxis(1)->GetTitle().GetText(),
            CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_INVERSE_T)));
  ASSERT_EQ(report.GetIsosteres().size(), 5u);
  EXPECT_NEAR(report.GetIsosteres()[0]->IsostericHeat(), 20.0, 0.2);

  // Typing 1 gives two loadings over the same range.
  editor->SetModified(false);
  ui.ClearText(*editor, CHOAReportEditor::IDC_COUNT);
  ui.Type(*editor, CHOAReportEditor::IDC_COUNT, u"1");
  ui.Tab();
  ui.Process();
  ASSERT_EQ(report.GetConfigs().size(), 2u);
  EXPECT_EQ(ui.Text(*editor, CHOAReportEditor::IDC_COUNT), u"2");
  EXPECT_DOUBLE_EQ(report.GetConfigs()[0].GetLoading(), 1);
  EXPECT_DOUBLE_EQ(report.GetConfigs()[1].GetLoading(), 5);
  EXPECT_TRUE(editor->IsModified());
  for (const auto& c : report.GetConfigs()) EXPECT_TRUE(c.GetExcluded().empty());

  // A drag on either isotherm graph moves the other and respaces the grid.
  for (int pane : {1, 3}) {
    SCOPED_TRACE(pane);
    const int before = editor->GetRecalculationCount();
    editor->OnRangeChanged(pane, true, 6, 2);
    const int other = pane == 1 ? 3 : 1;
    EXPECT_DOUBLE_EQ(RangeLow(*editor, other), 6);
    EXPECT_DOUBLE_EQ(RangeHigh(*editor, other), 2);
    ASSERT_EQ(report.GetConfigs().size(), 2u);
    EXPECT_DOUBLE_EQ(report.GetConfigs().front().GetLoading(), 2);
    EXPECT_DOUBLE_EQ(report.GetConfigs().back().GetLoading(), 6);
    EXPECT_GT(editor->GetRecalculationCount(), before);
  }

  // The output boxes are the report's choices.
  ui.Click(*editor, CHOAReportEditor::IDC_SHOW_ISOSTERES);
  ui.Process();
  EXPECT_FALSE(report.IsOutputSelected(1));
  EXPECT_TRUE(report.IsOutputSelected(0));
  ui.Grab(main, UiHarness::OutputPath("hoa_editor.png"));
  editor->DestroyWindow();
}

// A pressure unit chosen with the editor open converts the isosteres' ln p
// and the axis names the new unit (mbar, then kPa: ln p moves by ln 0.1).
TEST_F(HOAEditorTest, AUnitChangeRenamesTheIsostereAxisWithItsPoints) {
  struct SRestore {
    int saved = UnitSelection_GasPressure()->GetCurrent();
    ~SRestore() { UnitSelection_GasPressure()->Select(saved); }
  } restore;
  UnitSelection_GasPressure()->Select(33);  // mbar
  CHOAReport report(Spec("heat.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  Fill(report);
  report.SpaceIsostereLoadings(1, 5, 5);
  auto* editor = new CHOAReportEditor(&report, &frame);
  Show(editor);
  auto axisTitle = [&] { return editor->GetGraphItem(2)->GetAxis(2)->GetTitle().GetText(); };
  auto firstY = [&] { return editor->GetGraphItem(2)->GetCurves().at(0)->GetYData()->GetNumbers().at(0); };
  EXPECT_NE(axisTitle().Find(CStr(10108u)), -1) << axisTitle().ToUtf8();
  const double mbar = firstY();
  UnitSelection_GasPressure()->Select(32);  // kPa
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_NE(axisTitle().Find(CStr(10075u)), -1) << axisTitle().ToUtf8();
  EXPECT_EQ(axisTitle().Find(CStr(10108u)), -1) << axisTitle().ToUtf8();
  EXPECT_NEAR(firstY(), mbar + std::log(0.1), 1e-9);
  editor->DestroyWindow();
}

TEST_F(HOAEditorTest, RemoveTakesThePickedIsothermOutAndRespacesTheGrid) {
  CHOAReport report(Spec("remove.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  Fill(report);
  report.SpaceIsostereLoadings(1, 4, 4);
  auto* editor = new CHOAReportEditor(&report, &frame);
  Show(editor);
  // Nothing picked: nothing happens.
  EXPECT_EQ(editor->OnRemove(), 0);
  EXPECT_EQ(report.GetIsothermSet().GetCount(), 3u);
  report.GetConfigs()[1].Exclude(report.GetIsothermSet().GetIsotherms()[2]->GetGuid());
  editor->OnIsothermPicked(report.GetIsothermSet().GetIsotherms()[1]);
  EXPECT_EQ(editor->OnRemove(), 1);
  ASSERT_EQ(report.GetIsothermSet().GetCount(), 2u);
  EXPECT_EQ(report.GetIsothermSet().GetIsotherms()[1]->GetBathTemp().GetValue(), 323.0);
  ASSERT_EQ(report.GetConfigs().size(), 4u);
  EXPECT_TRUE(report.GetConfigs()[1].GetExcluded().empty());
  EXPECT_TRUE(editor->IsModified());
  editor->DestroyWindow();
}

TEST_F(HOAEditorTest, VirialEditorShowsWhyThereIsNoHeatCurveUntilARangeIsDragged) {
  CHOAVTTEReport report(Spec("virial.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  Fill(report);
  auto* editor = new CHOAVTTEReportEditor(&report, &frame);
  Show(editor);
  // A new report's range is empty: message 8900 in place of the heat graph.
  EXPECT_TRUE(editor->IsTableShown(0));
  EXPECT_NE(report.JoinMessages().Find(CStr(static_cast<unsigned>(CHOAVTTEReport::IDS_EMPTY_RANGE))), -1);
  editor->SetModified(false);
  editor->OnRangeChanged(3, true, 6, 0.5);
  ui.Process();
  EXPECT_DOUBLE_EQ(report.GetRangeStart(), 0.5);
  EXPECT_DOUBLE_EQ(report.GetRangeEnd(), 6);
  EXPECT_TRUE(report.HasHeatCurve());
  EXPECT_FALSE(editor->IsTableShown(0));
  EXPECT_TRUE(editor->IsModified());
  EXPECT_NEAR(report.GetHeatCurve().front().second, 20.0, 1.0);
  // Order m from the choice: 2 is stored and recalculated.
  const int before = editor->GetRecalculationCount();
  ui.SelectListItem(*editor, CHOAVTTEReportEditor::IDC_ORDER_M, 2);
  ui.Process();
  EXPECT_EQ(report.GetOrderM(), 2);
  EXPECT_GT(editor->GetRecalculationCount(), before);
  // The Henry plot has a data and a model curve per isotherm.
  EXPECT_EQ(editor->GetGraphItem(2)->GetCurves().size(), 6u);
  ui.Grab(main, UiHarness::OutputPath("hoa_virial_editor.png"));

  // Too few points for the coefficients: the message is back in pane 0.
  report.SetOrders(5, 5);
  editor->OnRangeChanged(3, true, 0.5, 0.6);
  EXPECT_TRUE(editor->IsTableShown(0));
  EXPECT_FALSE(report.HasHeatCurve());
  editor->DestroyWindow();
}

TEST_F(HOAEditorTest, VirialOptionsCommandKeepsOrGivesBackTheChoices) {
  CHOAVTTEReport report(Spec("options.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  Fill(report);
  auto* editor = new CHOAVTTEReportEditor(&report, &frame);
  Show(editor);
  std::vector<plat::MenuItemInfo> menu(2);
  EXPECT_EQ(editor->AddContextItems(menu, 1), 3);
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[1].id, CHOAVTTEReportEditor::ID_CMD_OPTIONS);
  EXPECT_TRUE(menu[2].isSeparator);
  EXPECT_FALSE(editor->OnContextCommand(34030, 0));

  // Cancel gives every choice back.
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(ui.Check(d, CHOAVTTEReportDlg::IDC_SHOW_HENRY), 1);
    ui.Click(d, CHOAVTTEReportDlg::IDC_SHOW_HENRY);
    ui.Click(d, CHOAVTTEReportDlg::IDC_SHOW_LINEAR);
    ui.Click(d, 2);
  });
  EXPECT_TRUE(editor->OnContextCommand(CHOAVTTEReportEditor::ID_CMD_OPTIONS, 0));
  for (int k = 0; k < CHOAVTTEReport::kOutputCount; ++k) EXPECT_TRUE(report.IsOutputSelected(k)) << k;

  // OK keeps them and recalculates.
  editor->SetModified(false);
  const int before = editor->GetRecalculationCount();
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, CHOAVTTEReportDlg::IDC_SHOW_HENRY);
    ui.Click(d, CHOAVTTEReportDlg::IDC_SHOW_LOG);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("hoa_virial_options.png")));
    ui.Click(d, 1);
  });
  EXPECT_TRUE(editor->RunOptionsDialog());
  EXPECT_FALSE(report.IsOutputSelected(4));
  EXPECT_FALSE(report.IsOutputSelected(2));
  EXPECT_TRUE(report.IsOutputSelected(3));
  EXPECT_GT(editor->GetRecalculationCount(), before);
  EXPECT_TRUE(editor->IsModified());
  editor->DestroyWindow();
}

// The notebook's extra view asks the report for its editor: both kinds make
// theirs in a document window and refuse without one.
TEST_F(HOAEditorTest, BothReportsMakeTheirEditorInTheDocumentWindow) {
  CHOAReport heat(Spec("made.nbk"), HRX_EDIT);
  CHOAVTTEReport virial(Spec("made2.nbk"), HRX_EDIT);
  SCloseFrameFirst closeFirst{frame};
  EXPECT_EQ(heat.EditWithDialogs(nullptr), 0);
  EXPECT_EQ(virial.EditWithDialogs(&main), 0);  // no document window
  for (CCoordSubset* report : {static_cast<CCoordSubset*>(&heat), static_cast<CCoordSubset*>(&virial)}) {
    ASSERT_EQ(report->EditWithDialogs(&frame), 1);
    ui.Process();
    plat::Window* editor = nullptr;
    for (plat::Window* w : frame.GetChildren())
      if (dynamic_cast<CInteractive*>(w)) editor = w;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(dynamic_cast<CNotebookReport*>(report)->IsBeingEdited());
    editor->DestroyWindow();
    ui.Process();
  }
}
