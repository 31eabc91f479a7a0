// The peak dialog of the signal graphs' page: it shows the peaks of the
// experiment current on the page, a tick and a label kind are that
// experiment's on OK, and Cancel gives all of them back. Without a sample it
// offers only the label kind of new experiments, kept as it was on Cancel.
#include "chemi/dynamic/ui/PeakSelectionDlg.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "chemi/dynamic/ui/NexilGraphEditor.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemReportSample.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"

using plat::testing::UiHarness;

namespace {

// Its pages need more room than the default frame gives.
struct PeakDesktop : zadtest::PageDesktop {
  PeakDesktop() : PageDesktop({0, 0, 760, 560}) {}
};

TEST(PeakSelectionDlg, WithoutASampleOnlyTheNewLabelKindAndCancelKeepsIt) {
  UiHarness ui;
  PeakDesktop d;
  CNexilGraph graph(nullptr, 917);
  ASSERT_EQ(graph.labelKind, 2);
  CNexilGraphEditor* page = d.Open(new CNexilGraphEditor(&graph, &d.frame), ui);
  // The box is the switch new experiments receive; the button needs it on.
  EXPECT_FALSE(ui.IsEnabled(*page, CNexilGraphEditor::IDC_PEAKS));
  ui.Click(*page, CNexilGraphEditor::IDC_INCLUDE_NEW);
  ui.Process();
  EXPECT_EQ(graph.includeNew, 1);
  ASSERT_TRUE(ui.IsEnabled(*page, CNexilGraphEditor::IDC_PEAKS));
  struct Case {
    int button;
    int closeWith;
    uint16_t kind;
  } cases[] = {{CPeakSelectionDlg::IDC_LABEL_FIRST, plat::IDCANCEL, 2}, {CPeakSelectionDlg::IDC_LABEL_LAST, plat::IDOK, 3},
               {CPeakSelectionDlg::IDC_LABEL_FIRST + 1, plat::IDCANCEL, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ui.OnNextModal([&](plat::Dialog& dlg) {
      // The note in the peaks' place, read-only.
      EXPECT_TRUE(ui.IsVisible(dlg, CPeakSelectionDlg::IDC_NONE));
      EXPECT_FALSE(ui.IsVisible(dlg, CPeakSelectionDlg::IDC_PEAKS));
      auto* note = dynamic_cast<CQdListBoxField*>(dynamic_cast<CPeakSelectionDlg&>(dlg).FindField(CPeakSelectionDlg::IDC_NONE));
      ASSERT_TRUE(note);
      EXPECT_EQ(note->GetCount(), 1);
      EXPECT_FALSE(note->IsEnabled());
      EXPECT_EQ(ui.Check(dlg, CPeakSelectionDlg::IDC_LABEL_FIRST + graph.labelKind), 1);
      ui.Click(dlg, c.button);
      ui.Process();
      ui.Click(dlg, c.closeWith);
    });
    ui.Click(*page, CNexilGraphEditor::IDC_PEAKS);
    ui.Process();
    EXPECT_EQ(graph.labelKind, c.kind);
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

}  // namespace

class PeakSelectionSampleTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(PeakSelectionSampleTest, ThePagesCurrentExperimentsPeaksAndCancelRestoresThem) {
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.useFitPeaks = 0;
    e.peaks.assign(i == 0 ? 1 : 3, zadtest::flowchem::SPeak{});
    for (size_t k = 0; k < e.peaks.size(); ++k) {
      e.peaks[k].start = static_cast<uint32_t>(10000 + 20000 * k);
      e.peaks[k].stop = e.peaks[k].start + 10000;
      e.peaks[k].center = e.peaks[k].start + 5000;
    }
  };
  ASSERT_TRUE(Write("peaks.SMP", c));
  ASSERT_TRUE(OpenWithReport("peaks.SMP", 2007));
  auto* graph = Find<CNexilGraph>(2007);
  ASSERT_TRUE(graph);
  UiHarness ui;
  PeakDesktop d;
  CNexilGraphEditor* page = d.Open(new CNexilGraphEditor(graph, &d.frame), ui);
  auto* list = dynamic_cast<CQdCheckListBoxField*>(page->FindField(CNexilExperimentRows::IDC_LIST));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetCount(), 2);
  CSelectedExperiments& s = *graph->GetSelectedExperiments();
  ASSERT_EQ(s.GetCount(), 2u);
  CSelectExperiment& second = s.GetAt(1);
  const size_t peaks = second.peaks.GetPeakCount();
  ASSERT_EQ(peaks, 3u);
  ASSERT_EQ(s.GetAt(0).peaks.GetPeakCount(), 1u);
  for (size_t k = 0; k < peaks; ++k) ASSERT_TRUE(second.peaks.IsPeakSelected(k));
  const uint16_t kind = second.annotationMode;
  const int other = kind == 0 ? 1 : 0;

  // The box beside the list is the current experiment's peaks switch; the
  // peak button is usable while it is on.
  EXPECT_EQ(second.graphFlag, 0) << "new experiments take the graph's switch";
  ui.SelectListItem(*page, CNexilExperimentRows::IDC_LIST, 1);
  ui.Process();
  EXPECT_EQ(ui.Check(*page, CNexilGraphEditor::IDC_INCLUDE_NEW), 0);
  EXPECT_FALSE(ui.IsEnabled(*page, CNexilGraphEditor::IDC_PEAKS));
  ui.Click(*page, CNexilGraphEditor::IDC_INCLUDE_NEW);
  ui.Process();
  EXPECT_EQ(second.graphFlag, 1);
  EXPECT_EQ(s.GetAt(0).graphFlag, 0);
  EXPECT_TRUE(ui.IsEnabled(*page, CNexilGraphEditor::IDC_PEAKS));
  ui.SelectListItem(*page, CNexilExperimentRows::IDC_LIST, 0);
  ui.Process();
  EXPECT_EQ(ui.Check(*page, CNexilGraphEditor::IDC_INCLUDE_NEW), 0);
  EXPECT_FALSE(ui.IsEnabled(*page, CNexilGraphEditor::IDC_PEAKS));
  ui.SelectListItem(*page, CNexilExperimentRows::IDC_LIST, 1);
  ui.Process();
  EXPECT_EQ(ui.Check(*page, CNexilGraphEditor::IDC_INCLUDE_NEW), 1);
  page->SetModified(false);

  // The second experiment's three peaks, all ticked.
  auto edit = [&](int closeWith) {
    ui.OnNextModal([&, closeWith](plat::Dialog& dlg) {
      auto* box = dynamic_cast<CPeakSelectionDlg&>(dlg).GetPeakList();
      ASSERT_TRUE(box);
      EXPECT_TRUE(ui.IsVisible(dlg, CPeakSelectionDlg::IDC_PEAKS));
      EXPECT_FALSE(ui.IsVisible(dlg, CPeakSelectionDlg::IDC_NONE));
      ASSERT_EQ(box->GetCount(), 3);
      for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(box->IsItemChecked(row));
        EXPECT_EQ(box->GetText(row), second.peaks.GetPeakLabel(static_cast<size_t>(row)));
      }
      box->SetCheckNotify(1, false);
      EXPECT_FALSE(second.peaks.IsPeakSelected(1));
      ui.Click(dlg, CPeakSelectionDlg::IDC_LABEL_FIRST + other);
      ui.Process();
      ui.Click(dlg, closeWith);
    });
    ui.Click(*page, CNexilGraphEditor::IDC_PEAKS);
    ui.Process();
  };
  for (size_t k = 0; k < peaks; ++k) ASSERT_FALSE(second.peaks.GetPeakLabel(k).IsEmpty()) << k;
  const CStr label = second.peaks.GetPeakLabel(2);
  edit(plat::IDCANCEL);
  EXPECT_EQ(second.peaks.GetPeakLabel(2), label) << "the texts outlive a Cancel";
  for (size_t k = 0; k < peaks; ++k) EXPECT_TRUE(second.peaks.IsPeakSelected(k)) << k;
  EXPECT_EQ(second.annotationMode, kind);
  EXPECT_FALSE(page->IsModified());
  edit(plat::IDOK);
  EXPECT_TRUE(second.peaks.IsPeakSelected(0));
  EXPECT_FALSE(second.peaks.IsPeakSelected(1));
  EXPECT_TRUE(second.peaks.IsPeakSelected(2));
  EXPECT_EQ(second.annotationMode, other);
  EXPECT_TRUE(page->IsModified());
  // The first experiment's single peak was never touched.
  EXPECT_TRUE(s.GetAt(0).peaks.IsPeakSelected(0));
  EXPECT_TRUE(ui.Unscripted().empty());
}
