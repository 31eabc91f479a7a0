// An adsorptive property file opened in a document window, edited on the
// adsorptive property editor, saved and read again.
#include "adsorptive/ui/AdsorptiveEditorPages.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

TEST(AdsorptiveEditorPages, AnAdsorptiveFileIsEditedSavedAndReadBackEqual) {
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  plat::testing::TempDir dir;
  auto shell = std::make_shared<seltest::CShell>();
  shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
  InstallDocumentShell(shell);
  auto fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  plat::MakeDirs(dir.File("ads"));
  fs->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  AdsorptiveFileCatalog::Instance().Clear();
  const int savedUnit = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  // The product's model: manifold pressure and the saturation table.
  RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(
                                               CSubsetOptions::FromFlags({{8194, true}, {8198, true}, {8199, false}})));
  SelectSubsetOptions(CStr(u"Zadoravo"));
  const CFileSpec path = CFileSpec::FromNative(dir.File("ads/Ar.ADP"));
  {
    CAdsorptiveDataSubset f(path, HRX_EDIT);
    f.SetName(CStr(u"Argon"));
    f.SetMnemonic(CStr(u"Ar"));
    f.Data().maxManifoldPressure.SetValue(700);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 1100, 720});
  plat::SetMainWindow(&main);
  CDocumentContainer::SetPageProvider(nullptr);
  InstallAdsorptiveEditorPages();
  UiHarness ui;
  SAdsorptiveData edited;
  {
    auto* record = new CAdsorptiveDataSubset(path, HRX_EDIT);
    CDocumentContainer container(record, true);
    ASSERT_TRUE(container.Create({0, 0, 1060, 680}, &main));
    ui.Show(main);
    container.ShowWindow(true);
    for (int i = 0; i < 3; ++i) ui.Process();
    ASSERT_EQ(container.GetPages().size(), 1u);
    auto* page = dynamic_cast<CAdsorptiveDataEditor*>(container.GetPages().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui.Text(*page, 114), u"Ar");
    // The document's model offers no blends (8196 off): the option combos list none.
    const SAdsAttributeFilter blends = MakeBlendFilterFor(*page);
    EXPECT_EQ(blends.attribute, 10);
    EXPECT_TRUE(blends.mustEqual);
    auto retype = [&](int id, std::u16string_view text) {
      ui.ClearText(*page, id);
      ui.Type(*page, id, text);
      ui.Tab();
      ui.Process();
    };
    retype(114, u"ArX");
    retype(102, u"0.138");
    retype(132, u"39.95");
    EXPECT_TRUE(container.IsModified());
    EXPECT_TRUE(container.GetSaveButton().IsWindowEnabled()) << "the window offers Save";
    EXPECT_TRUE(ui.Grab(container, UiHarness::OutputPath("ads-editor-document.png")));
    // The saturation table opens beside it, once, while the record uses it.
    ASSERT_TRUE(ui.IsVisible(*page, 119));
    EXPECT_FALSE(ui.IsEnabled(*page, 119));
    ui.Click(*page, 116);
    ASSERT_TRUE(ui.IsEnabled(*page, 119));
    ui.Click(*page, 119);
    ui.Process();
    EXPECT_EQ(container.GetChildCount(), 1);
    EXPECT_GE(container.FindChildWithPage(1379), 0);
    ASSERT_NE(container.GetChild(0), nullptr);
    EXPECT_TRUE(ui.Grab(*container.GetChild(0), UiHarness::OutputPath("ads-editor-psat-child.png")));
    ui.Click(*page, 119);
    ui.Process();
    EXPECT_EQ(container.GetChildCount(), 1);
    ASSERT_TRUE(container.Save(1));
    edited = record->Data();
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CAdsorptiveDataSubset back(path, HRX_READER);
    EXPECT_EQ(back.GetMnemonic(), u"ArX");
    EXPECT_DOUBLE_EQ(back.Data().crossSectionalArea.GetValue(), 0.138);
    EXPECT_DOUBLE_EQ(back.Data().molecularWeight.GetValue(), 39.95);
    EXPECT_EQ(back.Data().psatFromTable, 1);
    EXPECT_TRUE(back.Data() == edited);
  }
  CDocumentContainer::SetPageProvider(nullptr);
  plat::SetMainWindow(nullptr);
  UnitSelection_GasPressure()->Select(savedUnit);
  AdsorptiveFileCatalog::Instance().Clear();
  fs.reset();
  g_pFileSubsystem = nullptr;
  InstallDocumentShell(nullptr);
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

}  // namespace
