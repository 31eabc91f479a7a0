#include "adsorptive/ui/BlendEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveEditorRules.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/QdComboField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

TEST(BlendEditor, BalanceBelowZeroKeepsOkDisabledAndCancelRestores) {
  plat::EnsureGuiApplication();
  ResetSubsetOptionsForTests();
  plat::testing::TempDir dir;
  AdsorptiveFileCatalog::Instance().Clear();
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  plat::MakeDirs(dir.File("ads"));
  files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  auto write = [&](const char* file, const char16_t* name, bool blend, EDosingMode mode) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File(std::string("ads/") + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(name));
    f.Data().isBlend = blend ? 1 : 0;
    f.SetDosingMode(mode);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  };
  write("Ar.ADP", u"Argon", false, kDosingNormal);
  write("He.ADP", u"Helium", false, kDosingNormal);
  write("Mix.ADP", u"Some blend", true, kDosingNormal);
  write("H2O.ADP", u"Water", false, kDosingVapor);
  {
    CHrxHub hub;
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    UiHarness ui;
    CAdsorptiveDataSubset record;
    SAdsorptiveData& d = record.Data();
    NormalizeAdsorptiveLists(d);
    d.isBlend = 1;
    d.balanceGas = CStr(u"Nitrogen");
    d.activeGas = CStr(u"Carbon dioxide");
    d.activeGasConcentration.SetValue(30);
    d.extraComponentUsed[0] = 1;
    d.extraComponentName[0] = CStr(u"Argon");
    d.extraComponentConcentration[0].SetValue(80);
    const SAdsorptiveData before = d;
    bool checked = false;
    ui.OnNextModal([&](plat::Dialog& dlg) {
      ui.Show(dlg);
      auto* editor = dynamic_cast<CBlendEditor*>(&dlg);
      if (!editor) {
        ADD_FAILURE() << "no blend editor";
        ui.Click(dlg, plat::IDCANCEL);
        return;
      }
      EXPECT_DOUBLE_EQ(editor->GetBalance(), -10.0);
      EXPECT_EQ(editor->GetStatus(), CStr(IDS_BLEND_NEGATIVE_BALANCE));
      EXPECT_FALSE(ui.IsEnabled(dlg, plat::IDOK));
      EXPECT_EQ(ui.Text(dlg, IDC_BLEND_BALANCE).find(u"-10"), 0u);
      EXPECT_EQ(editor->GetStatusBar().GetSimpleText(), CStr(IDS_BLEND_NEGATIVE_BALANCE).Std());
      // Only plain gases are offered: no blend, no vapour.
      CQdComboBoxField* c = editor->GetCombo(0);
      std::vector<CStr> offered;
      for (int i = 0; c && i < 10; ++i) {
        CStr t = c->GetText(i);
        if (t.IsEmpty()) break;
        offered.push_back(t);
      }
      EXPECT_EQ(offered, (std::vector<CStr>{CStr(u"Argon"), CStr(u"Helium")}));
      EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("blend-editor-negative.png")));
      ui.Click(dlg, IDC_BLEND_USED0);  // component 1 no longer in use
      EXPECT_DOUBLE_EQ(editor->GetBalance(), 70.0);
      EXPECT_TRUE(editor->GetStatus().IsEmpty());
      EXPECT_TRUE(ui.IsEnabled(dlg, plat::IDOK));
      EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("blend-editor-ok.png")));
      checked = true;
      ui.Click(dlg, plat::IDCANCEL);
    });
    EXPECT_FALSE(RunBlendEditor(&main, record));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(ui.Unscripted().empty());
    EXPECT_TRUE(record.Data() == before);  // cancel restored the component in use
    plat::SetMainWindow(nullptr);
  }
  AdsorptiveFileCatalog::Instance().Clear();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
}

}  // namespace
