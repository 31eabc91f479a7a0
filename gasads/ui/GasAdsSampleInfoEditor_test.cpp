#include "gasads/ui/GasAdsSampleInfoEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/DraveltSampleGas.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/SampleTube.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/SampleTubeEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsSmpInfoEditor;

namespace {

class GasAdsSmpInfoEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    ResetGasAdsRecordFactories();
    UseSampleTubeRecord();
    UseGasAdsSmpInfoRecord();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 760});
    plat::SetMainWindow(&main);
    InstallGasAdsSmpInfoEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset& record, int, int) {
      auto* s = dynamic_cast<CGasAdsSample*>(&record);
      auto* info = s ? dynamic_cast<CGasAdsSmpInfo*>(s->GetSampleInfo()) : nullptr;
      if (!info) return false;
      const bool made = method ? info->CreateMethodEditor(&c, s) : info->CreateEditor(&c, s);
      page = made ? dynamic_cast<Ed*>(c.GetPages().back()) : nullptr;
      return page != nullptr;
    });
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsSmpInfo::SetEditorOpener(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetGasAdsRecordFactories();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CGasAdsSample& Open(std::vector<std::pair<int, bool>> options) {
    auto* s = static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(dir.File("s.SMP")), HRX_EDIT));
    s->SetSubsetOptions(options);
    auto* info = dynamic_cast<CGasAdsSmpInfo*>(s->GetSampleInfo());
    info->UserParameters[1].Name = CStr(u"Batch");
    info->UserParameters[1].Value = 2.5;
    container = std::make_unique<CDocumentContainer>(s, true);
    EXPECT_TRUE(container->Create({0, 0, 700, 720}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return *s;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
  bool method = false;
};

}  // namespace

TEST_F(GasAdsSmpInfoEditorTest, TheThreeUserParametersAreEditedInTheRecord) {
  CGasAdsSample& s = Open({{Ed::kOptionTube, true}});
  ASSERT_NE(nullptr, page);
  auto* info = dynamic_cast<CGasAdsSmpInfo*>(s.GetSampleInfo());
  EXPECT_EQ(CStr(u"Batch"), CStr(ui.Text(*page, Ed::IDC_PARAMETER_NAME + 1)));
  EXPECT_EQ(CStr(CUserParameter::IDS_PARAMETER) + CStr(u" 3"), CStr(ui.Text(*page, Ed::IDC_PARAMETER_NAME + 2)));
  // New parameters are hidden: their "Show" boxes are ticked first.
  ui.Click(*page, Ed::IDC_PARAMETER_FLAG);
  ui.Click(*page, Ed::IDC_PARAMETER_FLAG + 2);
  ui.ClearText(*page, Ed::IDC_PARAMETER_NAME);
  ui.Type(*page, Ed::IDC_PARAMETER_NAME, u"Pore size");
  ui.Tab();
  ui.ClearText(*page, Ed::IDC_PARAMETER_VALUE + 2);
  ui.Type(*page, Ed::IDC_PARAMETER_VALUE + 2, u"7.25");
  ui.Tab();
  ui.Click(*page, Ed::IDC_PARAMETER_FLAG + 1);
  ui.Process();
  EXPECT_EQ(CStr(u"Pore size"), info->UserParameters[0].Name);
  EXPECT_DOUBLE_EQ(7.25, info->UserParameters[2].Value);
  EXPECT_EQ(0, info->UserParameters[1].DisplayFlag);
  EXPECT_TRUE(container->IsModified());
  // The model has a sample tube: its combo and button are there.
  EXPECT_NE(nullptr, page->GetNoviceTubeEditor());
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_TUBE));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_EDIT_TUBE));
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-sample-information.png")));
}

TEST_F(GasAdsSmpInfoEditorTest, WithoutATubeModelTheTubeControlsGo) {
  Open({});
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(nullptr, page->GetNoviceTubeEditor());
  for (int id : {Ed::IDC_TUBE_AREA, Ed::IDC_TUBE, Ed::IDC_EDIT_TUBE}) EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
}

