#include "reports/framework/ui/ReportDestDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "documents/DocumentShell.h"
#include "forms/QdSpinButtonField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "services/IniSettings.h"

using plat::testing::UiHarness;

namespace {

// The program's settings file: the shell reads and writes the profile there.
class CFileShell : public CDocumentShell {
 public:
  explicit CFileShell(const CFileSpec& file) : ini(file) {}
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    CStr out;
    ini.ReadString(section, key, out, 256, def);
    return out;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    ini.WriteString(section, key, value);
  }
  CIniSettings ini;
};

class ReportDestDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = CFileSpec::FromNative(dir.File("zadoravo.ini"));
    shell = std::make_shared<CFileShell>(settings);
    InstallDocumentShell(shell);
    SetPdfLibraryCheck([this] { return pdf; });
    dest.kind = CReportDest::kFile;
    dest.SetFileSpec(CStr(plat::StoredPath(dir.File("*.PDF")).c_str()));
  }
  void TearDown() override {
    SetPdfLibraryCheck(nullptr);
    InstallDocumentShell(nullptr);
  }
  CStr Setting(const char16_t* key) {
    CIniSettings ini(settings);
    CStr out;
    ini.ReadString(CStr(u"private"), CStr(key), out, 64, CStr(u"<none>"));
    return out;
  }
  // Lets the copies timer run out: events are handled until the condition
  // holds (a minute at most, so a loaded machine only takes longer).
  bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      ui.Process();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  std::vector<std::u16string> ComboTexts(plat::Dialog& d, int id) {
    std::vector<std::u16string> out;
    auto* combo = dynamic_cast<plat::ComboBox*>(d.GetDlgItem(id));
    if (!combo) return out;
    for (int i = 0; i < combo->GetCount(); ++i) out.push_back(combo->GetLBText(i));
    return out;
  }
  plat::testing::TempDir dir;
  CFileSpec settings;
  std::shared_ptr<CFileShell> shell;
  UiHarness ui;
  CReportDest dest;
  bool pdf = true;
};

}  // namespace

TEST_F(ReportDestDlgTest, NameCopiesAndSettingsOnAccept) {
  CReportDestDlg dlg(nullptr, dest, false, false);
  ui.OnNextModal([&](plat::Dialog& d) {
    // The stem "*" shows an empty name.
    EXPECT_EQ(u"", ui.Text(d, CReportDestSubEditor::IDC_FILE_NAME));
    EXPECT_TRUE(ui.IsEnabled(d, 1443));
    EXPECT_FALSE(ui.IsEnabled(d, 2154));
    ui.Type(d, CReportDestSubEditor::IDC_FILE_NAME, u"name.PDF");
    ui.Tab();
    EXPECT_EQ(CStr(u"name"), dest.GetFileSpec().GetStem());
    EXPECT_EQ(CStr(u".PDF"), dest.GetFileSpec().GetExtension());
    EXPECT_EQ(u"name", ui.Text(d, CReportDestSubEditor::IDC_FILE_NAME));
    // Another extension is part of the name.
    ui.ClearText(d, CReportDestSubEditor::IDC_FILE_NAME);
    ui.Type(d, CReportDestSubEditor::IDC_FILE_NAME, u"Result.TXT");
    ui.Tab();
    EXPECT_EQ(CStr(u"Result.TXT"), dest.GetFileSpec().GetStem());
    ui.ClearText(d, CReportDestSubEditor::IDC_FILE_NAME);
    ui.Type(d, CReportDestSubEditor::IDC_FILE_NAME, u"name.PDF");
    ui.Tab();
    // The printer: copies typed as 12 store 10 once the timer has run.
    ui.Click(d, 1361);
    EXPECT_TRUE(ui.IsEnabled(d, 2154));
    EXPECT_FALSE(ui.IsEnabled(d, 1443));
    ui.ClearText(d, 2154);
    ui.Type(d, 2154, u"12");
    EXPECT_EQ(1, dest.copies);
    EXPECT_TRUE(WaitUntil([&] { return dest.copies == 10 && ui.Text(d, 2154) == u"10"; }))
        << dest.copies << " " << CStr(ui.Text(d, 2154));
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-destination.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(CReportDest::kPrinter, dest.kind);
  EXPECT_EQ(CStr(u"name"), dest.GetFileSpec().GetStem());
  EXPECT_EQ(CStr(u"1"), Setting(CReportDest::kKeyDestination));
  EXPECT_EQ(CStr(u"3"), Setting(CReportDest::kKeyFileType));

  // Accepted again unchanged: the settings are not written.
  std::string before;
  plat::ReadFile(settings.NativePath(), before);
  plat::WriteFileAtomic(settings.NativePath(), before + "\n");
  CReportDestDlg again(nullptr, dest, false, false);
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDOK); });
  EXPECT_TRUE(again.RunModal());
  std::string after;
  plat::ReadFile(settings.NativePath(), after);
  EXPECT_EQ(before + "\n", after);
}

