#include "gasads/ui/SampleTubeEditor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/SampleTube.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Data = CSampleTubeDataEditor;

namespace {

class SampleTubeEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(GASADS_SUBSET_TUBE, CStr(u"Zadoravo"));
    fs->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE_TUBE).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 620, 480}, &main);
  }
  void TearDown() override {
    if (frame.Exists()) frame.DestroyWindow();
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  CSampleTubeEditor* Open(CSampleTube& tube) {
    auto* page = new CSampleTubeEditor(tube.GetEditorTemplateId(), &tube, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    if (!frame.GetPages().empty()) frame.ShowPage(static_cast<int>(frame.GetPages().size()) - 1);
    ui.Process();
    return page;
  }
  int Entry(CFileSelectComboField& combo, const char16_t* name) {
    combo.Load();
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == name) return i;
    return -1;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  CContainer frame;
  UiHarness ui;
};

}  // namespace

TEST_F(SampleTubeEditorTest, FieldsFollowTheTubeKindAndTheModel) {
  struct SCase {
    const char* what;
    uint16_t kind;
    std::vector<std::pair<int, bool>> options;
    bool systemData, serviceMode;
    std::vector<int> shown, hidden;
  } cases[] = {
      {"kind 0 without system data", 0, {}, false, true, {Data::IDC_TUBE_VOLUME, Data::IDC_STEM_FIRST, Data::IDC_OPTION2},
       {Data::IDC_SYSTEM_FIRST, Data::IDC_WARM_STEM, Data::IDC_COLD_EXTRA + 2}},
      {"kind 0 outside service mode", 0, {}, true, false, {Data::IDC_TUBE_VOLUME}, {Data::IDC_SYSTEM_FIRST, Data::IDC_WARM_STEM}},
      {"kind 0 in service mode", 0, {}, true, true, {Data::IDC_WARM_STEM, Data::IDC_COLD_EXTRA + 2}, {}},
      {"kind 2 without 8209", 2, {}, false, false, {Data::IDC_WARM_FS, Data::IDC_SEAL_LAST, Data::IDC_COPY_FROM_SAMPLE},
       {Data::IDC_NONIDEALITY, Data::IDC_NONIDEALITY_LABEL}},
      {"kind 2 with 8209", 2, {{8209, true}}, false, false, {Data::IDC_NONIDEALITY, Data::IDC_COLD_FS}, {}},
      {"kind 1 with 8208", 1, {{8208, true}}, false, false, {Data::IDC_WARM_FS, Data::IDC_SEAL_LAST}, {}},
      {"kind 1 with 1037", 1, {{1037, true}}, false, false, {Data::IDC_NONIDEALITY, Data::IDC_SEAL_LAST}, {}},
      {"kind 1 without 1037", 1, {}, false, false, {Data::IDC_SEAL_FIRST, Data::IDC_SEAL_FRIT}, {Data::IDC_SEAL_LAST}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.serviceMode) GetDocumentShell().SetAppFlag(6);
    else GetDocumentShell().ClearAppFlag(6);
    CSampleTube tube;
    tube.SetSubsetOptions(c.options);
    tube.Data.TubeType = c.kind;
    tube.Data.HasSystemData = c.systemData ? 1 : 0;
    CSampleTubeEditor* page = Open(tube);
    ASSERT_TRUE(page->Exists());
    for (int id : c.shown) EXPECT_TRUE(ui.IsVisible(*page, id)) << id;
    for (int id : c.hidden) EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
    page->DestroyWindow();
  }
  // A kind-1 tube on a model with 8208 has no non-ideality field at all.
  CSampleTube tube;
  tube.SetSubsetOptions({{8208, true}});
  tube.Data.TubeType = 1;
  CSampleTubeEditor* page = Open(tube);
  EXPECT_EQ(nullptr, page->GetDlgItem(Data::IDC_NONIDEALITY));
  page->DestroyWindow();
}

TEST_F(SampleTubeEditorTest, ValuesOutsideTheChoicesStartAtTheFirstChoice) {
  struct {
    uint16_t kind, stem, seal;
  } cases[] = {{0, 3, 7}, {1, 9, 3}, {2, 1, 4}};
  for (const auto& c : cases) {
    CSampleTube tube;
    tube.Data.TubeType = c.kind;
    tube.Data.StemSize = c.stem;
    tube.Data.SealType = c.seal;
    CSampleTubeEditor* page = Open(tube);
    if (c.kind == 0) {
      EXPECT_EQ(0, tube.Data.StemSize);
      EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Data::IDC_STEM_FIRST));
      EXPECT_EQ(7, tube.Data.SealType);  // not a field of this kind
    } else {
      EXPECT_EQ(0, tube.Data.SealType);
      EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Data::IDC_SEAL_FIRST));
      EXPECT_EQ(c.stem, tube.Data.StemSize);
    }
    page->DestroyWindow();
  }
}

