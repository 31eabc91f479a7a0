#include "chemi/static/ui/ChemStatBasicEditors.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/StatChemModels.h"
#include "chemi/static/ui/ChemStatSampleInfoEditor.h"
#include "chemi/static/ui/ChemStatSamplePages.h"
#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/RadioField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

// Another holder of the file (an analysis running on it) that refuses
// every change of its status.
class CChemStatRefusingHolder : public CBaseHrx {
 public:
  EHrxResponse OnSetStatusRequest(const CHrxKey&, SampleStatus) override { return HRX_REFUSED; }
};

// A sample, method or default sample of a model in its document window on
// the offscreen platform, with the family's pages.
class ChemStatBasicEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    CFileManager::Create(CStr(u"Zadoravo"));
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallChemStatSamplePages();
  }
  void TearDown() override {
    container.reset();
    record.reset();
    CCoordSubset::SetDefaultSampleQuery({});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  enum Kind { kSample, kMethod, kDefault };
  CChemStatSample& Open(Kind kind, const char* model, int view) {
    RegisterChemStatModels(CStr::FromUtf8(model));
    for (EFMDataID id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr::FromUtf8(model));
    CChemStatSample* s = nullptr;
    if (kind == kSample) {
      s = static_cast<CChemStatSample*>(CreateChemStatSample(CFileSpec::FromNative(dir.File("s.SMP")), HRX_EDIT));
    } else if (kind == kMethod) {
      s = static_cast<CChemStatSample*>(CreateChemStatMethod(CFileSpec::FromNative(dir.File("m.MTH")), HRX_EDIT));
    } else {
      const CFileSpec path = CFileSpec::FromNative(dir.File("default.SMP"));
      // The program's file subsystem tells which file is a family's default sample.
      CCoordSubset::SetDefaultSampleQuery([path](EFMDataID, const CFileSpec& file) { return file == path; });
      s = static_cast<CChemStatSample*>(CreateChemStatDefaultSample(path, CStr::FromUtf8(model), HRX_EDIT));
    }
    record.reset(s);
    container = std::make_unique<CDocumentContainer>(s, false);
    EXPECT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    container->SelectView(view);
    ui.Process();
    return *s;
  }
  template <class Page>
  Page* First() const {
    return container && !container->GetPages().empty() ? dynamic_cast<Page*>(container->GetPages().front()) : nullptr;
  }
  static bool Visible(CQdEditor& page, int id) {
    plat::Window* w = page.GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  static bool Enabled(CQdEditor& page, int id) {
    plat::Window* w = page.GetDlgItem(id);
    return w && w->IsWindowEnabled();
  }

  plat::testing::TempDir dir;
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  plat::testing::UiHarness ui;
  std::unique_ptr<CCoordSubset> record;
  std::unique_ptr<CDocumentContainer> container;
};

}  // namespace

// The overview of each kind on its own template, with the combos of the
// conditions and report-options files and the sample's buttons; the degas
// combo only where the model degasses (option 4096).
TEST_F(ChemStatBasicEditors, TheOverviewOfEachKindShowsTheSamplePanel) {
  struct {
    Kind kind;
    const char* model;
    int templateId;
    bool degas;
  } cases[] = {
      {kSample, "Zadoravo Chemi", CChemStatBasicSampleEditor::IDD_SAMPLE, true},
      {kSample, "Wruz", CChemStatBasicSampleEditor::IDD_SAMPLE, false},
      {kMethod, "Zadoravo Chemi", CChemStatBasicSampleEditor::IDD_METHOD, true},
      {kDefault, "Dobz Chemi", CChemStatBasicSampleEditor::IDD_DEFAULT, false},
      {kDefault, "VorbChemi", CChemStatBasicSampleEditor::IDD_DEFAULT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.templateId);
    TearDown();
    SetUp();
    Open(c.kind, c.model, 0);
    ASSERT_EQ(container->GetPages().size(), 1u);
    auto* page = First<CChemStatBasicSampleEditor>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetResourceId(), c.templateId);
    // A method's and the default sample's overviews are editors of their own kind.
    EXPECT_EQ(dynamic_cast<CChemStatBasicMethodEditor*>(page) != nullptr, c.kind == kMethod);
    EXPECT_EQ(dynamic_cast<CChemStatBasicDefaultEditor*>(page) != nullptr, c.kind == kDefault);
    EXPECT_NE(page->GetConditionsSubEditor(), nullptr);
    EXPECT_NE(page->GetReportsSubEditor(), nullptr);
    EXPECT_NE(page->GetSampleSubEditor(), nullptr);
    for (int id : {10005, 10009, 500, 501, 502, 4002}) EXPECT_TRUE(Visible(*page, id)) << id;
    EXPECT_EQ(page->GetDegasSubEditor() != nullptr, c.degas);
    EXPECT_EQ(Visible(*page, CChemStatBasicSampleEditor::IDC_DEGAS), c.degas);
    EXPECT_EQ(Visible(*page, CChemStatBasicSampleEditor::IDC_DEGAS_TEXT), c.degas);
    // The method's page says where its samples go.
    EXPECT_EQ(Visible(*page, 2401), c.kind == kMethod);
    EXPECT_EQ(Visible(*page, 1164), c.kind != kSample);
    // Both user texts take 51 characters, no more.
    for (int id : {1012, 1043}) {
      plat::Window* text = page->GetDlgItem(id);
      if (!text || !text->IsWindowVisible()) continue;
      ASSERT_TRUE(plat::TypeAsUser(*text, std::u16string(60, u'x'))) << id;
      ui.Process();
      EXPECT_EQ(text->GetWindowText().size(), 51u) << id;
    }
  }
}