TEST_F(ReportDestDlgTest, CancelRestoresTheDestination) {
  const CReportDest original(dest);
  CReportDestDlg dlg(nullptr, dest, false, false);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Type(d, CReportDestSubEditor::IDC_FILE_NAME, u"other");
    ui.Tab();
    ui.Click(d, 1361);
    ui.ClearText(d, 2154);
    ui.Type(d, 2154, u"4");
    EXPECT_TRUE(WaitUntil([&] { return dest.copies == 4; })) << dest.copies;
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_TRUE(dest == original);
  EXPECT_EQ(CStr(u"<none>"), Setting(CReportDest::kKeyDestination));
}

TEST_F(ReportDestDlgTest, PdfOnlyWithItsLibrary) {
  for (bool present : {false, true}) {
    pdf = present;
    CReportDestDlg dlg(nullptr, dest, false, false);
    std::vector<std::u16string> types;
    ui.OnNextModal([&](plat::Dialog& d) {
      types = ComboTexts(d, 1446);
      ui.Click(d, plat::IDCANCEL);
    });
    dlg.RunModal();
    std::vector<std::u16string> want;
    if (present) want.push_back(CStr(1808u).Std());
    for (unsigned id : {1806u, 3336u, 1807u}) want.push_back(CStr(id).Std());
    EXPECT_EQ(want, types) << present;
  }
}

TEST_F(ReportDestDlgTest, TypeChangeMovesTheExtension) {
  dest.SetFileSpec(CStr(plat::StoredPath(dir.File("A.PDF")).c_str()));
  CReportDestDlg dlg(nullptr, dest, false, false);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(u"A", ui.Text(d, CReportDestSubEditor::IDC_FILE_NAME));
    plat::SimulateComboSelect(*dynamic_cast<plat::ComboBox*>(d.GetDlgItem(1446)), 3);  // text
    EXPECT_EQ(CReportDest::kText, dest.exportType);
    EXPECT_EQ(CStr(u"A.TXT"), dest.GetFileSpec().GetFileName());
    // A folder that does not exist marks the name.
    ui.ClearText(d, 1443);
    ui.Type(d, 1443, plat::StoredPath(dir.File("missing")));
    ui.Tab();
    EXPECT_EQ(4, dlg.GetSubEditor()->GetFileNameField()->GetErrorCode());
    ui.Click(d, plat::IDOK);  // refused
    EXPECT_TRUE(d.Exists());
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(CStr(u"A.PDF"), dest.GetFileSpec().GetFileName());
}