TEST_F(SampleTubeEditorTest, ATubeFileReplacesTheTubeAndADamagedOneLeavesItAsItWas) {
  {
    CSampleTube file(Spec("Wide.STB"), HRX_EDIT);
    file.Data.Description = CStr(u"Wide");
    file.Data.TubeType = 1;
    file.Data.WarmFreeSpace = DFreespaceVolume(14.5);
    file.Data.TubeOption1 = 1;
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  {
    CSampleTube file(Spec("Broken.STB"), HRX_EDIT);
    file.Data.Description = CStr(u"Broken");
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
    // The tube record of the file: a version byte and half a body.
    CGasAdsRecordHolder damaged(nullptr, GASADS_SUBSET_TUBE);
    std::istringstream bytes(std::string("\x01\x05\x02", 3));
    ASSERT_TRUE(damaged.Load(bytes));
    ASSERT_TRUE(file.GetSubsetFile()->WriteSubset(damaged));
    ASSERT_EQ(1, file.GetSubsetFile()->Flush());
  }
  CSampleTube tube;
  tube.Data.Description = CStr(u"Mine");
  tube.Data.TubeType = 2;
  tube.Data.WarmFreeSpace = DFreespaceVolume(3.0);
  CSampleTubeEditor* page = Open(tube);
  ASSERT_NE(nullptr, page->GetFileCombo());
  CFileSelectComboField& combo = *page->GetFileCombo();
  const int broken = Entry(combo, u"Broken");
  ASSERT_GE(broken, 0);

  log.entries->clear();
  ui.SelectListItem(*page, CSampleTubeEditor::IDC_TUBE_FILE, broken);
  ASSERT_FALSE(log.entries->empty());
  EXPECT_NE(std::string::npos, log.entries->back().text.find("Broken.STB")) << log.entries->back().text;
  EXPECT_EQ(CStr(u"Mine"), tube.Data.Description);
  EXPECT_EQ(2, tube.Data.TubeType);
  EXPECT_EQ(3.0, tube.Data.WarmFreeSpace.GetValue());

  const int wide = Entry(combo, u"Wide");
  ASSERT_GE(wide, 0);
  ui.SelectListItem(*page, CSampleTubeEditor::IDC_TUBE_FILE, wide);
  EXPECT_EQ(CStr(u"Wide"), tube.Data.Description);
  EXPECT_EQ(1, tube.Data.TubeType);  // the kind comes with the file
  EXPECT_EQ(14.5, tube.Data.WarmFreeSpace.GetValue());
  EXPECT_EQ(1, tube.Data.TubeOption1);
  EXPECT_TRUE(page->IsModified());
  // The form keeps the layout it was made with.
  EXPECT_EQ(CSampleTube::IDD_TUBE_KIND2, page->GetResourceId());
  EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("gasads-sample-tube.png")));
  page->DestroyWindow();
}

TEST_F(SampleTubeEditorTest, TheNoviceComboLoadsOnlyIntoTheTubeAndNeverRenamesIt) {
  {
    CSampleTube file(Spec("Narrow.STB"), HRX_EDIT);
    file.Data.Description = CStr(u"Narrow");
    file.Data.SealType = 2;
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  CSampleTube tube;
  tube.Data.Description = CStr(u"Mine");
  auto* page = Open(tube);
  CNoviceSampleTubeEditor* novice = CreateNoviceSampleTubeEditor(&tube, page, CSampleTubeEditor::IDC_TUBE_FILE);
  // The page already has its own combo on that control.
  EXPECT_EQ(nullptr, novice);
  page->DestroyWindow();

  EXPECT_TRUE(LoadTubeFile(tube, Spec("Narrow.STB")));
  EXPECT_EQ(CStr(u"Narrow"), tube.Data.Description);
  EXPECT_EQ(2, tube.Data.SealType);
  log.entries->clear();
  EXPECT_FALSE(LoadTubeFile(tube, Spec("Missing.STB")));
  EXPECT_FALSE(log.entries->empty());
  EXPECT_EQ(CStr(u"Narrow"), tube.Data.Description);
}

TEST_F(SampleTubeEditorTest, CopyingFromAFileThatIsNoSampleChangesNothing) {
  {
    CSampleTube file(Spec("NotASample.STB"), HRX_EDIT);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  CSampleTube tube;
  tube.Data.TubeType = 2;
  tube.Data.WarmFreeSpace = DFreespaceVolume(5.5);
  CSampleTubeEditor* page = Open(tube);
  ASSERT_NE(nullptr, page->GetDataEditor());
  const CFileSpec chosen = Spec("NotASample.STB");
  CSampleTubeDataEditor::SetFileChooserForTests([chosen](CFileSpec& out) {
    out = chosen;
    return true;
  });
  ui.Click(*page, Data::IDC_COPY_FROM_SAMPLE);
  ui.Process();
  CSampleTubeDataEditor::SetFileChooserForTests(nullptr);
  EXPECT_EQ(5.5, tube.Data.WarmFreeSpace.GetValue());
  EXPECT_FALSE(page->GetDataEditor()->CopyFromSample(Spec("Missing.SMP")));
  EXPECT_EQ(5.5, tube.Data.WarmFreeSpace.GetValue());
  EXPECT_FALSE(page->IsModified());
  page->DestroyWindow();
}
