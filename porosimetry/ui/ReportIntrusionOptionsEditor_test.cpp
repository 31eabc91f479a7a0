#include "porosimetry/ui/ReportIntrusionOptionsEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilReportParams.h"
#include "porosimetry/reports/PorosimetryGraph.h"

using plat::testing::UiHarness;
using E = NHgPoroUi::CReportIntrusionOptionsEditor;

// The fields write into the parameters and the primary graph at once; the
// source buttons follow the correction box; a revert gives back the ranges
// and the range kind; choices past the buttons start at the first.
TEST(ReportIntrusionOptionsEditor, FieldsEditTheGraphInPlaceAndARevertGivesItBack) {
  UiHarness ui;
  CHrxHub hub;
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 700});
  plat::SetMainWindow(&main);
  CContainer frame;
  frame.CreateFrame({0, 0, 700, 640}, &main);
  CJaxtilReportParams params;
  params.CompressibilitySource = 7;
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  graph.SetRangeKind(5);
  auto* page = new E(&frame, params, graph, CFileSpec());
  ASSERT_TRUE(page->Exists());
  ui.Show(main);
  frame.ShowWindow(true);
  frame.ShowPage(0);
  ui.Process();
  EXPECT_EQ(0, params.CompressibilitySource);
  EXPECT_EQ(0, graph.GetRangeKind());
  EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_SOURCE_FIRST));
  ui.Click(*page, E::IDC_CORRECT);
  ui.Process();
  EXPECT_TRUE(params.CorrectCompressibility);
  EXPECT_TRUE(ui.IsEnabled(*page, E::IDC_SOURCE_FIRST));
  ui.Click(*page, E::IDC_KIND_FIRST + 1);
  ui.ClearText(*page, E::IDC_PORE_LOW);
  ui.Type(*page, E::IDC_PORE_LOW, u"100");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(1, graph.GetRangeKind());
  EXPECT_DOUBLE_EQ(100.0, graph.GetPoreSizeRange().first.GetValue());
  page->RevertData();
  ui.Process();
  EXPECT_EQ(0, graph.GetRangeKind());
  EXPECT_DOUBLE_EQ(5.0, graph.GetPoreSizeRange().first.GetValue());
  EXPECT_FALSE(params.CorrectCompressibility);
  EXPECT_TRUE(ui.Unscripted().empty());
  plat::SetMainWindow(nullptr);
}

// Beside an interactive editor the page has no range fields (the editor
// drags them); each click tells the editor, the range kind apart, and a
// revert gives back the kind and tells the editor again.
TEST(ReportIntrusionOptionsEditor, BesideAnInteractiveEditorItTellsTheEditorOfEveryChange) {
  UiHarness ui;
  CHrxHub hub;
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 700});
  plat::SetMainWindow(&main);
  CContainer frame;
  frame.CreateFrame({0, 0, 700, 640}, &main);
  CJaxtilReportParams params;
  CPorosimetryGraph graph(1, 0, 0, 0, nullptr, true);
  int data = 0, kind = 0;
  NHgPoroUi::SIntrusionOptionsOwner owner;
  owner.onDataChanged = [&] { ++data; };
  owner.onRangeKindChanged = [&] { ++kind; };
  auto* page = new E(&frame, params, graph, CFileSpec(), E::IDD_INTERACTIVE, owner);
  ASSERT_TRUE(page->Exists());
  ui.Show(main);
  frame.ShowWindow(true);
  frame.ShowPage(0);
  ui.Process();
  for (int id : {E::IDC_PRESSURE_LOW, E::IDC_PORE_LOW, E::IDC_PARTICLE_HIGH}) EXPECT_EQ(page->FindField(id), nullptr) << id;
  ui.Click(*page, E::IDC_SMOOTH);
  ui.Click(*page, E::IDC_CORRECT);
  ui.Process();
  EXPECT_EQ(data, 2);
  EXPECT_EQ(kind, 0);
  ui.Click(*page, E::IDC_KIND_FIRST + 2);
  ui.Process();
  EXPECT_EQ(graph.GetRangeKind(), 2);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(data, 2);
  page->RevertData();
  ui.Process();
  EXPECT_EQ(graph.GetRangeKind(), 0);
  EXPECT_TRUE(params.SmoothDistributions);
  EXPECT_EQ(kind, 2);
  EXPECT_TRUE(ui.Unscripted().empty());
  plat::SetMainWindow(nullptr);
}
