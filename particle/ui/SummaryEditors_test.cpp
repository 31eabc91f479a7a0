// The summary's pages in a particle sample's window: the boxes write the
// summary's flags, each switch opens its page only while it is on, a page
// opened twice is shown again, the percentiles' units follow the relation
// choice, and a peak column is chosen by its name from the catalogue.
#include "particle/ui/SummaryEditors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "particle/PeakColumnTable.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleReportDesc.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/ui/PartUDREditor.h"
#include "particle/ui/ParticleSamplePages.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/ParticleSampleFile.h"

using NPartlib::CBaseSummaryDescEditor;
using NPartlib::CVedezeSummaryEditor;
using NPartlib::CPartSumPercentileEditor;
using NPartlib::CSumSizesEditor;
using NPartlib::CSumPeakColumnsEditor;
using NPartlib::CSumPeakComboBox;
using NPartlib::CVedezeSample;
using NPartlib::CVedezeSummaryDesc;
using NPartlib::CPeakColumnTable;
using NPartlib::CreateVedezeSample;
using NPartlib::RegisterParticleReportTypes;
using NPartlib::RegisterSummaryReportType;
using NPartlib::InstallParticleSamplePages;
using NPartlib::InstallParticleUDREditor;
using NPartlib::PeakVariableCatalogue;
using plat::testing::UiHarness;

namespace {

class SummaryEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    RegisterParticleReportTypes();
    RegisterSummaryReportType();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 800});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallParticleSamplePages();
    InstallParticleUDREditor();
    const std::string path = dir.File("quartz.SMP");
    ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz"));
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    sample = dynamic_cast<CVedezeSample*>(CreateVedezeSample(CFileSpec::FromNative(path), HRX_EDIT));
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 1000, 760}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ASSERT_TRUE(container->SelectView(1));
    ui.Process();
    summary = dynamic_cast<CVedezeSummaryDesc*>(sample->GetReportList().FindReport(CVedezeReportList::kSummaryId).get());
    ASSERT_NE(summary, nullptr);
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }

  // The pages of that type in the child windows of the sample's window
  // (and their children: the summary's own pages open from its window).
  template <class Page>
  static void Collect(CContainer& c, std::vector<Page*>& out) {
    for (int i = 0; i < c.GetChildCount(); ++i)
      if (CContainer* child = c.GetChild(i)) {
        for (CQdEditor* p : child->GetPages())
          if (auto* page = dynamic_cast<Page*>(p)) out.push_back(page);
        Collect(*child, out);
      }
  }
  template <class Page>
  std::vector<Page*> Pages() {
    std::vector<Page*> out;
    Collect(*container, out);
    return out;
  }
  static int CountChildren(CContainer& c) {
    int n = c.GetChildCount();
    for (int i = 0; i < c.GetChildCount(); ++i)
      if (CContainer* child = c.GetChild(i)) n += CountChildren(*child);
    return n;
  }

  plat::testing::TempDir dir;
  CHrxHub hub;
  plat::MainFrame main;
  UiHarness ui;
  CVedezeSample* sample = nullptr;
  CVedezeSummaryDesc* summary = nullptr;
  std::unique_ptr<CDocumentContainer> container;
};

TEST_F(SummaryEditorsTest, BoxesWriteTheSummaryAndEachSwitchOpensItsPageOnlyWhileOn) {
  ASSERT_TRUE(summary->OpenEditor(container.get()));
  ui.Process();
  ASSERT_EQ(Pages<CVedezeSummaryEditor>().size(), 1u);
  CVedezeSummaryEditor& e = *Pages<CVedezeSummaryEditor>().front();
  ui.Grab(main, UiHarness::OutputPath("particle-summary-editor.png"));

  // Statistic boxes, by value and spread; the interval of the variance.
  struct SBox {
    int id;
    int32_t type;
    uint16_t option;
  };
  for (const SBox& b : {SBox{6101, 1, 0}, SBox{6102, 1, 1}, SBox{6111, 12, 0}, SBox{6122, 9, 1}, SBox{6161, 11, 2}}) {
    const bool was = summary->GetStatistics().Find(b.type, b.option).IsSelected();
    ui.Click(e, b.id);
    ui.Process();
    EXPECT_NE(summary->GetStatistics().Find(b.type, b.option).IsSelected(), was) << b.id;
  }
  // The bases, a number mean, a section and the scale.
  for (auto [id, flag] : {std::pair{6139, &summary->BasisFlags()[3]}, std::pair{6137, &summary->BasisFlags()[1]},
                          std::pair{6505, &summary->NumberMeanFlags()[1]}, std::pair{6874, &summary->ShowVerdict}}) {
    const uint16_t was = *flag;
    ui.Click(e, id);
    ui.Process();
    EXPECT_NE(*flag, was) << id;
  }
  ui.Click(e, 6133);
  ui.Process();
  EXPECT_TRUE(summary->IsStatType(1));
  EXPECT_FALSE(summary->IsStatType(0));

  // The sizes switch opens its button; a second click shows the same page.
  summary->GetSizes().Enabled = 0;
  e.UpdateFields();
  EXPECT_FALSE(ui.IsEnabled(e, CBaseSummaryDescEditor::IDC_SIZES));
  ui.Click(e, CBaseSummaryDescEditor::IDC_SIZES_ON);
  ui.Process();
  EXPECT_EQ(summary->GetSizes().Enabled, 1);
  EXPECT_TRUE(ui.IsEnabled(e, CBaseSummaryDescEditor::IDC_SIZES));
  ui.Click(e, CBaseSummaryDescEditor::IDC_SIZES);
  ui.Process();
  const int children = CountChildren(*container);
  ui.Click(e, CBaseSummaryDescEditor::IDC_SIZES);
  ui.Process();
  EXPECT_EQ(CountChildren(*container), children);
  ASSERT_EQ(Pages<CSumSizesEditor>().size(), 1u);
  // A size typed on its page is the summary's.
  CSumSizesEditor& sizes = *Pages<CSumSizesEditor>().front();
  ui.ClearText(sizes, CSumSizesEditor::IDC_VALUE0 + 2);
  ui.Type(sizes, CSumSizesEditor::IDC_VALUE0 + 2, u"25");
  ui.Click(sizes, CSumSizesEditor::IDC_CHECK0 + 2);
  ui.Process();
  EXPECT_DOUBLE_EQ(summary->GetSizes().Values[2].GetValue(), 25.0);
  EXPECT_EQ(summary->GetSizes().Checked[2], 1);
}

