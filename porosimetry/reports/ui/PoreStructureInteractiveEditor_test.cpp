// The pore-structure interactive editor offscreen: it writes the sample's
// material record as the user types, Cancel puts the record back as it was,
// OK keeps it and leaves the window with changes to save.
#include "porosimetry/reports/ui/PoreStructureInteractiveEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"
#include "porosimetry/reports/ui/HgReportEditors.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"

using plat::testing::UiHarness;

namespace {

std::string MaterialBytes(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  SStreamRef ref(static_cast<std::ostream*>(&os));
  c.Serialize(ref, c.GetVersion());
  return os.str();
}

class PoreStructureEditorTest : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    InstallHgPoroReportRun();
    PoroSampleFixture::SetUp();
    InstallHgPoroReportRun();
    sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("p.smp")), HRX_EDIT));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    frame = std::make_unique<CContainer>();
    frame->CreateFrame({0, 0, 1060, 700}, &main);
    std::vector<zadtest::SRawPoint> in;
    for (int i = 0; i <= 40; ++i) {
      const double p = std::pow(30000.0, i / 40.0);
      in.push_back({p, 0.5 / (1 + std::exp(-(std::log(p) - std::log(1000.0))))});
    }
    SetRuns({in});
    report = dynamic_cast<CPoreStructureReport*>(
        sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kPoreStructure));
  }
  void TearDown() override {
    frame.reset();
    plat::SetMainWindow(nullptr);
    PoroSampleFixture::TearDown();
  }
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CContainer> frame;
  CPoreStructureReport* report = nullptr;
};

}  // namespace

TEST_F(PoreStructureEditorTest, CancelPutsTheMaterialRecordBackAndOkKeepsItForSaving) {
  ASSERT_NE(report, nullptr);
  CJaxtilMaterialProp& m = *sample->GetMaterialProp();
  m.BetSurfaceArea.SetValue(12.0);
  const std::string before = MaterialBytes(m);
  auto* e = new CPoreStructureInteractiveEditor(*sample, *report, frame.get());
  ui.Show(main);
  frame->ShowWindow(true);
  frame->ShowPage(0);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_TRUE(e->Exists());
  EXPECT_TRUE(report->IsBeingEdited());

  // The BET area is the radio's first choice; typed, the record changes.
  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_AREA_BET);
  ui.ClearText(*e, CPoreStructureInteractiveEditor::IDC_BET);
  ui.Type(*e, CPoreStructureInteractiveEditor::IDC_BET, u"45\t");
  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_USE_DENSITIES);
  ui.Process();
  EXPECT_DOUBLE_EQ(m.BetSurfaceArea.GetValue(), 45.0);
  EXPECT_TRUE(m.HasDensities);
  EXPECT_EQ(report->m_Area, CPoreStructureReport::kBetArea);

  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_CANCEL);
  ui.Process();
  EXPECT_EQ(MaterialBytes(m), before) << "Cancel restores the material record";
  EXPECT_DOUBLE_EQ(m.BetSurfaceArea.GetValue(), 12.0);
  EXPECT_FALSE(m.HasDensities);
  EXPECT_EQ(report->m_Area, CPoreStructureReport::kPrimaryGraphArea);
  EXPECT_NE(CStr(ui.Text(*e, CPoreStructureInteractiveEditor::IDC_BET)).ToUtf8().find("12"), std::string::npos);
  EXPECT_FALSE(frame->IsModified());

  // Typed again and kept: the sample has changes to save, and a later
  // Cancel goes back only to what OK kept.
  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_AREA_BET);
  ui.ClearText(*e, CPoreStructureInteractiveEditor::IDC_BET);
  ui.Type(*e, CPoreStructureInteractiveEditor::IDC_BET, u"30\t");
  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_OK);
  ui.Process();
  EXPECT_DOUBLE_EQ(m.BetSurfaceArea.GetValue(), 30.0);
  EXPECT_TRUE(frame->IsModified());
  const std::string kept = MaterialBytes(m);
  ui.Click(*e, CPoreStructureInteractiveEditor::IDC_CANCEL);
  ui.Process();
  EXPECT_EQ(MaterialBytes(m), kept);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(main, std::string(keep) + "/hgporo-pore-structure-editor.png");
  frame.reset();
  EXPECT_FALSE(report->IsBeingEdited());
}

