#include "particle/ui/ReportOptionEditors.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleReportDesc.h"
#include "particle/reports/NumberGraphDesc.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"
#include "particle/ui/RptListSubEditor.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using plat::testing::UiHarness;

struct SDesk {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  SDesk() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 800, 600});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 760, 560}, &main);
  }
  ~SDesk() { plat::SetMainWindow(nullptr); }
  template <class Page>
  void Show(UiHarness& ui, Page* page) {
    frame.ShowPage(0);
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
  }
};

}  // namespace

TEST(ParticleReportOptionEditors, GraphPageShowsTheRangeOfItsXAxisKindAndOneAutoscaleBox) {
  UiHarness ui;
  // The report goes after the window and its pages, as a document's do.
  NPartlib::CPartReportOpt options;
  NPartlib::CCumulativeGraph graph(options, nullptr);
  SDesk d;
  graph.SetDefaults();
  NPartlib::CGraphOpt& g = graph.GetGraphOpt();
  g.SetXAxisKind(NPartlib::CGraphOpt::kSettlingVelocity);
  for (uint16_t k = 0; k < 3; ++k) g.GetXAxisOptionsOf(k).SetAutomatic(false);
  auto* page = new NPartlib::CRowGraphEditor(&d.frame, graph);
  d.Show(ui, page);

  // Only the settling velocity's limits are shown; the axes' own boxes never.
  for (int id = 6067; id <= 6080; ++id) {
    if (id == 6071 || id == 6076) continue;
    EXPECT_EQ(ui.IsVisible(*page, id), id >= 6077) << id;
  }
  for (int id : {6066, 6071, 6076}) EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
  EXPECT_TRUE(ui.IsEnabled(*page, 6078));
  ui.Grab(d.main, UiHarness::OutputPath("particle-graph-options.png"));

  // Autoscale of the size axis turns on all three x axes and greys their
  // limits; off again opens them.
  ui.Click(*page, 6086);
  ui.Process();
  for (uint16_t k = 0; k < 3; ++k) EXPECT_TRUE(g.GetXAxisOptionsOf(k).IsAutomatic()) << k;
  for (int id : {6068, 6069, 6073, 6074, 6078, 6079}) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, 6086);
  ui.Process();
  for (uint16_t k = 0; k < 3; ++k) EXPECT_FALSE(g.GetXAxisOptionsOf(k).IsAutomatic()) << k;
  EXPECT_TRUE(ui.IsEnabled(*page, 6078));

  // Switching to the phi size shows its group instead.
  ui.Click(*page, 6089);
  ui.Process();
  EXPECT_EQ(g.GetXAxisKind(), NPartlib::CGraphOpt::kPhiSize);
  EXPECT_TRUE(ui.IsVisible(*page, 6073));
  EXPECT_FALSE(ui.IsVisible(*page, 6078));

  // The nine overlay kinds, the stored one selected; a choice is stored.
  auto* combo = dynamic_cast<plat::ComboBox*>(ui.Control(*page, 6065));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 9);
  EXPECT_EQ(combo->GetCurSel(), 2);
  ui.SelectListItem(*page, 6065, 3);
  ui.Process();
  EXPECT_EQ(g.GetOverlayType(), 3);
}

TEST(ParticleReportOptionEditors, ColumnChoicesComeFromTheTablesDictionary) {
  UiHarness ui;
  SDesk d;
  NPartlib::CPartReportOpt options;
  NPartlib::CSieveTable sieves(options, nullptr);
  sieves.SetDefaults();
  auto* page = new NPartlib::CBaseTableEditor(&d.frame, sieves);
  d.Show(ui, page);
  auto* first = dynamic_cast<plat::ComboBox*>(ui.Control(*page, 6080));
  ASSERT_NE(first, nullptr);
  // The sieve table's own dictionary: none, designation, opening, ...
  EXPECT_EQ(first->GetCount(), static_cast<int>(NPartlib::CBaseTable::SecondDictionary().size()));
  // Slot 2 holds the sieve opening by default.
  auto* third = dynamic_cast<plat::ComboBox*>(ui.Control(*page, 6082));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetCurSel(), 2);
  // The first slot takes the frequency.
  ui.SelectListItem(*page, 6080, 4);
  ui.Process();
  EXPECT_EQ(sieves.GetColumns().Columns()[0].GetType(), 5);
  EXPECT_TRUE(page->IsModified());
  // Trim and sorting are the table's own.
  ui.Click(*page, 6060);
  ui.Click(*page, 6062);
  ui.Process();
  EXPECT_EQ(sieves.GetTableOpt().GetTrimUnchanged(), 1);
  EXPECT_EQ(sieves.GetTableOpt().GetSorting(), 1);
  ui.Grab(d.main, UiHarness::OutputPath("particle-table-options.png"));
}