// The overview's fields lock while the sample holds analysis data; copying
// another sample's set-up is offered only to a sample without data.
TEST_F(ChemStatBasicEditors, TheOverviewLocksWithTheSampleStatus) {
  Open(kSample, "Zadoravo Chemi", 0);
  auto* page = First<CChemStatBasicSampleEditor>();
  ASSERT_NE(page, nullptr);
  for (int id : {10005, 500}) EXPECT_TRUE(Enabled(*page, id)) << id;
  page->ApplySampleStatus(SampleStatus(1), false);
  for (int id : {10005, 500}) EXPECT_FALSE(Enabled(*page, id)) << id;
  EXPECT_TRUE(Enabled(*page, 501)) << "the log stays open";
}

// The edit view starts with the information page of the kind: the
// sample's own, the method's with the data kind fixed at analysed, the
// default sample's with the kind to choose.
TEST_F(ChemStatBasicEditors, TheInformationPageOfEachKind) {
  {
    Open(kSample, "Wruz", 1);
    EXPECT_NE(First<CChemStatSampleInfoEditor>(), nullptr);
    EXPECT_GT(container->GetPages().size(), 2u);
  }
  TearDown();
  SetUp();
  {
    CChemStatSample& m = Open(kMethod, "Wruz", 1);
    auto* page = First<CChemStatDefaultSmpInfoEditor>();
    ASSERT_NE(page, nullptr) << (container->GetPages().empty() ? -1 : container->GetPages().front()->GetResourceId())
                             << " " << container->GetPages().size();
    EXPECT_EQ(page->GetResourceId(), CChemStatDefaultSmpInfoEditor::IDD_METHOD);
    EXPECT_TRUE(page->IsMethodMode());
    EXPECT_EQ(m.GetChemStatSampleInfo()->GetDataKind(), 0);
    EXPECT_FALSE(Enabled(*page, CChemStatDefaultSmpInfoEditor::IDC_KIND_ANALYSED));
    EXPECT_FALSE(Enabled(*page, CChemStatDefaultSmpInfoEditor::IDC_KIND_ENTERED));
    EXPECT_TRUE(Visible(*page, 2401)) << "where its samples go";
  }
  TearDown();
  SetUp();
  {
    CChemStatSample& d = Open(kDefault, "Wruz", 1);
    auto* page = First<CChemStatDefaultSmpInfoEditor>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetResourceId(), CChemStatDefaultSmpInfoEditor::IDD_DEFAULT);
    EXPECT_FALSE(page->IsMethodMode());
    EXPECT_TRUE(Enabled(*page, CChemStatDefaultSmpInfoEditor::IDC_KIND_ENTERED));
    // Entered data: the status follows through the hub.
    d.GetChemStatSampleInfo()->SetDataKind(1);
    page->OnKindClicked();
    EXPECT_EQ(d.GetStatus(), SAMPLE_STATUS_ENTERED);
    d.GetChemStatSampleInfo()->SetDataKind(0);
    page->OnKindClicked();
    EXPECT_EQ(d.GetStatus(), SAMPLE_STATUS_NEW);
    // A holder that refuses: the message, and the kind goes back.
    CChemStatRefusingHolder holder;
    CHrxHub::Get()->HubRegister(&holder, 0, d.GetFileSpec(), HRX_HOLDER);
    const size_t shown = log.shown->size();
    d.GetChemStatSampleInfo()->SetDataKind(1);
    page->OnKindClicked();
    EXPECT_EQ(d.GetChemStatSampleInfo()->GetDataKind(), 0);
    EXPECT_EQ(d.GetStatus(), SAMPLE_STATUS_NEW);
    ASSERT_EQ(log.shown->size(), shown + 1);
    EXPECT_EQ(log.shown->back().text, CStr(static_cast<unsigned>(CChemStatDefaultSmpInfoEditor::IDS_KIND_REFUSED)).ToUtf8());
    CHrxHub::Get()->UnregisterAll(&holder);
  }
}
