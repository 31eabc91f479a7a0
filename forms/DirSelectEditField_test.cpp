#include "forms/DirSelectEditField.h"

#include <gtest/gtest.h>

#include "core/FileSpec.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using namespace formstest;
using plat::testing::UiHarness;

namespace {
CStr FolderText(const std::string& native) {
  CFileSpec s;
  s.SetFolder(CStr::FromUtf8(native));
  return s.GetFolder();
}
}  // namespace

TEST(DirSelectEditFieldTest, ChecksTheFolderAndStoresOnlyAnExistingOne) {
  UiHarness ui;
  plat::testing::TempDir tmp;
  plat::MakeDir(tmp.File("runs"));
  SampleRecord rec;
  rec.folder = FolderText(tmp.Path());
  FormDialog dlg;
  Ids ids;
  CQdDirSelectEditField* folder = dlg.AddDirSelectEditField(ids.folder, rec.folder);
  std::vector<int> codes;
  for (int code : {3, 10})
    folder->GetChangedServer().AddHandler(SEventRegistration{0, 0, [&codes, code](zEvent*) { return codes.push_back(code), 0; }, code, nullptr});
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_TRUE(folder->HasBrowseButton());
  EXPECT_FALSE(folder->HasError());
  EXPECT_EQ(ui.Background(dlg, ids.folder), plat::Rgb(255, 255, 255));

  const CStr before = rec.folder;
  ui.Type(dlg, ids.folder, u"/nothing");
  EXPECT_EQ(folder->GetErrorCode(), 8);
  EXPECT_EQ(folder->GetErrorText(), CStr(1709u));
  EXPECT_EQ(ui.Background(dlg, ids.folder), plat::Rgb(255, 0, 0));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 10), 8) << "code 10 for each change";
  ui.Focus(dlg, ids.name);
  EXPECT_EQ(rec.folder, before) << "a missing folder is never stored";
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 0);

  folder->Disable();
  EXPECT_FALSE(folder->HasError()) << "disabling clears the error";
  folder->Enable(true);

  codes.clear();
  folder->SetWindowText(FolderText(tmp.File("runs")).View());
  ui.Focus(dlg, ids.folder);
  ui.Focus(dlg, ids.name);
  EXPECT_FALSE(folder->HasError());
  EXPECT_EQ(rec.folder, FolderText(tmp.File("runs")));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 1);

  // browsing to the folder already bound changes nothing and still reports
  codes.clear();
  CStr start;
  SetFolderBrowser([&](const CStr& from, plat::Window*, CStr& chosen) {
    start = from;
    chosen = rec.folder;
    return true;
  });
  folder->Browse();
  SetFolderBrowser(nullptr);
  EXPECT_EQ(start, FolderText(tmp.File("runs")) + u"*.*");
  EXPECT_EQ(rec.folder, FolderText(tmp.File("runs")));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 1);

  // The user reads and types the folder as the system names it; the record
  // keeps its stored form.
  EXPECT_EQ(ui.Text(dlg, ids.folder), CStr::FromUtf8(tmp.File("runs") + "/").Std());
  plat::MakeDir(tmp.File("more"));
  ui.ClearText(dlg, ids.folder);
  ui.Type(dlg, ids.folder, CStr::FromUtf8(tmp.File("more")).Std());
  ui.Focus(dlg, ids.name);
  EXPECT_FALSE(folder->HasError());
  EXPECT_EQ(rec.folder, FolderText(tmp.File("more")));
}
