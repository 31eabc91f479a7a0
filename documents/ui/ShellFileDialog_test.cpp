// The columns of the selector's file dialog: the program's record files are
// listed with their application and status whatever layout was kept, and
// every dialog, the import's too, keeps its layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/FileSelectorList.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

const CStr kSection(u"FileSelector");

class ShellDialogColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir.SetFolder(Folder());
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 1));
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    CFileSpec p = CFileSpec::FromNative(dir.File("a.SMP"));
    {
      CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
      f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
      f.SetAttribute(FATTR_STATUS, CStr(u"2"));
      doctest::CBlobRecord r(300, "x");
      f.WriteSubset(r);
      f.Flush();
    }
    plat::WriteFileAtomic(dir.File("iso.TXT"), "Relative cm3/g\n0.1 10\n");
    InstallFileSelector();
  }
  void TearDown() override {
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CStr Folder() const {
    CFileSpec f;
    f.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    return f.GetFolder();
  }
  // The layout a dialog without the program's columns kept: name and date.
  void KeepNameAndDate() {
    CDocumentShell& sh = GetDocumentShell();
    const char* fmtid = "{B725F130-47EF-101A-A5F1-02608C9EEBAC}";
    sh.WriteProfileString(kSection, u"ColumnUID0", CStr(fmtid));
    WriteProfileInt(kSection, u"ColumnPID0", 10);
    sh.WriteProfileString(kSection, u"ColumnUID1", CStr(fmtid));
    WriteProfileInt(kSection, u"ColumnPID1", 14);
    WriteProfileInt(kSection, u"ColumnCount", 2);
  }
  struct SShownList {
    std::vector<std::u16string> titles;
    std::vector<std::u16string> firstRow;
  };
  // Shows the selector's dialog and reads its list, then accepts the row
  // named or cancels.
  SShownList Show(CFileSelector& sel, const std::u16string& accept) {
    SShownList seen;
    ui.OnNextModal([&](plat::Dialog& d) {
      auto* lv = dynamic_cast<plat::ListView*>(d.GetDlgItem(plat::IDC_FD_LIST));
      ASSERT_NE(lv, nullptr);
      for (int c = 0; c < lv->GetColumnCount(); ++c)
        if (lv->GetColumnWidth(c) > 0) seen.titles.push_back(lv->GetColumnTitle(c));
      for (int c = 0; c < lv->GetColumnCount() && lv->GetItemCount() > 0; ++c)
        if (lv->GetColumnWidth(c) > 0) seen.firstRow.push_back(lv->GetItemText(0, c));
      if (accept.empty()) {
        d.EndDialog(plat::IDCANCEL);
        return;
      }
      ui.ClearText(d, plat::IDC_FD_NAME);
      ui.Type(d, plat::IDC_FD_NAME, accept);
      ui.Click(d, plat::IDOK);
      ui.Process();
      if (dynamic_cast<plat::FileDialog&>(d).GetResults().empty()) d.EndDialog(plat::IDCANCEL);
    });
    sel.DoModal();
    return seen;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  UiHarness ui;
};

// The open dialog lists application and status by default; a layout the
// user kept comes back as kept, without columns the user took away.
TEST_F(ShellDialogColumnsTest, TheOpenDialogRestoresTheKeptLayoutAsKept) {
  SFileSelectParams p = GetFileSelectParams(3);
  ASSERT_TRUE(p.statusFilter);
  const std::vector<std::u16string> full = {u"Name", u"Application", u"Status", u"Date modified"};
  {
    CFileSelector fresh(p, Folder() + u"*.SMP", nullptr, 0);
    SShownList seen = Show(fresh, u"");
    EXPECT_EQ(seen.titles, full) << "the default layout";
    ASSERT_EQ(seen.firstRow.size(), 4u);
    EXPECT_EQ(seen.firstRow[0], u"a.SMP");
    EXPECT_EQ(seen.firstRow[1], u"Zadoravo");
    EXPECT_EQ(seen.firstRow[2], StatusTextOf(2, CStr()).Std());
    EXPECT_FALSE(seen.firstRow[3].empty());
  }
  KeepNameAndDate();
  CFileSelector sel(p, Folder() + u"*.SMP", nullptr, 0);
  SShownList seen = Show(sel, u"a.SMP");
  EXPECT_EQ(seen.titles, (std::vector<std::u16string>{u"Name", u"Date modified"}));
  ASSERT_EQ(seen.firstRow.size(), 2u);
  EXPECT_EQ(seen.firstRow[0], u"a.SMP");
  EXPECT_EQ(sel.GetSelectedPath(), Folder() + u"a.SMP");
  EXPECT_EQ(ReadProfileInt(kSection, u"ColumnCount", 0), 2) << "saved again as shown";
}

// The import (kind 10) keeps its layout like every dialog: name and date by
// default. The profile holds one layout: the open dialog after it shows it.
TEST_F(ShellDialogColumnsTest, TheImportDialogsLayoutIsTheOneKept) {
  SFileSelectParams p = GetFileSelectParams(10);
  ASSERT_FALSE(p.statusFilter);
  CFileSelector sel(p, Folder() + u"*.TXT", nullptr, 0);
  SShownList seen = Show(sel, u"iso.TXT");
  EXPECT_EQ(seen.titles, (std::vector<std::u16string>{u"Name", u"Date modified"}));
  ASSERT_EQ(sel.GetSelectedPath(), Folder() + u"iso.TXT");
  EXPECT_EQ(ReadProfileInt(kSection, u"ColumnCount", 0), 2) << "the import's layout is kept";
  SFileSelectParams open = GetFileSelectParams(3);
  CFileSelector openSel(open, Folder() + u"*.SMP", nullptr, 0);
  seen = Show(openSel, u"a.SMP");
  EXPECT_EQ(seen.titles, (std::vector<std::u16string>{u"Name", u"Date modified"}));
  EXPECT_EQ(openSel.GetSelectedPath(), Folder() + u"a.SMP");
  EXPECT_EQ(ReadProfileInt(kSection, u"ColumnCount", 0), 2);
}

// The layout is set again at every folder the dialog goes to.
TEST_F(ShellDialogColumnsTest, EveryFolderIsListedWithTheKeptLayout) {
  plat::MakeDir(dir.File("Sub"));
  SFileSelectParams p = GetFileSelectParams(3);
  CFileSelector sel(p, Folder() + u"*.SMP", nullptr, 0);
  std::vector<std::u16string> inSub;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    // The columns the dialog shows changed behind its back (as the shell's
    // column chooser would): the next folder shows the kept layout again.
    fd.SetVisibleColumns({u"System.ItemNameDisplay"});
    fd.SetFolder((Folder() + u"Sub").View());
    ui.Process();
    inSub = fd.GetVisibleColumns();
    d.EndDialog(plat::IDCANCEL);
  });
  sel.DoModal();
  EXPECT_EQ(inSub, (std::vector<std::u16string>{u"System.ItemNameDisplay", u"Quorvane.Zadoravo.FileID",
                                                u"Quorvane.Zadoravo.Status", u"System.DateModified"}));
}

}  // namespace
