#include "app/Defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "app/AppFlags.h"
#include "app/BaseApp.h"
#include "app/DesktopChoosers.h"
#include "app/DocumentsFile.h"
#include "app/KnownFolder.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniSettings.h"
#include "services/ProfileFile.h"
#include "services/RegistryFile.h"

namespace {

// Every folder the defaults look at lies in a temporary folder: the XDG
// configuration folders (and with them both registry files) and the user's
// known folders.
class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_PUBLICSHARE_DIR", "XDG_DOCUMENTS_DIR",
                          "XDG_DESKTOP_DIR"}) {
      const char* old = std::getenv(v);
      saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", Path("etc").c_str(), 1);
    setenv("XDG_PUBLICSHARE_DIR", Path("Public").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", Path("Documents").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", Path("Desktop").c_str(), 1);
    ResetLogFrontEndForTests();
    ResetDefaultsHooksForTests();
    SetDocumentsFilePicker(nullptr);
  }
  void TearDown() override {
    for (const auto& [v, old] : saved_) {
      if (old)
        setenv(v.c_str(), old->c_str(), 1);
      else
        unsetenv(v.c_str());
    }
    SetDocumentsFilePicker(nullptr);
    ResetDefaultsHooksForTests();
    ResetLogFrontEndForTests();
  }
  std::string Path(const std::string& rel) const { return dir_.File(rel); }
  CFileSpec Folder(const std::string& rel) const { return CFileSpec::FromNative(Path(rel) + "/"); }
  // A documents root with a settings file in it.
  CFileSpec MakeRoot(const std::string& rel, const std::string& content = "[private]\n") const {
    EXPECT_EQ(0, plat::MakeDirs(Path(rel)));
    EXPECT_EQ(0, plat::WriteFileAtomic(Path(rel) + "/zadoravo.ini", content));
    return CFileSpec::FromNative(Path(rel) + "/zadoravo.ini");
  }
  CRegistryFile System() const { return CRegistryFile(Path("etc") + "/zadoravo/registry.ini"); }
  CRegistryFile User() const { return CRegistryFile(Path("config") + "/zadoravo/registry.ini"); }

  plat::testing::TempDir dir_;
  plat::testing::UiHarness ui_;
  std::map<std::string, std::optional<std::string>> saved_;
  CFileSpec program_ = CFileSpec::FromNative(dir_.File("bin/zadoravo"));
  CStr key_ = DocumentsRegistryKey(program_);
};

