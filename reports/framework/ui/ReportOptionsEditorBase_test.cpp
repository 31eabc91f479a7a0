#include "reports/framework/ui/ReportOptionsEditorBase.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdEditor.h"
#include "forms/QdListField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

using plat::testing::UiHarness;
using reporttest::CNumberReportType;

namespace {

constexpr int kTemplate = 5110;  // a report-options form of the resource module
constexpr int kOptionsTemplate = 5110;

// A report type whose options open as a page in the window given.
class CPagedReportType : public CNumberReportType {
 public:
  using CNumberReportType::CNumberReportType;
  uint32_t GetOptionsTemplateId() const override { return kOptionsTemplate; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override {
    return new CPagedReportType(owner, GetReportListId(), GetFlagIndex());
  }
  int EditWithDialogs(plat::Window* parent) override {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame) return 0;
    ++opened;
    new CQdEditor(kOptionsTemplate, frame, this, CFileSpec());
    frame->ShowPage(0);
    return 1;
  }
  static inline int opened = 0;
};

class CCountingMonitor : public COverlaysMonitor {
 public:
  void OnOverlaysChanged() override { ++told; }
  int told = 0;
};

class EditorBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    GetDocumentShell().SetAppFlag(0);
    GetDocumentShell().ClearAppFlag(9);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    prototypes.SetOwnsItems(1);
    prototypes.Add(new CPagedReportType(nullptr, 100));
    prototypes.Add(new CPagedReportType(nullptr, 1000, CReportTypeBase::kChemStatFlag));  // not an output here
    prototypes.Add(new CPagedReportType(nullptr, 103));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CPagedReportType::opened = 0;
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new CROBaseEditor(kTemplate, options.get(), &c);
      return page->Exists();
    });
    sample = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT);
    options = std::make_unique<reporttest::CTestOptions>(sample, prototypes);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 720, 560}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  void TearDown() override {
    container.reset();
    options.reset();
    OverlayList::SetChooser(nullptr);
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  plat::ListBox& List() { return *page->GetReportListField(); }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  CReportListBase prototypes;
  plat::MainFrame main;
  UiHarness ui;
  doctest::CTestRecord* sample = nullptr;  // the container's
  std::unique_ptr<reporttest::CTestOptions> options;
  std::unique_ptr<CDocumentContainer> container;
  CROBaseEditor* page = nullptr;
};

}  // namespace

TEST_F(EditorBaseTest, LinesStandForTheReportTypesTheyShow) {
  // The type that is no output here has no line: line 1 is the third type.
  ASSERT_EQ(2, List().GetCount());
  plat::SimulateListClick(List(), 1);
  EXPECT_EQ(2, page->CurrentReportIndex());
  plat::SimulateListCheckToggle(List(), 1);
  EXPECT_TRUE(options->IsReportSelected(103));
  EXPECT_FALSE(options->IsReportSelected(1000));
  plat::SimulateListClick(List(), 0);
  plat::SimulateListCheckToggle(List(), 0);
  ASSERT_EQ(2, options->GetSelectedCount());
  EXPECT_EQ(103, options->GetSelectedIds()[0]);
  EXPECT_EQ(100, options->GetSelectedIds()[1]);
  // Unticking keeps the order of the others.
  plat::SimulateListCheckToggle(List(), 1);
  ASSERT_EQ(1, options->GetSelectedCount());
  EXPECT_EQ(100, options->GetSelectedIds()[0]);
  EXPECT_TRUE(container->IsModified());
  // A refresh rebuilds the marks from the selection.
  options->SelectReport(103);
  page->UpdateFields();
  EXPECT_EQ(1, plat::GetListCheck(List(), 0));
  EXPECT_EQ(1, plat::GetListCheck(List(), 1));
}

TEST_F(EditorBaseTest, AReportsOptionsOpenOnceAndThenComeToTheFront) {
  plat::SimulateListClick(List(), 1);
  ASSERT_TRUE(ui.IsEnabled(*page, CROBaseEditor::IDC_EDIT_REPORT));
  ui.Click(*page, CROBaseEditor::IDC_EDIT_REPORT);
  ui.Process();
  EXPECT_EQ(1, CPagedReportType::opened);
  EXPECT_EQ(1, container->GetChildCount());
  ui.Click(*page, CROBaseEditor::IDC_EDIT_REPORT);
  ui.Process();
  EXPECT_EQ(1, CPagedReportType::opened);
  EXPECT_EQ(1, container->GetChildCount());
}

TEST_F(EditorBaseTest, OverlaysChosenTellTheMonitorsOnceEach) {
  CCountingMonitor a, b;
  page->AddOverlaysMonitor(&a);
  page->AddOverlaysMonitor(&b);
  page->AddOverlaysMonitor(&a);  // again: once, at the end
  ASSERT_EQ(2u, page->GetOverlaysMonitors().size());
  EXPECT_EQ(&a, page->GetOverlaysMonitors().back());
  page->RemoveOverlaysMonitor(nullptr);
  EXPECT_EQ(2u, page->GetOverlaysMonitors().size());

  bool confirm = false;
  OverlayList::SetChooser([&](const OverlayList::SChooserRequest&, std::vector<CStr>& chosen) {
    chosen = {CStr(u"C:\\data\\b.SMP")};
    return confirm;
  });
  container->SetModified(false);
  ui.Click(*page, CROBaseEditor::IDC_OVERLAYS);
  ui.Process();
  EXPECT_FALSE(container->IsModified());
  EXPECT_EQ(0, a.told + b.told);
  confirm = true;
  ui.Click(*page, CROBaseEditor::IDC_OVERLAYS);
  ui.Process();
  EXPECT_TRUE(container->IsModified());
  EXPECT_EQ(1, a.told);
  EXPECT_EQ(1, b.told);
  EXPECT_EQ(CStr(u"C:\\data\\b.SMP"), options->GetOverlayFile(0));
  page->RemoveOverlaysMonitor(&a);
  page->RemoveOverlaysMonitor(&b);
}