TEST(ParticleReportOptionEditors, SizeTableEditsItsListInAGrid) {
  UiHarness ui;
  SDesk d;
  NPartlib::CPartReportOpt options;
  NPartlib::CSizeTable sizes(options, nullptr);
  sizes.SetDefaults();
  const unsigned before = sizes.GetSizes().GetCount();
  ASSERT_GT(before, 2u);
  auto* page = new NPartlib::CBaseTableEditor(&d.frame, sizes);
  d.Show(ui, page);
  ASSERT_TRUE(ui.Has(*page, 6005)) << "the size grid";
  // Its row buttons; without a current row, adding rows is closed.
  for (int id = 101; id <= 104; ++id) EXPECT_TRUE(ui.Has(*page, id)) << id;
  EXPECT_FALSE(ui.IsEnabled(*page, 104));
  EXPECT_EQ(sizes.GetSizes().GetCount(), before);
  ui.Grab(d.main, UiHarness::OutputPath("particle-size-table-options.png"));
}

TEST(ParticleReportOptionEditors, NumberGraphPageOffersItsFiveOverlays) {
  UiHarness ui;
  NPartlib::CPartReportOpt options;
  NPartlib::CNumberInInterval graph(options, nullptr);
  SDesk d;
  graph.SetDefaults();
  auto* page = new NPartlib::CNumGraphEditor(&d.frame, graph);
  d.Show(ui, page);
  auto* combo = dynamic_cast<plat::ComboBox*>(ui.Control(*page, 6065));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 5);
  EXPECT_EQ(combo->GetCurSel(), 1) << "overlay files by default";
  ui.SelectListItem(*page, 6065, 3);
  ui.Click(*page, 6064);
  ui.Click(*page, 6090);
  ui.Process();
  EXPECT_EQ(graph.overlay, 3);
  EXPECT_EQ(graph.style, 1);
  EXPECT_EQ(graph.xKind, 2);
  EXPECT_TRUE(ui.IsVisible(*page, 6078));
  EXPECT_FALSE(ui.IsVisible(*page, 6068));
}

TEST(ParticleReportOptionEditors, AnOptionsPageOpensOncePerDocumentWindow) {
  UiHarness ui;
  CHrxHub hub;
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    NPartlib::CPartReportOpt options;
    NPartlib::CCumulativeGraph cumulative(options, nullptr);
    NPartlib::CFrequencyGraph frequency(options, nullptr);
    CDocumentContainer doc(nullptr, false);
    ASSERT_TRUE(doc.Create({0, 0, 700, 500}, &main));
    auto* owner = new CQdEditor(NPartlib::IDD_REPORT_DESC, &doc, nullptr, CFileSpec());
    if (doc.GetPages().empty()) doc.AddPage(owner);
    // Asked again, the open page is shown; another report of the same
    // template gets its own.
    EXPECT_TRUE(NPartlib::OpenParticleReportEditor(cumulative, &doc));
    EXPECT_TRUE(NPartlib::OpenParticleReportEditor(cumulative, &doc));
    EXPECT_EQ(doc.GetChildCount(), 1);
    EXPECT_TRUE(NPartlib::OpenParticleReportEditor(frequency, &doc));
    EXPECT_EQ(doc.GetChildCount(), 2);
    // Likewise the reference file's page.
    EXPECT_TRUE(NPartlib::OpenReferenceTableEditor(*owner, options.GetReferenceList(), false));
    EXPECT_TRUE(NPartlib::OpenReferenceTableEditor(*owner, options.GetReferenceList(), false));
    EXPECT_EQ(doc.GetChildCount(), 3);
    // A report without options opens nothing.
    NPartlib::CRosinRammlerGraph rosin(options, nullptr);
    EXPECT_FALSE(NPartlib::OpenParticleReportEditor(rosin, &doc));
    EXPECT_EQ(doc.GetChildCount(), 3);
    ui.Process();
  }
  plat::SetMainWindow(nullptr);
}

