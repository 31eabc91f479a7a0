// The BET and Langmuir options pages: the BET output boxes show in the
// multi-experiment modes (where they decide the pages) and hide in the
// single-experiment mode; the boxes and the mode go into the report.
#include "chemi/dynamic/ui/BETRptEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/reports/SummaryRpt.h"
#include "chemi/dynamic/reports/TPVRpt.h"
#include "chemi/dynamic/ui/PulseChemiEditor.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemReportSample.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"

using plat::testing::UiHarness;

namespace {

using Desktop = zadtest::PageDesktop;

TEST(BETRptEditor, OutputBoxesShowInTheMultiExperimentModes) {
  using Ed = CBETRptEditor;
  UiHarness ui;
  struct Case {
    uint16_t mode;
    bool shown;
  } cases[] = {{CBETRpt::kSingle, false}, {CBETRpt::kMultiple, true}, {CBETRpt::kMultipleAndBest, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Desktop d;
    CBETRpt report(static_cast<CCoordSubset*>(nullptr));
    report.mode = c.mode;
    auto* page = d.Open(new Ed(&report, &d.frame), ui);
    // A stored mode outside the three starts at the first.
    EXPECT_EQ(ui.Check(*page, Ed::IDC_MODE_FIRST + (c.mode <= 2 ? c.mode : 0)), 1);
    for (int id : {Ed::IDC_SUMMARY, Ed::IDC_PLOT, Ed::IDC_ISOTHERM}) EXPECT_EQ(ui.IsVisible(*page, id), c.shown) << id;
    // Without a sample the note shows in the list's place, a disabled field
    // (its window stays enabled, to be scrolled and read).
    EXPECT_TRUE(ui.IsVisible(*page, CNexilExperimentRows::IDC_NONE));
    EXPECT_FALSE(ui.IsVisible(*page, CNexilExperimentRows::IDC_LIST));
    CQdField* note = page->FindField(CNexilExperimentRows::IDC_NONE);
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->IsEnabled());
  }
  // Choosing a multi-experiment mode shows the boxes at once; a box ticked
  // and the mode are the report's.
  Desktop d;
  CBETRpt report(static_cast<CCoordSubset*>(nullptr));
  auto* page = d.Open(new Ed(&report, &d.frame), ui);
  ui.Click(*page, Ed::IDC_MODE_FIRST + 1);
  ui.Process();
  ASSERT_TRUE(ui.IsVisible(*page, Ed::IDC_PLOT));
  ui.Click(*page, Ed::IDC_PLOT);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(report.mode, CBETRpt::kMultiple);
  EXPECT_EQ(report.switches, (std::array<uint16_t, 3>{0, 1, 0}));
  ui.Click(*page, Ed::IDC_MODE_FIRST);
  ui.Process();
  EXPECT_FALSE(ui.IsVisible(*page, Ed::IDC_PLOT));
}

TEST(LangmuirRptEditor, BoxesAreTheReportsSwitches) {
  using Ed = CLangmuirRptEditor;
  UiHarness ui;
  Desktop d;
  CLangmuirRpt report(static_cast<CCoordSubset*>(nullptr));
  auto* page = d.Open(new Ed(&report, &d.frame), ui);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_RESULTS), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_PLOT), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_ISOTHERM), 0);
  ui.Click(*page, Ed::IDC_ISOTHERM);
  ui.Process();
  page->SaveFields();
  EXPECT_EQ(report.switches, (std::array<uint16_t, 3>{1, 1, 1}));
}

// The pore-volume page edits the conversion factor; a value outside its
// range is the field's error (the page keeps the user there). Without a
// sample the list's place shows the two lines of the note.
TEST(TPVRptEditor, FactorIsEditedWithinItsRange) {
  using Ed = CTPVRptEditor;
  UiHarness ui;
  struct Case {
    std::u16string typed;
    int error;
  } cases[] = {{u"0.0012", 0}, {u"1.5", 2}, {u"0", 2}, {u"x", 1}};  // a letter is not taken: empty
  for (const Case& k : cases) {
    Desktop d;
    CTPVRpt report(static_cast<CCoordSubset*>(nullptr));
    auto* page = d.Open(new Ed(&report, &d.frame), ui);
    EXPECT_EQ(ui.Text(*page, Ed::IDC_FACTOR), u"0.0015468");
    EXPECT_TRUE(ui.IsVisible(*page, CNexilExperimentRows::IDC_NONE));
    auto* note = dynamic_cast<CQdListBoxField*>(page->FindField(CNexilExperimentRows::IDC_NONE));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetCount(), 2);
    auto* factor = dynamic_cast<CQdNumericEditField<double>*>(page->FindField(Ed::IDC_FACTOR));
    ASSERT_TRUE(factor);
    ui.ClearText(*page, Ed::IDC_FACTOR);
    ui.Type(*page, Ed::IDC_FACTOR, k.typed);
    ui.Process();
    EXPECT_EQ(factor->Validate(), k.error) << CStr(k.typed).ToUtf8();
    if (k.error == 0) {
      page->SaveFields();
      EXPECT_DOUBLE_EQ(report.factor.GetValue(), 0.0012);
    }
  }
}

}  // namespace

