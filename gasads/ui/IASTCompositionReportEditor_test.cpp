// The IAST report editor offscreen: every change recalculates, the range of
// window 3 is written back, and empty sets show the messages in place of
// the first two graphs.
#include "gasads/ui/IASTCompositionReportEditor.h"

#include <gtest/gtest.h>

#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "core/Log.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "gasads/ui/IASTCompositionReport.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"

using NGasNotebook::CIso;
using plat::testing::UiHarness;

namespace {

std::shared_ptr<CIso> LangmuirIso(const char16_t* name, double b) {
  auto iso = std::make_shared<CIso>();
  iso->SetName(CStr(name));
  iso->SetBathTemp(77.3);
  std::vector<double> p, q;
  for (double x = 5; x <= 900; x *= 1.25) {
    p.push_back(x);
    q.push_back(5 * b * x / (1 + b * x));
  }
  iso->SetPoints(p, q);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

struct IASTEditorTest : ::testing::Test {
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
  static void Fill(CIASTCompositionReport& r) {
    CStr errors;
    r.GetIsothermSet(0)->AddIso(LangmuirIso(u"gas one", 0.01), errors);
    r.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", 0.002), errors);
  }
};

}  // namespace

TEST_F(IASTEditorTest, ChangesRecalculateAtOnceAndTheRangeIsWrittenBack) {
  CIASTCompositionReport report(Spec("e.nbk"), HRX_EDIT);
  Fill(report);
  auto* editor = new CIASTCompositionReportEditor(&report, &frame);
  editor->ShowWindow(true);
  editor->MoveWindow(frame.GetClientRect());
  editor->Layout();
  ui.Process();
  ASSERT_TRUE(report.GetCalculation()->IsValid());
  EXPECT_FALSE(editor->IsTableShown(0));
  ASSERT_NE(editor->GetGraphItem(0), nullptr);
  EXPECT_EQ(editor->GetGraphItem(0)->GetCurves().size(), 2u);

  // The model combo: Toth for component 2 recalculates.
  int before = editor->GetRecalculationCount();
  ASSERT_NE(editor->GetModelCombo(1), nullptr);
  EXPECT_EQ(editor->GetModelCombo(1)->GetCurSel(), CIASTCompositionReport::kLangmuir);
  ui.SelectListItem(*editor, CIASTCompositionReportEditor::IDC_MODEL_2, CIASTCompositionReport::kToth);
  ui.Process();
  EXPECT_EQ(report.GetModel(1), CIASTCompositionReport::kToth);
  EXPECT_GT(editor->GetRecalculationCount(), before);

  // Typing a pressure recalculates while the user types.
  before = editor->GetRecalculationCount();
  ui.ClearText(*editor, CIASTCompositionReportEditor::IDC_PRESSURE);
  ui.Type(*editor, CIASTCompositionReportEditor::IDC_PRESSURE, u"1500");
  ui.Process();
  // Typed in the display unit, stored in the internal one.
  EXPECT_NE(report.TotalPressure().GetValue(), 760);
  EXPECT_GT(editor->GetRecalculationCount(), before);
  EXPECT_DOUBLE_EQ(report.GetCalculation()->GetTotalPressure(), report.TotalPressure().GetValue());

  // The editor opens on component 1's first isotherm: a first drag sets its
  // range at once.
  auto iso = report.GetIsothermSet(0)->GetIsotherms()[0];
  EXPECT_EQ(editor->GetSelectedIsotherm(), iso);
  editor->OnRangeChanged(3, true, 400, 20);
  EXPECT_DOUBLE_EQ(iso->GetLowerPressure().GetValue(), 20);
  EXPECT_DOUBLE_EQ(iso->GetUpperPressure().GetValue(), 400);

  // Dragging window 3 with no isotherm selected: recalculated, modified,
  // and no isotherm's range changed.
  editor->OnIsothermPicked(nullptr);
  editor->SetModified(false);
  before = editor->GetRecalculationCount();
  editor->OnRangeChanged(3, true, 10, 300);
  EXPECT_GT(editor->GetRecalculationCount(), before);
  EXPECT_TRUE(editor->IsModified());
  EXPECT_DOUBLE_EQ(iso->GetLowerPressure().GetValue(), 20);
  ui.Process();
  ui.Grab(main, UiHarness::OutputPath("iast_editor.png"));
  editor->DestroyWindow();
}

TEST_F(IASTEditorTest, EmptySetsShowTheMessagesInWindowsZeroAndOne) {
  CIASTCompositionReport report(Spec("empty.nbk"), HRX_EDIT);
  CStr errors;
  report.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", 0.002), errors);
  auto* editor = new CIASTCompositionReportEditor(&report, &frame);
  editor->ShowWindow(true);
  ui.Process();
  // Component 1 has none: the second set's first isotherm is the one edited.
  EXPECT_EQ(editor->GetSelectedIsotherm(), report.GetIsothermSet(1)->GetIsotherms()[0]);
  EXPECT_TRUE(editor->IsTableShown(0));
  EXPECT_TRUE(editor->IsTableShown(1));
  EXPECT_FALSE(report.GetMessages().empty());
  editor->DestroyWindow();
}