// The Report Options page lists the reports by their names in the user's
// units: a change of the unit selections fills the list again.
TEST(ParticleReportOptionEditors, TheReportListIsFilledAgainWhenTheUnitsChange) {
  NPartlib::InstallParticleReportEditors();
  UiHarness ui;
  SDesk desk;
  {
    NPartlib::CVedezeReportDesc desc(CFileSpec(), HRX_NONE);
    desc.Reset();
    auto* page = new NPartlib::CReportDescEditor(&desk.frame, desc, nullptr);
    desk.Show(ui, page);
    auto* list = dynamic_cast<CQdCheckListBoxField*>(page->FindField(NPartlib::CReportDescEditor::IDC_REPORTS));
    ASSERT_TRUE(list && list->GetCount() > 0);
    const int index = list->GetItemData(0);
    auto& report = *desc.GetReportList().Reports()[static_cast<size_t>(index)];
    const CStr before = list->GetText(0);
    report.SetName(CStr(u"Renamed in other units"));
    EXPECT_EQ(list->GetText(0), before);
    NotifyUnitSelectionChange();
    ui.Process();
    EXPECT_EQ(list->GetText(0), CStr(u"Renamed in other units"));
  }
}

// The button beside the report list follows the report on the current line:
// a report without options leaves it disabled and a double-click on it
// opens nothing; a report with options enables it and opens its page. A
// tick marks the page changed.
TEST(ParticleReportOptionEditors, TheOptionsButtonFollowsTheReportOnTheCurrentLine) {
  UiHarness ui;
  CHrxHub hub;
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  NPartlib::RegisterParticleReportTypes();
  NPartlib::InstallParticleReportEditors();
  {
    NPartlib::CVedezeReportDesc desc(CFileSpec(), HRX_NONE);
    desc.Reset();
    CDocumentContainer doc(nullptr, false);
    ASSERT_TRUE(doc.Create({0, 0, 800, 600}, &main));
    auto* page = new NPartlib::CReportDescEditor(&doc, desc, nullptr);
    if (doc.GetPages().empty()) doc.AddPage(page);
    ui.Show(main);
    doc.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    CRptListSubEditor* sub = page->GetReportList();
    ASSERT_TRUE(sub && sub->GetList() && sub->GetButton());
    CReportCheckListBoxField& list = *sub->GetList();
    auto lineOf = [&](int id) {
      for (int i = 0; i < list.GetCount(); ++i)
        if (CParticleReport* r = list.ReportOnLine(i); r && r->GetReportId() == id) return i;
      return -1;
    };
    const int log = lineOf(0), cumulative = lineOf(5);
    ASSERT_GE(log, 0);
    ASSERT_GE(cumulative, 0);

    ASSERT_TRUE(plat::SimulateListClick(list, log));
    ui.Process();
    EXPECT_FALSE(sub->GetButton()->IsEnabled());
    plat::SimulateListDoubleClick(list, log);
    ui.Process();
    EXPECT_EQ(doc.GetChildCount(), 0);

    ASSERT_TRUE(plat::SimulateListClick(list, cumulative));
    ui.Process();
    EXPECT_TRUE(sub->GetButton()->IsEnabled());
    EXPECT_FALSE(page->IsModified());
    const uint16_t was = list.ReportOnLine(cumulative)->GetEnabled();
    ASSERT_TRUE(plat::SimulateListCheckToggle(list, cumulative));
    ui.Process();
    EXPECT_NE(list.ReportOnLine(cumulative)->GetEnabled(), was);
    EXPECT_TRUE(page->IsModified());
    ui.Click(*page, NPartlib::CReportDescEditor::IDC_EDIT_REPORT);
    ui.Process();
    EXPECT_EQ(doc.GetChildCount(), 1);
  }
  plat::SetMainWindow(nullptr);
}