// Over a sample the program wrote: each page lists only the experiments of
// its report's types, and a mark changed on a line is the include flag of
// that line's experiment, whichever line is current.
class ExperimentRowsTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(ExperimentRowsTest, EachPageListsItsTypesAndAMarkIsItsLinesExperiment) {
  // The model offers the BET and the pore-volume reports.
  SetOptions({6156, 6157});
  zadtest::flowchem::SSampleContent c;
  c.experiments = 4;
  c.linkedToFirst = 0;
  // Pulse, flowing gas, pulse, a temperature-programmed one.
  static constexpr uint16_t types[] = {4, 3, 4, 0};
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) { e.type = types[i]; };
  ASSERT_TRUE(Write("rows.SMP", c));
  sample = Open("rows.SMP");
  ASSERT_TRUE(sample && sample->GetChemCollectedData());
  ASSERT_EQ(sample->GetChemCollectedData()->GetExperimentCount(), 4u);
  UiHarness ui;
  struct Case {
    ReportID listId;
    std::vector<size_t> listed;  // experiment places, in line order
  } cases[] = {{CPulseChemi::kListId, {0, 2}},
               {CBETRpt::kListId, {1}},
               {CActiveSurfaceReport::kListId, {3}},
               {CTPVRpt::kListId, {1}}};
  InstallNexilReportEditors();
  InstallPulseReportEditors();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.listId);
    auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
    ASSERT_TRUE(options);
    auto* report = dynamic_cast<CNexilReport*>(options->GetReportList()->FindById(k.listId));
    ASSERT_TRUE(report);
    Desktop d;
    ASSERT_EQ(report->EditWithDialogs(&d.frame), 1);
    d.Open(d.frame.GetPages()[0], ui);
    auto* list = dynamic_cast<CQdCheckListBoxField*>(d.frame.GetPages()[0]->FindField(CNexilExperimentRows::IDC_LIST));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), static_cast<int>(k.listed.size()));
    CSelectedExperiments& s = *report->GetSelectedExperiments();
    for (int line = 0; line < list->GetCount(); ++line) {
      EXPECT_EQ(static_cast<size_t>(list->GetItemData(line)), k.listed[line]);
      EXPECT_EQ(list->IsItemChecked(line), s.IsExperimentIncluded(k.listed[line]));
    }
    // The last line's mark changes while the first line is current.
    list->SetCurSel(0, true);
    const int last = list->GetCount() - 1;
    const bool was = list->IsItemChecked(last);
    list->SetCheckNotify(last, !was);
    EXPECT_EQ(s.IsExperimentIncluded(k.listed[last]), !was);
    if (last > 0) {
      EXPECT_EQ(s.IsExperimentIncluded(k.listed[0]), list->IsItemChecked(0));
    }
    // The mark is the user's choice: the list shown again keeps it, and the
    // first-showing rules (the pore volume's single maximum) do not return.
    list->Load();
    EXPECT_EQ(list->IsItemChecked(last), !was);
    EXPECT_EQ(s.IsExperimentIncluded(k.listed[last]), !was);
  }
}

namespace {

CSelectExperiment Entry(uint16_t type, double concentration, bool isNew = true) {
  CSelectExperiment e;
  e.experimentType = type;
  e.concentration = DActiveGasPctConc(concentration);
  e.included = 1;
  e.isNew = isNew ? 1 : 0;
  return e;
}

std::vector<int> Included(const CSelectedExperiments& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.GetCount(); ++i) out.push_back(s.GetAt(i).included);
  return out;
}