TEST_F(GasAdsSmpInfoEditorTest, TheTubeButtonOpensOneTubeWindowAndTheComboWaitsForIt) {
  CGasAdsSample& s = Open({{Ed::kOptionTube, true}});
  ASSERT_NE(nullptr, page);
  ui.Click(*page, Ed::IDC_EDIT_TUBE);
  ui.Process();
  ASSERT_NE(nullptr, page->GetTubeEditor());
  EXPECT_EQ(1, container->GetChildCount());
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_TUBE));
  EXPECT_EQ(s.GetSampleTube(), page->GetTubeEditor()->GetTube());
  // A second request shows the open window.
  ui.Click(*page, Ed::IDC_EDIT_TUBE);
  ui.Process();
  EXPECT_EQ(1, container->GetChildCount());
  // Closing it gives the combo back, with the tube's name.
  static_cast<CSampleTube*>(s.GetSampleTube())->Data.Description = CStr(u"Renamed");
  container->DestroyChild(0);
  ui.Process();
  EXPECT_EQ(nullptr, page->GetTubeEditor());
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_TUBE));
}

// The tube window of a sample's form holds the sample's file: the degas
// unit linking the file asks it with the sample's window. A tube chosen in
// the window and not yet saved is saved first (the file then holds it, the
// unit links the sample and both windows close) or, declined, keeps the
// file as it was and the unit unlinked.
TEST_F(GasAdsSmpInfoEditorTest, TheDegasUnitLinkingTheSampleAsksItsTubeWindow) {
  fs->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE_TUBE).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(GASADS_SUBSET_TUBE, CStr(u"Zadoravo"));
  {
    CSampleTube file(CFileSpec::FromNative(dir.File("Bulb.STB")), HRX_EDIT);
    file.Data.Description = CStr(u"Bulb");
    file.Data.ColdFreeSpace = DFreespaceVolume(42.0);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  const CFileSpec path = CFileSpec::FromNative(dir.File("s.SMP"));
  auto bytes = [&] {
    std::ifstream in(dir.File("s.SMP"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved first" : "declined");
    {
      std::unique_ptr<CCoordSubset> made(CreateGasAdsSample(path, HRX_EDIT));
      ASSERT_TRUE(made && made->IsValid());
      ASSERT_TRUE(made->SaveAs(CFileSpec()));
    }
    CGasAdsSample& s = Open({{Ed::kOptionTube, true}});
    ASSERT_NE(nullptr, page);
    container->SetModified(false);
    ui.Click(*page, Ed::IDC_EDIT_TUBE);
    ui.Process();
    ASSERT_EQ(1, container->GetChildCount());
    CContainer* tubeWindow = container->GetChild(0);
    EXPECT_EQ(HRX_HOLDER, CHrxHub::Get()->GetState(dynamic_cast<CDocumentContainer*>(tubeWindow), CHrxKey(0, path)));
    CSampleTubeEditor* tubePage = page->GetTubeEditor();
    ASSERT_NE(nullptr, tubePage);
    CFileSelectComboField& combo = *tubePage->GetFileCombo();
    combo.Load();
    int bulb = -1;
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == u"Bulb") bulb = i;
    ASSERT_GE(bulb, 0);
    ui.SelectListItem(*tubePage, CSampleTubeEditor::IDC_TUBE_FILE, bulb);
    ASSERT_EQ(42.0, static_cast<CSampleTube*>(s.GetSampleTube())->Data.ColdFreeSpace.GetValue());
    ASSERT_TRUE(tubeWindow->IsModified());
    const std::string before = bytes();

    log.shown->clear();
    log.answers->push_back(save ? 0 : 1);
    CDraveltSampleGas port;
    CLogQuietScope quiet;  // the declined link's file message
    EXPECT_EQ(save, port.AttachSampleFile(path));
    ASSERT_EQ(1u, log.shown->size());
    EXPECT_NE(std::string::npos, log.shown->front().text.find("is being changed. Save it first?"));
    ui.Process();
    if (save) {
      EXPECT_FALSE(container->Exists()) << "the sample's window closes, its tube window with it";
      ASSERT_TRUE(port.HasSample());
      EXPECT_EQ(42.0, static_cast<CSampleTube*>(port.GetSample()->GetSampleTube())->Data.ColdFreeSpace.GetValue());
      port.ReleaseSample();
      std::unique_ptr<CCoordSubset> reread(CreateGasAdsSample(path, HRX_READER));
      ASSERT_TRUE(reread && reread->IsValid());
      auto* stored = dynamic_cast<CGasAdsSample*>(reread.get());
      ASSERT_NE(nullptr, stored);
      EXPECT_EQ(42.0, static_cast<CSampleTube*>(stored->GetSampleTube())->Data.ColdFreeSpace.GetValue());
    } else {
      EXPECT_FALSE(port.HasSample());
      EXPECT_EQ(before, bytes()) << "the file is not written";
      ASSERT_EQ(1, container->GetChildCount());
      EXPECT_TRUE(tubeWindow->IsModified()) << "the tube chosen stays in its window";
      tubeWindow->SetModified(false);
      container->SetModified(false);
    }
    page = nullptr;
    container.reset();
    ui.Process();
  }
}

TEST_F(GasAdsSmpInfoEditorTest, TheMethodFormAlwaysShowsAnalysedData) {
  method = true;
  CGasAdsSample& s = Open({});
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(0, s.GetSampleInfo()->GetDataKind());
  EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Ed::IDC_KIND_ANALYSED));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_KIND_ENTERED));
}