TEST_F(SummaryEditorsTest, ThePercentileUnitsFollowTheRelationChoice) {
  ASSERT_TRUE(summary->OpenEditor(container.get()));
  CVedezeSummaryEditor& e = *Pages<CVedezeSummaryEditor>().front();
  summary->GetPercentiles().Enabled = 1;
  e.UpdateFields();
  ui.Click(e, CBaseSummaryDescEditor::IDC_PERCENTILES);
  ui.Process();
  ASSERT_EQ(Pages<CPartSumPercentileEditor>().size(), 1u);
  CPartSumPercentileEditor& p = *Pages<CPartSumPercentileEditor>().front();
  auto relation = UnitSelection_Relation();
  ASSERT_TRUE(relation);
  const int32_t before = relation->GetCurrent();
  for (int32_t id : {4, 3}) {
    relation->Select(id);
    p.UpdateLabels();
    const std::u16string want = id == 4 ? CStr(10014u).Std() : std::u16string();
    for (int c = CPartSumPercentileEditor::IDC_UNIT0; c < CPartSumPercentileEditor::IDC_UNIT0 + 9; ++c)
      EXPECT_EQ(p.GetDlgItem(c)->GetWindowText(), want) << id << " " << c;
    EXPECT_EQ(p.GetDlgItem(CPartSumPercentileEditor::IDC_UNIT0 + 9)->GetWindowText(), UT_RelationValue().GetLabel().Std());
  }
  relation->Select(before);
}

TEST_F(SummaryEditorsTest, APeakColumnIsChosenByItsNameAndTheNamesFollowTheMultipliers) {
  CPeakColumnTable& peaks = summary->GetPeakColumns();
  peaks.SetShown(true);
  ASSERT_TRUE(summary->OpenEditor(container.get()));
  CVedezeSummaryEditor& e = *Pages<CVedezeSummaryEditor>().front();
  ui.Click(e, CBaseSummaryDescEditor::IDC_PEAKS);
  ui.Process();
  ASSERT_EQ(Pages<CSumPeakColumnsEditor>().size(), 1u);
  CSumPeakColumnsEditor& p = *Pages<CSumPeakColumnsEditor>().front();
  auto* combo = dynamic_cast<CSumPeakComboBox*>(p.FindField(CSumPeakColumnsEditor::IDC_COLUMN1));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(plat::GetControlEntries(*combo).size(), PeakVariableCatalogue().size());
  // Entry 1 + 3k + o is quantity 2 + k with option o: the mean's spread.
  ui.SelectListItem(p, CSumPeakColumnsEditor::IDC_COLUMN1, 1 + 3 * 1 + 1);
  ui.Process();
  EXPECT_EQ(peaks.Columns()[1].GetType(), 3);
  EXPECT_EQ(peaks.Columns()[1].GetOption(), 1);
  // Column 0 keeps the peak number.
  EXPECT_EQ(peaks.Columns()[0].GetType(), 1);
  // The "mean + n SD" entry names the multiplier typed.
  ui.ClearText(p, CSumPeakColumnsEditor::IDC_NSIGMA1);
  ui.Type(p, CSumPeakColumnsEditor::IDC_NSIGMA1, u"2");
  ui.Focus(p, CSumPeakColumnsEditor::IDC_NSIGMA2);
  ui.Process();
  const std::u16string plus = plat::GetControlEntries(*combo)[1 + 3 * 8];
  ui.Grab(main, UiHarness::OutputPath("particle-peak-columns.png"));
  EXPECT_NE(plus.find(DPartNSigma(2.0).Format().Std()), std::u16string::npos) << CStr(plus).ToUtf8();
}

}  // namespace
