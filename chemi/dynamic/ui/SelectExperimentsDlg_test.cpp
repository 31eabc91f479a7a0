// The experiments dialog of the signal graphs: the sample's experiments by
// name alone; with overlays, each overlay's after them labelled with its
// file's stem, a file that does not open left out; overlays taken away cut
// the selection back; Cancel gives back the selection, the overlay list and
// the include-overlays flag. A sample without experiments gives an empty
// dialog.
#include "chemi/dynamic/ui/SelectExperimentsDlg.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/ui/NexilGraphEditor.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ui/ReportFrameworkUi.h"
#include "tests/FlowChemReportSample.h"

using plat::testing::UiHarness;

namespace {

std::vector<std::string> ListedRows(CQdCheckListBoxField& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetCount(); ++i)
    rows.push_back((list.IsItemChecked(i) ? "[x] " : "[ ] ") + list.GetText(i).ToUtf8());
  return rows;
}

}  // namespace

class SelectExperimentsDlgTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  void WriteSample(const std::string& file, size_t experiments, const std::u16string& prefix) {
    zadtest::flowchem::SSampleContent c;
    c.experiments = experiments;
    c.linkedToFirst = 0;
    c.adjust = [prefix](zadtest::flowchem::SExperiment& e, size_t i) {
      e.name = prefix + std::u16string(1, static_cast<char16_t>(u'1' + i));
    };
    ASSERT_TRUE(Write(file, c));
  }
  void SetUp() override {
    ReportSampleTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    InstallReportFrameworkUi();
  }
  void TearDown() override {
    OverlayList::SetChooser(nullptr);
    plat::SetMainWindow(nullptr);
    ReportSampleTest::TearDown();
  }
  // The dialog over the graph's selection; `script` runs while it shows.
  bool Run(CNexilGraph& graph, const std::function<void(CSelectExperimentsDlg&, CQdCheckListBoxField*)>& script) {
    CSelectExperimentsDlg dlg(&main, sample->GetChemCollectedData(), sample->GetFileSpec(), options,
            graph.GetSelectedExperiments().get());
    ui.OnNextModal([&](plat::Dialog&) {
      ui.Process();
      script(dlg, dlg.GetList());
    });
    return dlg.RunModal();
  }
  // The overlay chooser confirms the files it was given.
  void ConfirmOverlays(CSelectExperimentsDlg& dlg) {
    ui.OnNextModal([](plat::Dialog& chooser) { chooser.EndDialog(plat::IDOK); });
    ui.Click(dlg, CSelectExperimentsDlg::IDC_OVERLAYS);
    ui.Process();
  }
  CHrxHub hub;
  plat::MainFrame main;
  UiHarness ui;
};