TEST_F(DefaultsTest, KnownFoldersFromXdgVariablesUserDirsAndFallbacks) {
  EXPECT_EQ(Folder("Documents"), GetKnownFolderPath(EKnownFolder::kDocuments));
  EXPECT_EQ(Folder("Public"), GetKnownFolderPath(EKnownFolder::kPublicDocuments));
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_DESKTOP_DIR");
  ASSERT_EQ(0, plat::MakeDirs(Path("config")));
  const char* home = std::getenv("HOME");
  ASSERT_TRUE(home && *home == '/');
  ASSERT_EQ(0, plat::WriteFileAtomic(Path("config") + "/user-dirs.dirs",
                                     "# written by xdg-user-dirs-update\n"
                                     "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                     "XDG_DOCUMENTS_DIR=\"" + Path("Docs2") + "\"\n"));
  EXPECT_EQ(Folder("Docs2"), GetKnownFolderPath(EKnownFolder::kDocuments));
  EXPECT_EQ(CFileSpec::FromNative(std::string(home) + "/Schreibtisch/"), GetKnownFolderPath(EKnownFolder::kDesktop));
  ASSERT_EQ(0, plat::WriteFileAtomic(Path("config") + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=relative\n"));
  EXPECT_EQ(CFileSpec::FromNative(std::string(home) + "/Documents/"), GetKnownFolderPath(EKnownFolder::kDocuments));
}

TEST_F(DefaultsTest, FoundThroughTheUserRegistryFile) {
  CFileSpec ini = MakeRoot("lab/Quorvane", "[private]\nStartServiceMode=1\nLogDlgSizeError=1\n");
  ASSERT_TRUE(User().SetString(key_, program_.GetFolder(), ini.GetFolder()));
  CFileSpec logo, style;
  SetReportFileHooks([&](const CFileSpec& f) { logo = f; }, [&](const CFileSpec& f) { style = f; });

  CDefaults d(program_);
  ASSERT_TRUE(d.IsValid());
  EXPECT_EQ(ini, d.GetIniFile());
  EXPECT_EQ(Folder("lab/Quorvane"), d.GetDataDir());
  EXPECT_TRUE(d.GetDataDir().GetFileName().IsEmpty());
  EXPECT_EQ(CFileSpec::FromNative(Path("lab/Quorvane/zadoravo.SMP")), d.GetStartFile());
  EXPECT_EQ(program_, d.GetProgramDir());
  ASSERT_NE(nullptr, d.GetSettings());
  int v = 0;
  d.GetSettings()->ReadSectionInt(1, u"LogDlgSizeError", v, 0);
  EXPECT_EQ(1, v);
  EXPECT_TRUE(d.IsServiceMode());
  EXPECT_EQ(CFileSpec::FromNative(Path("bin/vqxlogo.emf")), logo);
  EXPECT_EQ(CFileSpec::FromNative(Path("lab/Quorvane/reportstyle.dta")), style);
  d.SaveUnitSelections();  // the unit choices go into the settings file
  EXPECT_FALSE(NProfile::GetKeyNames(ini, u"private").empty());
}

TEST_F(DefaultsTest, RegistryValuesAreMatchedByProgramFolderAndType) {
  CFileSpec a = MakeRoot("a"), b = MakeRoot("b");
  ASSERT_EQ(0, plat::MakeDirs(Path("empty")));
  CRegistryFile user = User();
  // Another installation's folder, a value of the wrong type, a folder without
  // the file: all passed over; of two matches the first that holds the file wins.
  ASSERT_TRUE(user.SetString(key_, Folder("other/bin").GetFolder(), a.GetFolder()));
  ASSERT_TRUE(user.SetDword(key_, u"Z:\\ignored\\", 1));
  ASSERT_TRUE(user.SetString(key_, Folder("bin").GetFolder() + u"x", a.GetFolder()));  // another name
  ASSERT_TRUE(user.SetString(u"SOFTWARE\\Quorvane\\zadoravo\\documents\\",
                             Folder("BIN").GetFolder(), Folder("empty").GetFolder()));
  EXPECT_TRUE(FindDocumentsFileInRegistry(ERegistryRoot::kCurrentUser, program_, u"zadoravo.ini").IsEmpty());
  ASSERT_TRUE(user.SetString(key_, CStr::FromUtf8(Path("bin")), b.GetFolder()));  // same folder, native spelling
  EXPECT_EQ(b, FindDocumentsFileInRegistry(ERegistryRoot::kCurrentUser, program_, u"zadoravo.ini"));

  // A value that names the program folder but is not a text is ignored.
  CRegistryFile sys = System();
  ASSERT_TRUE(sys.SetDword(key_, program_.GetFolder(), 7));
  EXPECT_TRUE(FindDocumentsFileInRegistry(ERegistryRoot::kLocalMachine, program_, u"zadoravo.ini").IsEmpty());
  EXPECT_EQ(b, LocateDocumentsFile(program_));
  // The system-wide file is asked first.
  ASSERT_TRUE(sys.SetString(key_, program_.GetFolder(), a.GetFolder()));
  EXPECT_EQ(a, LocateDocumentsFile(program_));
}

TEST_F(DefaultsTest, WithoutAFileTheUserIsAskedAndTheChoiceRemembered) {
  // Nothing known and no picker: the question is logged and the defaults stay invalid.
  CDefaults none(program_);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(nullptr, none.GetSettings());
  ASSERT_EQ(1u, LogStartupQueue().size());
  // Kept for the log, and shown before the dialog: no picker, still the box.
  EXPECT_EQ(0, LogStartupQueue()[0].kind);
  EXPECT_NE(std::string::npos, LogStartupQueue()[0].text.ToUtf8().find("zadoravo.ini"));
  ASSERT_EQ(1u, ui_.MessageBoxesShown().size());
  EXPECT_EQ(CStr(FormatFromStringId(3761) % std::wstring(L"zadoravo.ini")).Std(), ui_.MessageBoxesShown()[0].text);
  EXPECT_EQ(plat::MB_OK, ui_.MessageBoxesShown()[0].type);
  EXPECT_FALSE(ui_.MessageBoxesShown()[0].caption.empty());
  ui_.TakeMessageBoxTexts();

  // The folder offered: Documents/Quorvane, since Public/Quorvane does not exist.
  ASSERT_EQ(0, plat::MakeDirs(Path("Documents/Quorvane")));
  CFileSpec root = MakeRoot("picked");
  SDocumentsFileRequest asked;
  CFileSpec answer = CFileSpec::FromNative(Path("picked/other-name.ini"));
  SetDocumentsFilePicker([&](const SDocumentsFileRequest& r, CFileSpec& chosen) {
    asked = r;
    chosen = answer;
    return true;
  });
  EXPECT_EQ(root, LocateDocumentsFile(program_));  // its name is replaced by the settings file's
  EXPECT_EQ(CFileSpec::FromNative(Path("Documents/Quorvane/zadoravo.ini")), asked.initial);
  EXPECT_EQ("zadoravo.ini", asked.fileName.ToUtf8());
  EXPECT_EQ("ini", asked.defaultExtension.ToUtf8());
  EXPECT_NE(std::string::npos, asked.title.ToUtf8().find("zadoravo.ini"));
  // The dialog tells what the file is and what its folder becomes.
  EXPECT_NE(std::string::npos, asked.note.ToUtf8().find("zadoravo.ini"));
  EXPECT_NE(std::string::npos, asked.note.ToUtf8().find("documents folder"));

  // Remembered in the user's registry file: the next search needs no question.
  SetDocumentsFilePicker(nullptr);
  auto values = User().GetValues(key_);
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(program_.GetFolder().Std(), values[0].name.Std());
  EXPECT_EQ(root.GetFolder().Std(), values[0].text.Std());
  CDefaults found(program_);
  EXPECT_TRUE(found.IsValid());
  EXPECT_EQ(root, found.GetIniFile());
}

TEST_F(DefaultsTest, APickedFolderWithoutTheFileGivesNothing) {
  ASSERT_EQ(0, plat::MakeDirs(Path("Public/Quorvane")));
  ASSERT_EQ(0, plat::MakeDirs(Path("nofile")));
  SDocumentsFileRequest asked;
  SetDocumentsFilePicker([&](const SDocumentsFileRequest& r, CFileSpec& chosen) {
    asked = r;
    chosen = CFileSpec::FromNative(Path("nofile/zadoravo.ini"));
    return true;
  });
  EXPECT_TRUE(LocateDocumentsFile(program_).IsEmpty());
  EXPECT_EQ(CFileSpec::FromNative(Path("Public/Quorvane/zadoravo.ini")), asked.initial);
  EXPECT_TRUE(User().GetValues(key_).empty());  // nothing written

  // Cancelled: empty as well. With neither Quorvane folder the desktop is offered.
  ASSERT_EQ(0, plat::MakeDirs(Path("Desktop")));
  setenv("XDG_PUBLICSHARE_DIR", Path("nowhere").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", Path("nowhere").c_str(), 1);
  SetDocumentsFilePicker([&](const SDocumentsFileRequest& r, CFileSpec&) {
    asked = r;
    return false;
  });
  EXPECT_TRUE(LocateDocumentsFile(program_).IsEmpty());
  EXPECT_EQ(CFileSpec::FromNative(Path("Desktop/zadoravo.ini")), asked.initial);
}

// The desktop's own picker: an open dialog that lists only the settings
// file's name and takes only an existing file. A name typed that does not
// exist is refused by the dialog with its message, and nothing is made.
TEST_F(DefaultsTest, TheDesktopPickerTakesOnlyAnExistingSettingsFile) {
  InstallDesktopChoosers();
  ASSERT_EQ(0, plat::MakeDirs(Path("Documents/Quorvane")));
  ASSERT_EQ(0, plat::WriteFileAtomic(Path("Documents/Quorvane/other.ini"), "[private]\n"));
  std::vector<std::u16string> listed;
  bool openKind = false;
  for (int i = 0; i < 3; ++i) ui_.AnswerNextMessageBox(plat::IDOK);  // 3761, then the two refusals
  ui_.OnNextModal([&](plat::Dialog& d) {
    auto* fd = dynamic_cast<plat::FileDialog*>(&d);
    ASSERT_NE(nullptr, fd);
    openKind = fd->GetKind() == plat::FileDialog::Open;
    listed = fd->GetListedNames();
    // A new folder typed with the name: refused, not made.
    fd->GetDlgItem(plat::IDC_FD_NAME)->SetWindowText(CFileSpec::FromNative(Path("fresh/zadoravo.ini")).GetFullPath().Std());
    fd->Accept();
    ASSERT_FALSE(fd->IsEnded());
    // The offered file does not exist yet either.
    fd->GetDlgItem(plat::IDC_FD_NAME)->SetWindowText(u"zadoravo.ini");
    fd->Accept();
    ASSERT_FALSE(fd->IsEnded());
    fd->EndDialog(plat::IDCANCEL);
  });
  EXPECT_TRUE(LocateDocumentsFile(program_).IsEmpty());
  EXPECT_TRUE(openKind);
  EXPECT_TRUE(listed.empty());  // other.ini is not listed: only the settings file's name
  auto boxes = ui_.TakeMessageBoxTexts();
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ(CStr(FormatFromStringId(3761) % std::wstring(L"zadoravo.ini")).Std(), boxes[0]);
  for (size_t i = 1; i < 3; ++i) EXPECT_NE(std::u16string::npos, boxes[i].find(u"does not exist")) << i;
  for (const char* made : {"fresh", "Documents/Quorvane/zadoravo.ini"}) {
    plat::FileStat st;
    EXPECT_EQ(0, plat::Stat(Path(made), st));
    EXPECT_FALSE(st.exists) << made;
  }
  EXPECT_TRUE(User().GetValues(key_).empty());

  // The existing file, selected: taken and remembered.
  CFileSpec root = MakeRoot("Documents/Quorvane");
  ui_.AnswerNextMessageBox(plat::IDOK);
  ui_.AnswerNextFileDialog(root.GetFullPath().Std());
  EXPECT_EQ(root, LocateDocumentsFile(program_));
  auto values = User().GetValues(key_);
  ASSERT_EQ(1u, values.size());
  EXPECT_EQ(root.GetFolder().Std(), values[0].text.Std());
  EXPECT_TRUE(ui_.Unscripted().empty()) << CStr(ui_.Unscripted().empty() ? u"" : ui_.Unscripted()[0]).ToUtf8();
}

// A session without a desktop folder is offered its documents folder, and
// without that its home ($HOME), never the folder the program was started in.
TEST_F(DefaultsTest, WithoutADesktopFolderTheDocumentsFolderOrHomeIsOffered) {
  const char* oldHome = std::getenv("HOME");
  const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
  ASSERT_EQ(0, plat::MakeDirs(Path("home")));
  setenv("HOME", Path("home").c_str(), 1);
  setenv("XDG_PUBLICSHARE_DIR", Path("nowhere").c_str(), 1);
  ASSERT_EQ(0, plat::MakeDirs(Path("Documents")));
  SDocumentsFileRequest asked;
  SetDocumentsFilePicker([&](const SDocumentsFileRequest& r, CFileSpec&) {
    asked = r;
    return false;
  });
  EXPECT_TRUE(LocateDocumentsFile(program_).IsEmpty());
  EXPECT_EQ(CFileSpec::FromNative(Path("Documents/zadoravo.ini")), asked.initial);
  setenv("XDG_DOCUMENTS_DIR", Path("nowhere").c_str(), 1);
  EXPECT_TRUE(LocateDocumentsFile(program_).IsEmpty());
  EXPECT_EQ(CFileSpec::FromNative(Path("home/zadoravo.ini")), asked.initial);
  if (home) setenv("HOME", home->c_str(), 1);
  else unsetenv("HOME");
}

TEST_F(DefaultsTest, TypeExtensionsAndMenuHooks) {
  struct {
    uint16_t id;
    const char* pattern;
  } cases[] = {{252, "*.NBK"},  {300, "*.SMP"},        {1451, "*.SMP"}, {302, "*.ANC"}, {1454, "*.RPO"},
               {320, "*.ADP"},  {1420, "*.MTH"},       {1302, "*.MTP"}, {598, "*.SPC"}, {628, "*.PEN"},
               {652, "*.LIQ"},  {725, "*.DEG"},        {1021, "*.STB"}, {1050, "*.QXT"}, {1052, "*.QAC"},
               {1053, "*.QRO"}, {1419, "*.CUP"},       {1620, "*.QXT-Ixmolt"}, {1621, "*.QAC-Ixmolt"},
               {1622, "*.QRO-Ixmolt"}, {0, "*.$$$"},   {65535, "*.$$$"}, {301, "*.$$$"}};
  for (const auto& c : cases) EXPECT_EQ(c.pattern, CDefaults::GetTypeExtension(c.id).ToUtf8()) << c.id;

  MakeRoot("root");
  ASSERT_TRUE(User().SetString(key_, program_.GetFolder(), Folder("root").GetFolder()));
  CDefaults d(program_);
  ASSERT_TRUE(d.IsValid());
  EXPECT_FALSE(d.IsServiceMode());
  // The defaults' commands on the program's menu: 1031 runs the report-style
  // dialog and is handled; the menu's opening checks 1097 by the mode.
  int dialogs = 0;
  SetReportStyleDialog([&] { ++dialogs; });
  CQdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  d.SetupMenuProcessing(menu);
  EXPECT_EQ(1, d.OnReportStyleCommand(1032));
  EXPECT_EQ(0, dialogs);
  menu.FireCommand(nullptr, 1031);
  EXPECT_EQ(1, dialogs);
  menu.CheckItem(1097, true);
  menu.FireMenuInit(nullptr, 0, 0, nullptr);
  EXPECT_FALSE(menu.IsItemChecked(1097));
}

TEST_F(DefaultsTest, ServiceModeFollowsTheSettingAndTheMenu) {
  MakeRoot("root", "[private]\nStartServiceMode=1\n");
  ASSERT_TRUE(User().SetString(key_, program_.GetFolder(), Folder("root").GetFolder()));
  ResetAppFlagsForTests();
  int64_t now = 1000;
  bool asked = false;
  CServiceMode::Hooks hooks;
  hooks.now = [&] { return now; };
  hooks.askAccessCode = [&] { return asked = true; };
  hooks.startTimer = [] { return CServiceMode::kTimerId; };
  SetServiceModeHooks(hooks);
  CDefaults d(program_);
  ASSERT_TRUE(d.IsValid());
  EXPECT_TRUE(d.IsServiceMode());
  EXPECT_FALSE(GetAppFlag(kAppFlagServiceMode));  // the flag follows the menu switch only
  CQdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  d.SetupMenuProcessing(menu);
  menu.FireMenuInit(nullptr, 0, 0, nullptr);
  EXPECT_TRUE(menu.IsItemChecked(1097));
  menu.FireCommand(nullptr, 1097);                  // off, through the menu
  EXPECT_FALSE(d.IsServiceMode());
  menu.FireMenuInit(nullptr, 6, 0, nullptr);
  EXPECT_FALSE(menu.IsItemChecked(1097));
  EXPECT_EQ(1, d.OnServiceModeCommand());           // on again: the setting grants it
  EXPECT_FALSE(asked);
  EXPECT_TRUE(d.IsServiceMode());
  EXPECT_TRUE(GetAppFlag(kAppFlagServiceMode));
  now += CServiceMode::kDurationSeconds;
  d.OnServiceModeTimer();
  EXPECT_FALSE(d.IsServiceMode());
  EXPECT_FALSE(GetAppFlag(kAppFlagServiceMode));

  CDefaults invalid(CFileSpec::FromNative(Path("elsewhere/zadoravo")));
  EXPECT_FALSE(invalid.IsServiceMode());
  EXPECT_EQ(nullptr, invalid.GetServiceMode());
  EXPECT_EQ(1, invalid.OnServiceModeCommand());
}

}  // namespace