// The sample's full editor shows the family's information form once it is
// installed, with the naming page for methods.
TEST_F(GasAdsSmpInfoEditorTest, TheFullEditorOfTheSampleUsesTheFamilyForm) {
  CDocumentContainer::SetPageProvider(nullptr);
  InstallGasAdsEditorPages();
  auto* s = static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(dir.File("f.SMP")), HRX_EDIT));
  container = std::make_unique<CDocumentContainer>(s, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 720}, &main));
  const size_t before = container->GetPages().size();
  ASSERT_TRUE(s->CreateFullEditor(container.get()));
  ASSERT_GT(container->GetPages().size(), before);
  auto* form = dynamic_cast<Ed*>(container->GetPages()[before]);
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(CGasAdsSmpInfo::IDD_SAMPLE_EDITOR, form->GetResourceId());
  CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
}

// The tube combo of the form loads the chosen tube file into the sample's
// tube; a damaged file says so and leaves the tube and the combo's text.
TEST_F(GasAdsSmpInfoEditorTest, TheTubeComboLoadsATubeFileIntoTheSampleTube) {
  fs->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE_TUBE).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(GASADS_SUBSET_TUBE, CStr(u"Zadoravo"));
  {
    CSampleTube file(CFileSpec::FromNative(dir.File("Bulb.STB")), HRX_EDIT);
    file.Data.Description = CStr(u"Bulb");
    file.Data.ColdFreeSpace = DFreespaceVolume(42.0);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  {
    CSampleTube file(CFileSpec::FromNative(dir.File("Cracked.STB")), HRX_EDIT);
    file.Data.Description = CStr(u"Cracked");
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
    CGasAdsRecordHolder damaged(nullptr, GASADS_SUBSET_TUBE);
    std::istringstream bytes(std::string("\x01\x05", 2));
    ASSERT_TRUE(damaged.Load(bytes));
    ASSERT_TRUE(file.GetSubsetFile()->WriteSubset(damaged));
    ASSERT_EQ(1, file.GetSubsetFile()->Flush());
  }
  CGasAdsSample& s = Open({{Ed::kOptionTube, true}});
  ASSERT_NE(nullptr, page);
  auto* tube = static_cast<CSampleTube*>(s.GetSampleTube());
  CFileSelectComboField& combo = *page->GetNoviceTubeEditor()->GetCombo();
  auto entry = [&](const char16_t* name) {
    combo.Load();
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == name) return i;
    return -1;
  };
  const int cracked = entry(u"Cracked");
  ASSERT_GE(cracked, 0);
  log.entries->clear();
  ui.SelectListItem(*page, Ed::IDC_TUBE, cracked);
  ASSERT_FALSE(log.entries->empty());
  EXPECT_NE(std::string::npos, log.entries->back().text.find("Cracked.STB"));
  EXPECT_EQ(CStr(CSampleTubeData::IDS_SAMPLE_TUBE), tube->GetDescription());

  const int bulb = entry(u"Bulb");
  ASSERT_GE(bulb, 0);
  container->SetModified(false);
  ui.SelectListItem(*page, Ed::IDC_TUBE, bulb);
  EXPECT_EQ(CStr(u"Bulb"), tube->GetDescription());
  EXPECT_EQ(42.0, tube->Data.ColdFreeSpace.GetValue());
  EXPECT_TRUE(container->IsModified());
}