TEST_F(SelectExperimentsDlgTest, OverlaysFollowTheSampleAndCancelRestoresEverything) {
  WriteSample("main.SMP", 2, u"Pulse ");
  WriteSample("over.SMP", 3, u"TPR ");
  ASSERT_TRUE(OpenWithReport("main.SMP", 2007));
  auto* graph = Find<CNexilGraph>(2007);
  ASSERT_TRUE(graph);
  CSelectedExperiments& s = *graph->GetSelectedExperiments();

  // No overlay files, or overlays switched off: the names alone; a tick
  // taken off is the experiment's on OK.
  OverlayList& overlays = *options->GetOverlayList();
  for (bool files : {false, true}) {
    SCOPED_TRACE(files);
    if (files) {
      // A missing file first, then the overlay.
      overlays.SetFile(0, CStr::FromUtf8(dir.File("gone.SMP")));
      overlays.SetFile(1, CStr::FromUtf8(dir.File("over.SMP")));
      options->SetEditorFlag1(0);
    }
    EXPECT_TRUE(Run(*graph, [&](CSelectExperimentsDlg& dlg, CQdCheckListBoxField* list) {
      ASSERT_TRUE(list);
      EXPECT_TRUE(ui.IsVisible(dlg, CSelectExperimentsDlg::IDC_OVERLAYS));
      EXPECT_EQ(ListedRows(*list), (std::vector<std::string>{"[x] 1: Pulse 1", files ? "[ ] 2: Pulse 2" : "[x] 2: Pulse 2"}));
      list->SetCheckNotify(1, false);
      ui.Click(dlg, plat::IDOK);
    }));
    ASSERT_EQ(s.GetCount(), 2u);
    EXPECT_FALSE(s.IsExperimentIncluded(1));
  }

  // The chooser confirmed: overlays on, the overlay's experiments after the
  // sample's, every label with its file's stem, the missing file left out.
  EXPECT_FALSE(Run(*graph, [&](CSelectExperimentsDlg& dlg, CQdCheckListBoxField* list) {
    ASSERT_TRUE(list);
    ConfirmOverlays(dlg);
    EXPECT_EQ(options->GetEditorFlag1(), 1);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_EQ(ListedRows(*list), (std::vector<std::string>{"[x] main : 1: Pulse 1", "[ ] main : 2: Pulse 2",
                                                      "[x] over : 1: TPR 1", "[x] over : 2: TPR 2",
                                                      "[x] over : 3: TPR 3"}));
    EXPECT_EQ(s.GetCount(), 5u);
    list->SetCheckNotify(0, false);
    ui.Click(dlg, plat::IDCANCEL);
  }));
  // Cancel: the two entries, their ticks, the flag and the list as before.
  EXPECT_EQ(s.GetCount(), 2u);
  EXPECT_TRUE(s.IsExperimentIncluded(0));
  EXPECT_FALSE(s.IsExperimentIncluded(1));
  EXPECT_EQ(s.GetAt(0).name.ToUtf8(), "1: Pulse 1");
  ASSERT_GT(s.GetAt(0).peaks.GetPeakCount(), 0u);
  EXPECT_FALSE(s.GetAt(0).peaks.GetPeakLabel(0).IsEmpty()) << "the peaks' texts outlive a Cancel";
  EXPECT_EQ(options->GetEditorFlag1(), 0);
  EXPECT_EQ(overlays.GetCount(), 2) << "the files were named before the dialog";

  // Confirmed with the overlay, then the overlay taken away: the selection
  // is cut back to the sample's experiments.
  EXPECT_TRUE(Run(*graph, [&](CSelectExperimentsDlg& dlg, CQdCheckListBoxField* list) {
    ASSERT_TRUE(list);
    ConfirmOverlays(dlg);
    ASSERT_EQ(list->GetCount(), 5);
    overlays.SetFile(1, CStr());
    ConfirmOverlays(dlg);
    EXPECT_EQ(ListedRows(*list), (std::vector<std::string>{"[x] main : 1: Pulse 1", "[ ] main : 2: Pulse 2"}));
    ui.Click(dlg, plat::IDOK);
  }));
  EXPECT_EQ(s.GetCount(), 2u);
  EXPECT_EQ(options->GetEditorFlag1(), 1);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(SelectExperimentsDlgTest, ASampleWithoutExperimentsGivesAnEmptyDialog) {
  zadtest::flowchem::SSampleContent c;
  c.experiments = 0;
  c.linkedToFirst = 0;
  ASSERT_TRUE(Write("empty.SMP", c));
  sample = Open("empty.SMP");
  ASSERT_TRUE(sample);
  options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
  ASSERT_TRUE(options);
  CNexilGraph graph(nullptr, 917);
  CSelectExperimentsDlg dlg(&main, sample->GetChemCollectedData(), sample->GetFileSpec(), options, graph.GetSelectedExperiments().get());
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_FALSE(dlg.GetList());
    EXPECT_FALSE(ui.IsVisible(d, CSelectExperimentsDlg::IDC_LIST));
    EXPECT_FALSE(ui.IsVisible(d, CSelectExperimentsDlg::IDC_OVERLAYS));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(graph.GetSelectedExperiments()->GetCount(), 0u);
}
