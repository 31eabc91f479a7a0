#include "pycnometry/ui/PycEntryEditors.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GenericQuantities.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdFormDialog.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/ui/PycReportOptsEditor.h"
#include "pycnometry/ui/PycnometryPages.h"
#include "reports/output/GraphAxisOptions.h"

namespace {

struct SClampCase {
  const char* what;
  double min, max;              // stored before, in the generic axis format
  double wantMin, wantMax;
};

// The axis range of a trend plot or equilibration report drawn into the
// quantity chosen; a value the old format already refuses is left for the
// field to mark.
TEST(PycAxisClamp, RangeDrawnIntoTheQuantityAndShownInItsFormat) {
  const CFmtNum& sg = NPyc::SpecificGravityFmt();
  const SClampCase cases[] = {
      {"wider than the quantity", -50, 500, sg.minimum, sg.maximum},
      {"inside the quantity", 1, 5, 1, 5},
      {"maximum below the quantity's minimum", -5, -1, sg.minimum, -1},
      {"outside its own format", 20000, 30000, 20000, sg.maximum},
  };
  for (const SClampCase& c : cases) {
    CGraphAxisOptions options;
    options.SetMinimumWithFormat(&GenericFmt(), c.min);
    options.SetMaximumWithFormat(&GenericFmt(), c.max);
    NPyc::ClampAxisOptionsToFormat(sg, options);
    EXPECT_DOUBLE_EQ(options.GetMinimum(), c.wantMin) << c.what;
    EXPECT_DOUBLE_EQ(options.GetMaximum(), c.wantMax) << c.what;
    EXPECT_EQ(&options.MinimumRef().GetFmt(), &sg) << c.what;
    EXPECT_EQ(&options.MaximumRef().GetFmt(), &sg) << c.what;
  }
}

// A trend value counts only while its line is shown: an empty field is no
// error then, and becomes one once the line is switched on.
TEST(PycTrendValueField, EmptyTextIsAnErrorOnlyWhileTheLineIsShown) {
  plat::testing::UiHarness ui;
  uint16_t shown = 0;
  TFormattedNumeric<double> target(&NPyc::DensityFmt(), 1.0);
  CMessageFormDlg dlg(nullptr, NPyc::CTrendPlotEditor::IDD);
  auto* field = static_cast<NPyc::CTrendNumericEditField*>(dlg.AddField(new NPyc::CTrendNumericEditField(
      NPyc::CTrendPlotEditor::IDC_TARGET, target, 0, NPyc::CTrendPlotEditor::IDC_TARGET_UNIT, &shown)));
  ASSERT_TRUE(field);
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    ui.ClearText(d, NPyc::CTrendPlotEditor::IDC_TARGET);
    EXPECT_EQ(0, field->Validate());
    ui.Type(d, NPyc::CTrendPlotEditor::IDC_TARGET, u"abc");
    EXPECT_EQ(0, field->Validate());
    shown = 1;
    EXPECT_NE(0, field->Validate());
    ui.ClearText(d, NPyc::CTrendPlotEditor::IDC_TARGET);
    EXPECT_NE(0, field->Validate());
    ui.Type(d, NPyc::CTrendPlotEditor::IDC_TARGET, u"2.5");
    EXPECT_EQ(0, field->Validate());
    d.EndDialog(plat::IDCANCEL);
  });
  dlg.RunModal();
  EXPECT_TRUE(ran);
}

}  // namespace

namespace {

// A pycnometer sample in a document window, its report options page and
// the options editors of its report entries opened from there.
class PycEntryEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    NPyc::InstallPycReportLists();
    NPyc::InstallPycnometryPages();
    const CFileSpec spec = CFileSpec::FromNative(dir.File("t.SMP"));
    {
      std::unique_ptr<NPyc::CSampleZiri> s(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
      ASSERT_TRUE(s && s->IsValid());
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    sample = static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT));
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 1060, 700}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    container->SelectView(1);
    for (int i = 0; i < 3; ++i) ui.Process();
    for (CQdEditor* p : container->GetPages())
      if (auto* o = dynamic_cast<NPyc::CReportOptsEditor*>(p)) options = o;
    ASSERT_NE(options, nullptr);
    NPyc::CReportListStandard* list = NPyc::StandardListOf(*sample->GetReportOptions());
    ASSERT_NE(list, nullptr);
    for (uint16_t i = 0; i < list->GetCount() && !entry; ++i)
      entry = dynamic_cast<NPyc::CTabularReportDataEdit*>(list->GetAt(i));
    ASSERT_NE(entry, nullptr);
  }
  void TearDown() override {
    container.reset();
    ui.Process();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }

  // The line of the options list that shows the entry.
  int EntryLine(const NPyc::CReportZiri* shown = nullptr) {
    if (!shown) shown = entry;
    NPyc::CPycReportCheckList* list = options->GetCheckList();
    NPyc::CReportListStandard* entries = NPyc::StandardListOf(*sample->GetReportOptions());
    for (int line = 0; list && line < 64; ++line) {
      const int index = list->EntryIndexOfLine(line);
      if (index >= 0 && entries->GetAt(static_cast<size_t>(index)) == shown) return line;
    }
    return -1;
  }

  // Opens an entry's editor from the options page; its window, or null.
  CDocumentContainer* OpenEditor(const NPyc::CReportZiri* shown = nullptr,
                                 int templateId = NPyc::CTabularReportEditor::IDD) {
    const int line = EntryLine(shown);
    if (line < 0) return nullptr;
    ui.SelectListItem(*options, NPyc::CReportOptsEditor::IDC_REPORTS, line);
    ui.Process();
    options->EditSelectedReport();
    ui.Process();
    const int child = container->FindChildWithPage(templateId);
    return child >= 0 ? dynamic_cast<CDocumentContainer*>(container->GetChild(child)) : nullptr;
  }

  plat::testing::TempDir dir;
  plat::MainFrame main;
  UiHarness ui;
  NPyc::CSampleZiri* sample = nullptr;
  std::unique_ptr<CDocumentContainer> container;
  NPyc::CReportOptsEditor* options = nullptr;
  NPyc::CTabularReportDataEdit* entry = nullptr;
};