// A name field emptied by the user is in error until a name is typed: OK
// would otherwise write the report under the old name the field no longer
// shows.
TEST_F(ReportDestDlgTest, AnEmptiedNameIsRefusedUntilANameIsTyped) {
  dest.SetFileSpec(CStr(plat::StoredPath(dir.File("A.PDF")).c_str()));
  CReportDestDlg dlg(nullptr, dest, false, false);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(u"A", ui.Text(d, CReportDestSubEditor::IDC_FILE_NAME));
    ui.ClearText(d, CReportDestSubEditor::IDC_FILE_NAME);
    ui.Tab();
    EXPECT_EQ(4, dlg.GetSubEditor()->GetFileNameField()->GetErrorCode());
    ui.Click(d, plat::IDOK);  // refused
    ASSERT_TRUE(d.Exists());
    ui.Type(d, CReportDestSubEditor::IDC_FILE_NAME, u"B");
    ui.Tab();
    EXPECT_EQ(0, dlg.GetSubEditor()->GetFileNameField()->GetErrorCode());
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(CStr(u"B.PDF"), dest.GetFileSpec().GetFileName());
}

// The screen or the printer writes no file: a name emptied before they were
// chosen does not refuse OK, though the field is disabled and its error
// unseen. Back on the file the empty name is refused again.
TEST_F(ReportDestDlgTest, AnEmptiedNameDoesNotHoldTheScreenOrPrinter) {
  dest.SetFileSpec(CStr(plat::StoredPath(dir.File("A.PDF")).c_str()));
  for (const int other : {1360, 1361}) {
    CReportDestDlg dlg(nullptr, dest, false, false);
    CQdTextEditField* name = dlg.GetSubEditor()->GetFileNameField();
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.ClearText(d, CReportDestSubEditor::IDC_FILE_NAME);
      ui.Tab();
      EXPECT_EQ(4, name->GetErrorCode());
      ui.Click(d, other);
      EXPECT_FALSE(ui.IsEnabled(d, CReportDestSubEditor::IDC_FILE_NAME));
      EXPECT_FALSE(name->HasError());
      ui.Click(d, 1362);
      EXPECT_EQ(4, name->GetErrorCode());
      ui.Click(d, plat::IDOK);  // refused: the file has no name
      ASSERT_TRUE(d.Exists());
      ui.Click(d, other);
      ui.Click(d, plat::IDOK);
    });
    EXPECT_TRUE(dlg.RunModal()) << other;
    EXPECT_EQ(other == 1360 ? CReportDest::kScreen : CReportDest::kPrinter, dest.kind);
    // The destination keeps its file for the next time a file is chosen.
    EXPECT_EQ(CStr(u"A.PDF"), dest.GetFileSpec().GetFileName());
    dest.kind = CReportDest::kFile;
  }
}

// With the export check off no file is written either.
TEST_F(ReportDestDlgTest, AnEmptiedNameDoesNotHoldAnExportSwitchedOff) {
  dest.SetFileSpec(CStr(plat::StoredPath(dir.File("A.PDF")).c_str()));
  dest.exportFlag = 1;
  CExportDestDlg dlg(nullptr, dest, false);
  CQdTextEditField* name = dlg.GetSubEditor()->GetFileNameField();
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, CReportDestSubEditor::IDC_FILE_NAME);
    ui.Tab();
    EXPECT_EQ(4, name->GetErrorCode());
    ui.Click(d, 1461);  // export off
    EXPECT_EQ(0, dest.exportFlag);
    EXPECT_FALSE(name->HasError());
    ui.Click(d, 1461);
    EXPECT_EQ(4, name->GetErrorCode());
    ui.Click(d, plat::IDOK);
    ASSERT_TRUE(d.Exists());
    ui.Click(d, 1461);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(0, dest.exportFlag);
}

TEST_F(ReportDestDlgTest, OutputCheckSwitchesTheFields) {
  dest.outputFlag = 0;
  CReportDestDlg dlg(nullptr, dest, true, false);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, 1360));
    EXPECT_FALSE(ui.IsEnabled(d, 1443));
    ui.Click(d, 1460);
    EXPECT_EQ(1, dest.outputFlag);
    EXPECT_TRUE(ui.IsEnabled(d, 1360));
    EXPECT_TRUE(ui.IsEnabled(d, 1443));  // file chosen
    EXPECT_FALSE(ui.IsEnabled(d, 2154));
    ui.Click(d, 1361);
    EXPECT_TRUE(ui.IsEnabled(d, 2154));
    EXPECT_FALSE(ui.IsEnabled(d, 1446));
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-destination-check.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(CReportDest::kPrinter, dest.kind);
}