// The user-parameter fields on a form: which layout a form gets, and which
// rows each shows for the rows' flags.
TEST(UserParameterLayouts, FormsAndFlagsAsOneTable) {
  enum EKind { kNone, kFull, kCompact };
  struct SCase {
    const char* name;
    int templateId;
    int16_t flags[3];
    EKind kind;
    bool shown[3];
    bool heading;  // control 2193 (compact layout only)
  } cases[] = {
      {"full, all flags clear", 5364, {0, 0, 0}, kFull, {true, true, true}, false},
      {"full, second set", 5364, {0, 1, 0}, kFull, {true, false, true}, false},
      {"compact, second cleared", 5546, {1, 0, 1}, kCompact, {false, true, false}, true},
      {"compact, all set", 5546, {1, 1, 1}, kCompact, {false, false, false}, false},
      {"compact, all cleared", 5546, {0, 0, 0}, kCompact, {true, true, true}, true},
      {"neither 2184 nor 2190", 1354, {0, 0, 0}, kNone, {false, false, false}, false},
  };
  UiHarness ui;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CUserParameterList list;
    list[1].Name = CStr(u"Batch");
    for (size_t i = 0; i < 3; ++i) list[i].DisplayFlag = c.flags[i];
    CMessageFormDlg dlg(nullptr, c.templateId);
    ASSERT_TRUE(dlg.Create());
    ui.Show(dlg);
    CSubEditor* sub = AttachToDialog(list, dlg);
    dlg.InitFields();
    ui.Process();
    EXPECT_EQ(c.kind == kNone, sub == nullptr);
    EXPECT_EQ(c.kind == kCompact, dynamic_cast<CParameterSubEditor*>(sub) != nullptr);
    if (c.kind == kNone) {
      EXPECT_EQ(nullptr, dlg.FindField(IDC_USER_PARAMETER_VALUE));
      continue;
    }
    EXPECT_EQ(u"Batch", ui.Text(dlg, IDC_USER_PARAMETER_NAME + 1));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.shown[i], ui.IsVisible(dlg, IDC_USER_PARAMETER_NAME + i)) << i;
      EXPECT_EQ(c.shown[i], ui.IsVisible(dlg, IDC_USER_PARAMETER_VALUE + i)) << i;
    }
    if (c.kind == kCompact) { EXPECT_EQ(c.heading, ui.IsVisible(dlg, IDC_USER_PARAMETERS_SHOWN)); }
    if (c.kind == kFull) {
      // A row's "Show" box is ticked while its flag is clear.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(c.flags[i] == 0 ? 1 : 0, ui.Check(dlg, IDC_USER_PARAMETER_FLAG + i)) << i;
      // Clearing a row's box hides its name and value at once and sets its
      // flag (hidden from reports); ticking it again clears the flag.
      ui.Click(dlg, IDC_USER_PARAMETER_FLAG);
      EXPECT_FALSE(ui.IsVisible(dlg, IDC_USER_PARAMETER_NAME));
      EXPECT_FALSE(ui.IsVisible(dlg, IDC_USER_PARAMETER_VALUE));
      EXPECT_EQ(1, list[0].DisplayFlag);
      ui.Click(dlg, IDC_USER_PARAMETER_FLAG + 1);
      EXPECT_EQ(c.flags[1] != 0, ui.IsVisible(dlg, IDC_USER_PARAMETER_NAME + 1));
      EXPECT_EQ(c.flags[1] == 0 ? 1 : 0, list[1].DisplayFlag);
      // Values are limited to -1000..1000, names to 16 characters.
      auto* value = dynamic_cast<CQdNumericEditField<double>*>(dlg.FindField(IDC_USER_PARAMETER_VALUE + 2));
      ASSERT_TRUE(value);
      ui.ClearText(dlg, IDC_USER_PARAMETER_VALUE + 2);
      ui.Type(dlg, IDC_USER_PARAMETER_VALUE + 2, u"1000.001");
      EXPECT_NE(0, value->Validate());
      ui.ClearText(dlg, IDC_USER_PARAMETER_VALUE + 2);
      ui.Type(dlg, IDC_USER_PARAMETER_VALUE + 2, u"-1000");
      EXPECT_EQ(0, value->Validate());
      ui.ClearText(dlg, IDC_USER_PARAMETER_NAME + 2);
      ui.Type(dlg, IDC_USER_PARAMETER_NAME + 2, u"A name of twenty chars");
      ui.Focus(dlg, IDC_USER_PARAMETER_FLAG + 1);
      EXPECT_EQ(16, list[2].Name.GetLength());
    }
  }
}
