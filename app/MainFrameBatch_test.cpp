// The import command's dialog in the frame: the selection of kind 10 over
// the import folder with the import types offered, and a cancelled dialog that
// leaves the samples folder as it was.
#include "app/MainFrameBatch.h"

#include <gtest/gtest.h>

#include "app/MainFrameBase.h"
#include "app/PlainSample.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class CShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

TEST(MainFrameBatch, ImportDialogOffersTheImportTypesAndCancelLeavesTheSamples) {
  ResetLogFrontEndForTests();
  plat::testing::TempDir dir;
  auto shell = std::make_shared<CShell>();
  shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
  InstallDocumentShell(shell);
  {
    auto fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    InstallFileSelector();
    UiHarness ui;
    CMainFrameBase frame;
    ASSERT_TRUE(frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\")));
    plat::WriteFileAtomic(dir.File("old.SMP"), "kept");
    SetImportFileTypes({{0, CStr(u"Text files (*.TXT)"), CStr(u"*.TXT")}, {1, CStr(u"All files (*.*)"), CStr(u"*.*")}});
    std::u16string name;    std::u16string title;
    std::vector<std::u16string> filters;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      title = d.GetWindowText();
      if (auto* fd = dynamic_cast<plat::FileDialog*>(&d))
        for (const auto& [name, pattern] : fd->GetFileTypes()) filters.push_back(pattern);
      if (plat::Window* w = d.GetDlgItem(plat::IDC_FD_NAME)) name = w->GetWindowText();
      EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("import-dialog.png")));
      d.EndDialog(plat::IDCANCEL);
    });
    EXPECT_EQ(frame.OnImport(nullptr), 1);
    EXPECT_EQ(CStr(title), CStr(1601u));
    // The import types are offered, the first naming the sources.
    EXPECT_EQ(filters, (std::vector<std::u16string>{u"*.TXT", u"*.*"}));
    EXPECT_EQ(name, u"*.TXT");
    std::vector<std::string> after;
    plat::ListDir(dir.Path(), after);
    for (const std::string& name : after)
      if (name.size() > 4 && name.substr(name.size() - 4) == ".SMP") { EXPECT_EQ(name, "old.SMP"); }
    std::string kept;
    plat::ReadFile(dir.File("old.SMP"), kept);
    EXPECT_EQ(kept, "kept");
    frame.DestroyWindow();
  }
  SetImportFileTypes({});
  InstallDocumentShell(nullptr);
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

// The kind of a source by its extension, letter case not counted.
TEST(MainFrameBatch, SourceKindsByExtension) {
  const std::pair<const char16_t*, uint16_t> cases[] = {
      {u"a.MWelkar", 907}, {u"b.mwelkar", 907}, {u"c.Zolt", 901}, {u"d.ZOLT", 901},
      {u"e.txt", 300},     {u"f.MGD", 300},     {u"SI001.DAT", 300}, {u"noext", 300}};
  for (const auto& [name, type] : cases) EXPECT_EQ(ImportTypeOfSource(CFileSpec(name)), type) << CStr(name).ToUtf8();
}

// Import, list files and the report run need a registered file type (the
// report run a type with command flags), the export a family's export
// function: without them the commands are greyed.
TEST(MainFrameBatch, CommandsAreGreyedUntilTheirRegistriesHoldSomething) {
  UiHarness ui;
  plat::EnsureGuiApplication();
  CMainFrameBase frame;
  CQdMenu menu;
  frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
  ASSERT_TRUE(menu.LoadMenu(128));
  menu.AttachToFrame(&frame, [] { return false; });
  frame.SetMenu(&menu);
  frame.UpdateCommandState();
  for (int id : {1011, 1016, 1017, 1018}) EXPECT_FALSE(menu.IsItemEnabled(id)) << id;
  frame.RegisterFileType(300, 300, CStr(u"*.SMP"), true, true);
  frame.UpdateCommandState();
  for (int id : {1011, 1017}) EXPECT_TRUE(menu.IsItemEnabled(id)) << id;
  for (int id : {1016, 1018}) EXPECT_FALSE(menu.IsItemEnabled(id)) << id;
  frame.SetFileTypeFlags(300, 1);
  frame.SetExportFunctions({{2, [](const std::vector<CFileSpec>&, CReportDest*, CExportOptions*) { return true; }}});
  frame.UpdateCommandState();
  for (int id : {1011, 1016, 1017, 1018}) EXPECT_TRUE(menu.IsItemEnabled(id)) << id;
  frame.SetMenu(nullptr);
}

}  // namespace

namespace {

// A sample whose own importer reads one data set with a note beside it, or
// fails with its reason.
class CNotingSample : public CPlainSample {
 public:
  CNotingSample(bool reads) : CPlainSample(CFileSpec(), HRX_NONE), reads_(reads) {}
  uint16_t ImportForeignFile(CStr& message, const CFileSpec&, int) override {
    message += CStr(reads_ ? u"two points were dropped" : u"not a data file");
    return reads_ ? 1 : 0;
  }

 private:
  bool reads_;
};

}  // namespace

// A family without a data-set importer: what it says beside a data set it
// read is a notice, which leaves the sample to be written; what it says of a
// failure is the detail.
TEST(MainFrameBatch, ANoteBesideAnImportedDataSetDoesNotMakeItAFailure) {
  const CFileSpec source(CStr(u"/nowhere/run.Zolt"));
  {
    CNotingSample sample(true);
    CStr detail, notice;
    EXPECT_EQ(ImportDataSet(901, sample, source, 0, detail, &notice), 1);
    EXPECT_TRUE(detail.IsEmpty()) << detail.ToUtf8();
    EXPECT_EQ(notice, CStr(u"two points were dropped"));
    // A second data set the family does not have.
    CStr more;
    EXPECT_EQ(ImportDataSet(901, sample, source, 1, more, &notice), 0);
  }
  {
    CNotingSample sample(false);
    CStr detail, notice;
    EXPECT_EQ(ImportDataSet(901, sample, source, 0, detail, &notice), 0);
    EXPECT_EQ(detail, CStr(u"not a data file"));
    EXPECT_TRUE(notice.IsEmpty());
  }
}