TEST_F(ReportDestDlgTest, ExportDestinationWritesNoSettings) {
  const CReportDest original(dest);
  {
    CExportDestDlg dlg(nullptr, dest, true);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_FALSE(ui.IsEnabled(d, CReportDestSubEditor::IDC_FILE_NAME));  // fixed name
      ui.Click(d, 1461);
      ui.Click(d, 1470);
      EXPECT_EQ(1, dest.exportFlag);
      EXPECT_EQ(CReportDest::kScreen, dest.kind);
      EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("export-destination.png")));
      ui.Click(d, plat::IDCANCEL);
    });
    EXPECT_FALSE(dlg.RunModal());
    EXPECT_TRUE(dest == original);
  }
  CExportDestDlg dlg(nullptr, dest, true);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, 1461);
    ui.Click(d, 1471);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(CReportDest::kPrinter, dest.kind);
  EXPECT_EQ(CStr(u"<none>"), Setting(CReportDest::kKeyDestination));
}

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"

TEST_F(ReportDestDlgTest, FileListOfTheDestinationFolder) {
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  for (const char* name : {"a.smp", "b.smp"}) {
    doctest::CTestRecord sample(CFileSpec::FromNative(dir.File(name)), HRX_EDIT);
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  {
    CReportDestDlg dlg(nullptr, dest, false, false);
    CReportDestSubEditor* sub = dlg.GetSubEditor();
    ASSERT_NE(nullptr, sub->AddFileListCombo(CStr(plat::StoredPath(dir.File("")).c_str()),
                                             {SFileKind(FATTR_APP_NAME, CStr(u"Zadoravo"))}));
    sub->FillFileList(true, CStr(u"B.SMP"));
    std::vector<CStr> files = sub->GetListFiles();
    std::sort(files.begin(), files.end(), [](const CStr& x, const CStr& y) { return x.Std() < y.Std(); });
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(CStr(u"a.smp"), files[0]);
    EXPECT_EQ(0, sub->GetSelectedListFile().CollateNoCase(CStr(u"b.smp")));
    sub->FillFileList(true, CStr());
    EXPECT_EQ(sub->GetListFiles()[0], sub->GetSelectedListFile());
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
}

// A file list opened again is listed afresh when a file in its folder was
// written since the first opening, though the folder's own time did not
// move (a sample saved in place).
TEST_F(ReportDestDlgTest, AFileWrittenSinceTheFirstOpeningListsTheFolderAgain) {
  namespace fs = std::filesystem;
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* name : {"a.smp", "b.smp"}) {
    doctest::CTestRecord sample(CFileSpec::FromNative(dir.File(name)), HRX_EDIT);
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  for (const char* name : {"a.smp", "b.smp", "zadoravo.ini"})
    if (fs::exists(dir.File(name))) fs::last_write_time(dir.File(name), past);
  fs::last_write_time(dir.Path(), past);
  {
    CReportDestDlg dlg(nullptr, dest, false, false);
    CReportDestSubEditor* sub = dlg.GetSubEditor();
    ASSERT_NE(nullptr, sub->AddFileListCombo(CStr(plat::StoredPath(dir.File("")).c_str()),
                                             {SFileKind(FATTR_APP_NAME, CStr(u"Zadoravo"))}));
    sub->FillFileList(true, CStr());
    ASSERT_EQ(2u, sub->GetListFiles().size());
    sub->OnFileListClicked();  // the first opening: the mark
    {
      doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("c.smp")), HRX_EDIT);
      ASSERT_TRUE(sample.SaveAs(CFileSpec()));
    }
    // Later than anything written so far, the folder's attribute cache included.
    fs::last_write_time(dir.File("c.smp"), fs::file_time_type::clock::now() + std::chrono::hours(1));
    fs::last_write_time(dir.Path(), past);
    sub->OnFileListClicked();
    EXPECT_EQ(3u, sub->GetListFiles().size());
  }
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
}