TEST_F(PycEntryEditorWindowTest, ClosingTheEditorShowsTheNewTitleInTheOptionsList) {
  CDocumentContainer* child = OpenEditor();
  ASSERT_NE(child, nullptr);
  auto* page = dynamic_cast<NPyc::CTabularReportEditor*>(child->GetPages().back());
  ASSERT_NE(page, nullptr);
  ui.ClearText(*page, NPyc::CTabularReportEditor::IDC_TITLE);
  ui.Type(*page, NPyc::CTabularReportEditor::IDC_TITLE, u"Runs of the week");
  ui.Process();
  ui.Click(*child, child->GetSaveButton().GetDlgCtrlID());
  for (int i = 0; i < 3; ++i) ui.Process();
  EXPECT_LT(container->FindChildWithPage(NPyc::CTabularReportEditor::IDD), 0);
  EXPECT_EQ(entry->title.ToUtf8(), "Runs of the week");
  const int line = EntryLine();
  ASSERT_GE(line, 0);
  EXPECT_EQ(options->GetCheckList()->GetText(line).ToUtf8(), "Runs of the week");
}

// The owning window closing first takes the editor with it; nothing is
// updated afterwards in a window that is gone.
TEST_F(PycEntryEditorWindowTest, TheOwningWindowClosingWithTheEditorOpenIsSafe) {
  ASSERT_NE(OpenEditor(), nullptr);
  container.reset();
  for (int i = 0; i < 3; ++i) ui.Process();
  SUCCEED();
}

// The trend plot's form in its editor view: the line and symbol boxes are
// there; a Y choice of specific gravity hides the value units, and a target
// below the new quantity's least value is raised to it.
TEST_F(PycEntryEditorWindowTest, TheTrendFormFollowsItsYChoice) {
  NPyc::CReportListStandard* list = NPyc::StandardListOf(*sample->GetReportOptions());
  NPyc::CTrendPlotDataEdit* trend = nullptr;
  for (uint16_t i = 0; i < list->GetCount() && !trend; ++i) trend = dynamic_cast<NPyc::CTrendPlotDataEdit*>(list->GetAt(i));
  ASSERT_NE(trend, nullptr);
  CDocumentContainer* child = OpenEditor(trend, NPyc::CTrendPlotEditor::IDD);
  ASSERT_NE(child, nullptr);
  auto* page = dynamic_cast<NPyc::CTrendPlotEditor*>(child->GetPages().back());
  ASSERT_NE(page, nullptr);
  using B = NPyc::CTrendPlotBaseEditor;
  const int lines = trend->drawLines;
  ui.Click(*page, B::IDC_LINES);
  ui.Process();
  EXPECT_NE(trend->drawLines, lines);
  EXPECT_TRUE(ui.IsVisible(*page, B::IDC_TARGET_UNIT));
  trend->targetValue.SetValue(-5.0);
  ui.SelectListItem(*page, B::IDC_Y, 4);
  ui.Process();
  EXPECT_EQ(trend->yAxis, 4);
  for (int id : {B::IDC_TARGET_UNIT, B::IDC_LOWER_UNIT, B::IDC_UPPER_UNIT}) EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
  EXPECT_DOUBLE_EQ(trend->targetValue.GetValue(), NPyc::TrendYFmt(4).minimum);
  EXPECT_NE(page->GetStoredTitle().ToUtf8().find(NPyc::TrendYAxisTitle(4).ToUtf8()), std::string::npos);
}

}  // namespace