// The graphs' context menu: a report other than a pore graph offers
// "Include in Report", which toggles its selection; the pore graph's
// editor does not.
TEST_F(PoreStructureEditorTest, IncludeInReportTogglesTheSelectionOnlyWhereOffered) {
  ASSERT_NE(report, nullptr);
  auto* e = new CPoreStructureInteractiveEditor(*sample, *report, frame.get());
  std::vector<plat::MenuItemInfo> menu;
  ASSERT_EQ(e->AddContextItems(menu, 0), 4);
  EXPECT_EQ(menu[0].id, CJaxtilInteractiveReport::ID_SELECT_REPORT);
  EXPECT_EQ(menu[0].checked, report->IsSelected());
  EXPECT_EQ(menu[2].id, CJaxtilInteractiveReport::ID_EDIT_OPTIONS);
  report->SetEnabled(1);
  EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_SELECT_REPORT, 0));
  EXPECT_EQ(report->GetEnabled(), 0);
  EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_SELECT_REPORT, 0));
  EXPECT_EQ(report->GetEnabled(), 1);
  EXPECT_FALSE(e->OnContextCommand(34027, 0));
  // Report Options: the report's options as a dialog over the editor; what
  // OK keeps is the report's and shows in the results, Cancel keeps nothing.
  InstallHgReportEditors();
  UiHarness ui;
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    e->SetModified(false);
    bool shown = false;
    ui.OnNextModal([&](plat::Dialog& dlg) {
      shown = true;
      ui.ClearText(dlg, CPoreStructureReportEditor::IDC_CONSTANT);
      ui.Type(dlg, CPoreStructureReportEditor::IDC_CONSTANT, u"0.005\t");
      ui.Process();
      ui.Click(dlg, ok ? plat::IDOK : plat::IDCANCEL);
      if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
    });
    EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_EDIT_OPTIONS, 0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(report->m_PermConstant.GetValue() == 0.005, ok);
    EXPECT_EQ(e->IsModified(), ok);
  }
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_TRUE(e->OnContextCommand(70000, 0));
  auto* graph = dynamic_cast<CPorosimetryGraph*>(sample->GetReportOptions()->GetReportList()->GetReport(2));
  ASSERT_NE(graph, nullptr);
  frame.reset();
  frame = std::make_unique<CContainer>();
  frame->CreateFrame({0, 0, 1060, 700}, &main);
  auto* g = new CPorosimetryInteractiveEditor(*sample, *graph, frame.get());
  // The pore graph's editor offers the imported pore data instead, and
  // its pressure range to type.
  menu.clear();
  ASSERT_EQ(g->AddContextItems(menu, 0), 6);
  EXPECT_EQ(menu[4].id, CPorosimetryInteractiveEditor::ID_PRESSURE_RANGE);
  EXPECT_EQ(menu[0].id, CJaxtilInteractiveReport::ID_PASTE_IMPORTED);
  EXPECT_EQ(menu[1].id, CJaxtilInteractiveReport::ID_EDIT_IMPORTED);
  EXPECT_EQ(menu[2].id, CJaxtilInteractiveReport::ID_SHOW_IMPORTED);
  EXPECT_TRUE(menu[2].checked);
  EXPECT_TRUE(g->OnContextCommand(CJaxtilInteractiveReport::ID_SHOW_IMPORTED, 0));
  EXPECT_FALSE(graph->GetShowOverlays());
  menu.clear();
  g->AddContextItems(menu, 0);
  EXPECT_FALSE(menu[2].checked);
}