// The first showing of a report's list: other types hidden and unticked,
// the BET list without concentrations above 40 %, the pore-volume list with
// only the first of the highest concentration; a choice the user made stays.
TEST(ExperimentListRules, FirstShowingTicksAndTheUsersChoiceStays) {
  for (uint16_t t : {0, 1, 2, 5}) EXPECT_TRUE(ExperimentTypeMatches(t, 13)) << t;
  for (uint16_t t : {3, 4, 6, 14}) EXPECT_FALSE(ExperimentTypeMatches(t, 13)) << t;
  EXPECT_TRUE(ExperimentTypeMatches(4, 4));
  EXPECT_FALSE(ExperimentTypeMatches(0, 4));
  EXPECT_FALSE(ExperimentTypeMatches(0, 16));

  struct Case {
    const char* what;
    SExperimentListOptions options;
    std::vector<CSelectExperiment> entries;
    std::vector<int> included;
    std::vector<int> hidden;
  };
  const Case cases[] = {
      {"threshold 40", SExperimentListOptions::WithThreshold(40),
       {Entry(3, 10), Entry(3, 40), Entry(3, 40.5), Entry(4, 5)}, {1, 1, 0, 0}, {0, 0, 0, 1}},
      {"select maximum", SExperimentListOptions::WithSelectMax(true),
       {Entry(3, 10), Entry(3, 30), Entry(4, 90), Entry(3, 30), Entry(3, 20)}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}},
      {"select maximum, all at 0", SExperimentListOptions::WithSelectMax(true), {Entry(3, 0), Entry(3, 0)}, {0, 0},
       {0, 0}},
      {"type 13", SExperimentListOptions::WithTypeFilter(13),
       {Entry(0, 5), Entry(3, 5), Entry(4, 5), Entry(5, 5), Entry(6, 5)}, {1, 0, 0, 1, 0}, {0, 1, 1, 0, 1}},
      {"all types: nothing hidden, no rule", SExperimentListOptions::AllTypes(), {Entry(14, 90), Entry(3, 50)}, {1, 1},
       {0, 0}},
      {"the user's choice stays, other types still go", SExperimentListOptions::WithThreshold(40),
       {Entry(3, 50, false), Entry(3, 60), Entry(4, 1)}, {1, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSelectedExperiments s;
    for (const CSelectExperiment& e : c.entries) s.Append(e);
    s.SetExperimentCount(static_cast<uint16_t>(c.entries.size()));
    CExperimentListField::ApplySelectionRules(s, c.options);
    EXPECT_EQ(Included(s), c.included);
    std::vector<int> hidden;
    for (size_t i = 0; i < s.GetCount(); ++i) hidden.push_back(s.GetAt(i).absent);
    EXPECT_EQ(hidden, c.hidden);
  }
}

}  // namespace

// The summary of breakthrough data: Edit opens its page, which lists the
// breakthrough experiments only (another kind is unticked, so the uptake
// table leaves it out); on its first showing the helium and argon signals
// (labels with the word 4 or 40) are unticked, the others ticked, and the
// choice is the user's from then on.
TEST_F(ExperimentRowsTest, SummaryPageLeavesOutHeliumAndArgonOnItsFirstShowing) {
  SetOptions({CSummaryRpt::kBreakthroughOption});
  zadtest::flowchem::SSampleContent c;
  // A breakthrough run whose mass-spectrometer signals are its three
  // experiments, as the import makes it, and a temperature-programmed run.
  c.experiments = 2;
  c.linkedToFirst = 3;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.name = i == 0 ? u"Breakthrough" : u"TPR";
    e.type = i == 0 ? CSummaryRpt::kExperimentType : 0;
  };
  ASSERT_TRUE(Write("bt.SMP", c));
  sample = Open("bt.SMP");
  ASSERT_TRUE(sample && sample->GetChemCollectedData());
  CChemLibCollectedData& data = *sample->GetChemCollectedData();
  ASSERT_EQ(data.GetMassSpecExperimentCount(), 3u);
  data.SetLinkedExperimentType(CSummaryRpt::kExperimentType);
  static const std::u16string names[] = {u"CO 28", u"Helium 4", u"Argon 40"};
  for (size_t k = 0; k < 3; ++k) data.GetMassSpecExperiment(k)->SetDescription(CStr(names[k]));
  ASSERT_EQ(data.BuildExperimentGroups()->GetCount(), 4u);
  InstallNexilReportEditors();
  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  ASSERT_TRUE(options);
  auto* report = dynamic_cast<CSummaryRpt*>(options->GetReportList()->FindById(CSummaryRpt::kListId));
  ASSERT_TRUE(report && report->HasOptions());
  UiHarness ui;
  Desktop d;
  ASSERT_EQ(report->EditWithDialogs(&d.frame), 1);
  d.Open(d.frame.GetPages()[0], ui);
  auto* list = dynamic_cast<CQdCheckListBoxField*>(d.frame.GetPages()[0]->FindField(CNexilExperimentRows::IDC_LIST));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetCount(), 3);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(list->GetItemData(line), line);
  EXPECT_TRUE(list->IsItemChecked(0));
  EXPECT_FALSE(list->IsItemChecked(1));
  EXPECT_FALSE(list->IsItemChecked(2));
  CSelectedExperiments& s = *report->GetSelectedExperiments();
  for (size_t i = 0; i < s.GetCount(); ++i) EXPECT_EQ(s.GetAt(i).isNew, 0) << i;
  EXPECT_FALSE(s.IsExperimentIncluded(3)) << "the temperature-programmed run is not counted";
  // Ticked by the user, argon counts: only the include flags decide now.
  list->SetCheckNotify(2, true);
  std::shared_ptr<CExperimentList> groups = sample->GetChemCollectedData()->BuildExperimentGroups();
  EXPECT_EQ(report->CountedExperiments(*groups), (std::vector<size_t>{0, 2}));
}
