#include "reports/framework/ui/OverlayChooser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ui/ReportFrameworkUi.h"

using plat::testing::UiHarness;

TEST(OverlayChooser, ConfirmedChoiceFillsTheList) {
  InstallReportFrameworkUi();
  OverlayList list;
  list.SetFile(0, CStr(u"C:\\S\\a.smp"));
  list.SetFile(1, CStr(u"C:\\S\\b.smp"));
  list.SetLabel(1, CStr(u"old label"));
  list.SetChooserMode(2, 0);
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("overlay-chooser.png")));
    d.EndDialog(plat::IDOK);
  });
  EXPECT_TRUE(list.ChooseFiles());
  EXPECT_EQ(2, list.GetCount());
  EXPECT_EQ(CStr(u"C:\\S\\b.smp"), list.GetFile(1));
  EXPECT_EQ(CStr(), list.GetLabel(1));
  ui.OnNextModal([&](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  list.SetLabel(0, CStr(u"kept"));
  EXPECT_FALSE(list.ChooseFiles());
  EXPECT_EQ(CStr(u"kept"), list.GetLabel(0));
  OverlayList::SetChooser(nullptr);
}

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "documents/ui/FileSelector.h"
#include "platform/ui/ListView.h"

// A chooser given no patterns lists the sample files of its own family (the
// applications registered under its mode) and not those of the others; a
// list of no family (mode 0, or one no family uses) hides none of the
// applications it names.
TEST(OverlayChooser, ListsTheFamilysFilesWithoutPatternsOfItsOwn) {
  ResetLogFrontEndForTests();
  plat::testing::TempDir dir;
  auto shell = std::make_shared<seltest::CShell>();
  CFileSpec folder;
  folder.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
  shell->dataDir.SetFolder(folder.GetFolder());
  InstallDocumentShell(shell);
  auto fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Chemi"), 1));
  fs->GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(folder.GetFolder());
  for (const auto& [name, app] : {std::pair{"gas.SMP", u"Zadoravo"}, std::pair{"chemi.SMP", u"Zadoravo Chemi"}}) {
    CFileSpec p = CFileSpec::FromNative(dir.File(name));
    CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(app));
    f.SetAttribute(FATTR_STATUS, CStr(u"1"));
    doctest::CBlobRecord r(300, "x");
    f.WriteSubset(r);
    f.Flush();
  }
  InstallReportFrameworkUi();
  struct Case {
    int32_t mode;
    bool patterns;  // both applications named as patterns
    std::vector<std::u16string> listed;
  };
  for (const Case& c : {Case{2, false, {u"gas.SMP"}}, Case{1, false, {u"chemi.SMP"}},
                        Case{0, true, {u"chemi.SMP", u"gas.SMP"}}, Case{3, true, {u"chemi.SMP", u"gas.SMP"}}}) {
    OverlayList list;
    list.SetChooserMode(c.mode, 5);
    if (c.patterns) {
      list.AddPattern(CStr(u"Zadoravo"));
      list.AddPattern(CStr(u"Zadoravo Chemi"));
    }
    UiHarness ui;
    std::vector<std::u16string> listed;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      if (auto* l = dynamic_cast<plat::ListView*>(ui.Control(d, IDC_FSEL_LIST)))
        for (int i = 0; i < l->GetItemCount(); ++i) listed.push_back(l->GetItemText(i, 0));
      d.EndDialog(plat::IDCANCEL);
    });
    EXPECT_FALSE(list.ChooseFiles());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed) << c.mode;
  }
  OverlayList::SetChooser(nullptr);
  fs.reset();
  InstallDocumentShell(nullptr);
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}
