#include "platform/Text.h"
#include "documents/SampleTypeRegistry.h"
// The start-up of the product's application object in this process, its
// registrations, the frame's document-type choice and "menu.txt", on Qt's
// offscreen platform with every folder in a temporary one.
#include <gtest/gtest.h>

#include "app/testing/AppSandbox.h"
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "app/AboutDlg.h"
#include "app/ApplicationTypeChoice.h"
#include "app/AppFlags.h"
#include "services/AccountInfo.h"
#include "services/AccountMessage.h"
#include "services/LogOnMode.h"
#include "services/LogUI.h"
#include "services/PlatformAccounts.h"
#include "app/MainFrameBase.h"
#include "app/RecordOverviewPage.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "documents/ui/FileSelectCombo.h"
#include "app/Defaults.h"
#include "app/DocumentsFile.h"
#include "app/FamilyServices.h"
#include "app/FileTypeTables.h"
#include "app/RizadevoApp.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "degas/ui/DraveltUnitsMenu.h"
#include "adsorptive/NISTRefProp.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/HrxHub.h"
#include "forms/QdMenu.h"
#include "reports/output/ReportStyleDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DesktopOpen.h"
#include "forms/EventServer.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/RegistryFile.h"
#include "services/ui/TestPasswordDlg.h"

using plat::testing::TempDir;
using plat::testing::UiHarness;

namespace {

using CSandbox = apptest::CAppSandbox;

TEST(StartUp, RunsItsStepsRegistersTheEditionAndShutsDownInOrder) {
  CSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  ASSERT_NE(g_pDefaults, nullptr);
  ASSERT_NE(g_pFileSubsystem, nullptr);
  CMainFrameBase* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(app.HoldsSingleInstance());
  // The title comes from the version data: product name and version.
  EXPECT_EQ(app.GetAppName(), CStr(u"zadoravo ") + CStr::FromUtf8(ZAD_TEST_VERSION).Std());

  // A second holder of the instance name is refused while this one runs.
  {
    CRizadevoApp second;
    EXPECT_EQ(second.InitInstance(), 0);
    EXPECT_EQ(box.boxes.back(), CStr(IDS_ALREADY_RUNNING).ToUtf8());
    EXPECT_TRUE(app.HoldsSingleInstance());
  }

  // The default folders and the general default sample lie below the documents root.
  const std::string docs = box.dir.File("docs");
  for (const char* d : {"data", "param", "service/template", "spc", "data/notebooks"}) {
    plat::FileStat st;
    EXPECT_TRUE(plat::Stat(docs + "/" + d, st) == 0 && st.isDir) << d;
  }
  EXPECT_TRUE(app.GetStartFile().FileExists());
  EXPECT_TRUE(CFileManager::Get()->IsDefaultSampleFile(app.GetStartFile()));

  // The reference property library is looked for in the data folder: not
  // there, then there once its file and fluid folder are.
  EXPECT_FALSE(IsRefPropInstalled());
  const std::string data = g_pDefaults->GetDataDir().NativePath();
  plat::MakeDirs(plat::JoinPath(data, "fluids"));
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(data, "refprop.dll"), "not a library"), 0);
  EXPECT_TRUE(IsRefPropInstalled());
  EXPECT_TRUE(FamilyServices().isRefPropInstalled && FamilyServices().isRefPropInstalled());
  plat::RemoveFile(plat::JoinPath(data, "refprop.dll"));

  // The file types, families and flags of the edition.
  const auto& types = frame->GetFileTypes();
  ASSERT_TRUE(types.count(300));
  EXPECT_EQ(types.at(300).wildcard, CStr(u"*.SMP"));
  EXPECT_EQ(types.at(300).sampleType, 1);
  EXPECT_EQ(types.at(336).sampleType, 0);
  EXPECT_FALSE(frame->GetFamilies().count(0));  // 336 and 337 join no family
  EXPECT_EQ(frame->GetFileTypeFlags(625), 774u);
  EXPECT_EQ(frame->GetFileTypeFlags(650), 0u);
  EXPECT_EQ(frame->combinedCommandFlags, 7u | 774u);
  EXPECT_TRUE(GetAppFlag(kAppFlagSpc));
  EXPECT_EQ(CFileManager::Get()->GetAppName(901), CStr(u"Zadoravo Dynamic Chemi"));
  EXPECT_EQ(g_pFileSubsystem->GetKindCategory(u"Ziri"), 7);
  // The import's file types, the file-type command labels and the export
  // functions of the common options.
  // The import offers the kinds it reads, the flow-chemisorption files first.
  ASSERT_EQ(GetImportFileTypes().size(), ProductImportFileTypes().size());
  EXPECT_EQ(GetImportFileTypes().front().pattern, CStr(u"*.MWelkar"));
  EXPECT_EQ(GetImportFileTypes().back().pattern, CStr(u"*.*"));
  EXPECT_EQ(GetStatusText(512), CStr(1513u));
  for (int code : {1, 2, 4}) EXPECT_TRUE(frame->GetExportFunctions().count(code)) << code;

  // The menu from resource 128 on the frame; its commands reach the frame.
  CQdMenu* menu = app.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->HasItem(ID_FILE_OPEN));
  EXPECT_TRUE(menu->HasItem(ID_APP_ABOUT));
  EXPECT_TRUE(menu->HasItem(1100));  // the unit selection
  // The file types' registration made the degas units and the
  // detector-calibration menu, the latter for the product the version data names.
  EXPECT_NE(GetDegasUnits(), nullptr);
  ASSERT_NE(app.GetCalibrationMenu(), nullptr);
  const CNexilCalibrationDirectory* massSpec = CTCDCalDirMgr::FindDirectory(CStr(u"MASS"));
  ASSERT_NE(massSpec, nullptr);
  EXPECT_EQ(massSpec->GetModel(), CStr(u"zadoravo"));
  ASSERT_TRUE(CTCDCalDirMgr::GetModelRegistry().count(0));
  EXPECT_EQ(CTCDCalDirMgr::GetModelRegistry().at(0).model, CStr(u"zadoravo"));
  EXPECT_TRUE(menu->HasItem(CTCDCalDirMgr::ID_CAL_NEW));
  menu->AnnounceOpening(0);
  EXPECT_FALSE(menu->IsItemEnabled(ID_FILE_SAVE));  // no document open
  EXPECT_FALSE(menu->IsItemEnabled(ID_FILE_CLOSE_ALL));

  // A record file opened: its window lists what the file says of itself.
  const std::string shown = docs + "/data/shown.SMP";
  std::string bytes;
  plat::ReadFile(app.GetStartFile().NativePath(), bytes);
  ASSERT_EQ(plat::WriteFileAtomic(shown, bytes), 0);
  frame->OpenFiles({CFileSpec::FromNative(shown)});
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  EXPECT_EQ(frame->GetActiveContainer(300, false), frame->GetContainers()[0]);
  frame->OpenFiles({CFileSpec::FromNative(shown)});  // already open: activated only
  EXPECT_EQ(frame->GetContainers().size(), 1u);
  menu->AnnounceOpening(0);
  EXPECT_TRUE(menu->IsItemEnabled(ID_FILE_SAVE_AS));

  // The document's container shows the record's overview.
  auto* shownIn = dynamic_cast<CDocumentContainer*>(frame->GetContainers()[0]);
  ASSERT_NE(shownIn, nullptr);
  ASSERT_NE(shownIn->GetActivePage(), nullptr);
  // The page shows the path as the user knows it.
  EXPECT_EQ(ui.Text(*shownIn->GetActivePage(), CRecordOverviewPage::IDC_FILE), CStr::FromUtf8(shown).Std());
  EXPECT_EQ(ui.Text(*shownIn->GetActivePage(), CRecordOverviewPage::IDC_TYPE), u"300");
  // Beside the overview, the sample is edited on its information page, whose
  // method choice is the program's method combo.
  ASSERT_EQ(shownIn->GetPages().size(), 2u);
  auto* infoPage = dynamic_cast<SmpInfoEditorBase*>(shownIn->GetPages()[1]);
  ASSERT_NE(infoPage, nullptr);
  EXPECT_NE(dynamic_cast<CMethodCombo*>(infoPage->GetMethodCombo()), nullptr);
  shownIn->ShowPage(1);
  ui.Process();
  EXPECT_EQ(ui.Text(*infoPage, SmpInfoEditorBase::IDC_LABEL1), CStr(1678u).Std());
  EXPECT_TRUE(ui.Grab(*shownIn, UiHarness::OutputPath("program-sample-information.png")));
  shownIn->ShowPage(0);

  // A default sample written to its file saves itself once more (its naming
  // refreshed), and that save does not come back; other samples once.
  {
    struct SWrites : CBaseEvtNotify<CSampleBase> {
      std::vector<CStr> paths;
      void OnNotify(const CFileSpec& p) override { paths.push_back(p.GetFullPath()); }
    } writes;
    CSampleBase* def = g_pFileSubsystem->GetDefaultSample(300);
    ASSERT_NE(def, nullptr);
    ASSERT_TRUE(def->SaveAs(CFileSpec()));
    EXPECT_EQ(writes.paths, (std::vector<CStr>(2, def->GetFileSpec().GetFullPath())));
    writes.paths.clear();
    ASSERT_TRUE(shownIn->GetRecord()->SaveAs(CFileSpec()));
    EXPECT_EQ(writes.paths.size(), 1u);
  }

  // Pictures for a person's eye (kept in the build folder).
  ui.Show(*frame);
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("startup-main-window.png")));
  std::u16string aboutTitle, aboutVersion;
  ui.OnNextModal([&](plat::Dialog& d) {
    aboutTitle = d.GetWindowText();
    aboutVersion = ui.Text(d, CAboutDlg::IDC_VERSION);
    ui.Grab(d, UiHarness::OutputPath("startup-about.png"));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(menu->Choose(ID_APP_ABOUT));
  EXPECT_EQ(aboutTitle, u"About zadoravo");
  EXPECT_EQ(aboutVersion.rfind(CStr::FromUtf8(ZAD_TEST_VERSION).Std(), 0), 0u);

  // The close sequence: the log's closing entry, the closing flag, the loop ends.
  frame->SendClose();
  EXPECT_FALSE(frame->Exists());
  EXPECT_TRUE(CMainFrameBase::IsProgramClosing());
  EXPECT_FALSE(IsLogUIReady());
  app.ExitInstance();
  // The close ended the log front end and raised the closing flag for good;
  // later tests in this process start afresh.
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
  EXPECT_EQ(g_pDefaults, nullptr);
  EXPECT_EQ(g_pFileSubsystem, nullptr);
  EXPECT_FALSE(app.HoldsSingleInstance());
  EXPECT_TRUE(ui.Unscripted().empty());
}

// An application of the base that uses log-on mode (this one does not).
class CLogOnModeApp : public CRizadevoApp {
 public:
  bool UsesLogOnMode() override { return true; }
  int FailedStep() const { return lastFailedStep_; }
};

void ClearAccountVariables() {
  for (int i = 0; i < 7; ++i) ::unsetenv(NLogOn::GetAccountVariableName(i).ToUtf8().c_str());
}

// In log-on mode a start by a person ends at the log-on, before the event
// log opens: it starts the program again under the application account or
// ends. The instance started under that account runs, and the person's role
// (administrator or analyst) becomes the user type.
TEST(StartUp, LogOnModeEndsAPersonsStartAndGivesTheStartedInstanceThePersonsRole) {
  std::vector<std::string> account;
  SetAccountMessageBoxHandler([&](const CStr& text, int) {
    account.push_back(text.ToUtf8());
    return 1;
  });
  ClearAccountVariables();
  {
    // A person's start with no credential file: the application account
    // cannot log on, the person declines to type its password, and the
    // program ends with exit code 1 before its event log or defaults exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    plat::testing::ChildTempFolder childTemp;  // what the child leaves goes with it
    EXPECT_EXIT(
        {
          SetAccountMessageBoxHandler([](const CStr& text, int type) {
            std::cerr << "box " << type << " log " << IsLogUIReady() << " defaults " << (g_pDefaults != nullptr)
                      << ": " << text.ToUtf8() << std::endl;
            return kIdNo;
          });
          CSandbox box;
          UiHarness ui;
          CLogOnModeApp app;
          app.InitInstance();
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "box 36 log 0 defaults 0: The application account could not log on .error 1326");
  }
  struct SRole {
    const char* name;
    const char* group;  // the person's
    int userType;
  };
  for (const SRole& role : {SRole{"analyst", "lab-analysts", 0}, SRole{"administrator", "lab-developers", 1}}) {
    SCOPED_TRACE(role.name);
    account.clear();
    CSandbox box;
    UiHarness ui;
    CAccountInfo::Environment accounts;
    const std::string group = role.group;
    accounts.isGroupMember = [group](const CStr& who, const CStr& g) { return who == u"ann" && g.ToUtf8() == group; };
    accounts.isSuperUser = [](const CStr&) { return false; };
    CAccountInfo::Instance().SetEnvironment(accounts);
    const std::pair<int, std::string> vars[] = {{0, "ann"},
                                                {1, NAccounts::ComputerName().ToUtf8()},
                                                {2, NAccounts::EffectiveUserName().ToUtf8()},
                                                {4, "lab-analysts"},
                                                {5, "lab-developers"}};
    for (const auto& [i, v] : vars) ::setenv(NLogOn::GetAccountVariableName(i).ToUtf8().c_str(), v.c_str(), 1);
    CLogOnModeApp app;
    ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
    EXPECT_TRUE(account.empty()) << account.front();
    ASSERT_NE(g_pFileSubsystem, nullptr);
    EXPECT_EQ(g_pFileSubsystem->GetUserType(), role.userType);
    EXPECT_TRUE(CAccountInfo::Instance().IsRenewalPending());
    CMainFrameBase* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);

    // Save As and Save by role: an analyst saves nothing under a new name,
    // and in place only a gas-adsorption sample (type 300); an
    // administrator both. Without a document Save stays greyed for both.
    CQdMenu* menu = app.GetMenu();
    ui.Show(*frame);
    menu->AnnounceOpening(0);
    EXPECT_FALSE(menu->IsItemEnabled(ID_FILE_SAVE));
    // An adsorptive file (type 320) of the documents' parameter folder.
    const CFileSpec gas = CFileSpec::FromNative(box.dir.File("docs/param/N2.ADP"));
    ASSERT_TRUE(gas.FileExists());
    std::string bytes;
    plat::ReadFile(app.GetStartFile().NativePath(), bytes);
    const CFileSpec sample = CFileSpec::FromNative(box.dir.File("docs/data/a.SMP"));
    ASSERT_EQ(plat::WriteFileAtomic(sample.NativePath(), bytes), 0);
    const bool admin = role.userType == 1;
    struct SDoc {
      CFileSpec file;
      bool savable;  // in place, by this role
    };
    for (const SDoc& d : {SDoc{sample, true}, SDoc{gas, admin}}) {
      SCOPED_TRACE(d.file.GetFileName().ToUtf8());
      frame->OpenFiles({d.file});
      ui.Process();
      CContainer* active = frame->GetActiveContainer(0, false);
      ASSERT_NE(active, nullptr);
      ASSERT_EQ(active->GetDocument()->GetFileSpec(), d.file);
      if (d.file == sample) EXPECT_EQ(active->GetDocument()->GetTypeId(), 300);
      else EXPECT_NE(active->GetDocument()->GetTypeId(), 300);
      menu->AnnounceOpening(0);
      EXPECT_EQ(menu->IsItemEnabled(ID_FILE_SAVE_AS), admin);
      EXPECT_EQ(menu->IsItemEnabled(ID_FILE_SAVE), d.savable);
    }
    frame->SendClose();
    app.ExitInstance();
    ResetLogFrontEndForTests();
    CMainFrameBase::ResetProgramClosingForTests();
    ClearAccountVariables();
    CAccountInfo::Instance().SetEnvironment({});
    CAccountInfo::Instance().Reset();
  }
  // The started instance whose event log cannot be opened (its database
  // path is a folder): the log-on gets the log front end's state, which is
  // not ready, and the start-up ends at the log-on without a main window.
  {
    account.clear();
    CSandbox box;
    UiHarness ui;
    const CFileSpec settings = CFileSpec::FromNative(
        box.dir.File("docs/" + SettingsFileName(CFileSpec::FromNative(plat::ProgramPath())).ToUtf8()));
    ASSERT_EQ(plat::MakeDirs(GetEventLogFile(settings).NativePath()), 0);
    const std::pair<int, std::string> vars[] = {{0, "ann"},
                                                {1, NAccounts::ComputerName().ToUtf8()},
                                                {2, NAccounts::EffectiveUserName().ToUtf8()},
                                                {4, "lab-analysts"},
                                                {5, "lab-developers"}};
    for (const auto& [i, v] : vars) ::setenv(NLogOn::GetAccountVariableName(i).ToUtf8().c_str(), v.c_str(), 1);
    CLogOnModeApp app;
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_EQ(app.FailedStep(), 5) << "the log-on";
    EXPECT_FALSE(IsLogUIReady());
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(g_pFileSubsystem, nullptr);
    EXPECT_TRUE(std::none_of(account.begin(), account.end(), [](const std::string& t) {
      return t == CStr(IDS_LOGON_LOG_NOT_READY).ToUtf8();
    })) << "3763 belongs to a state the log front end does not answer";
    app.ExitInstance();
    ResetLogFrontEndForTests();
    CMainFrameBase::ResetProgramClosingForTests();
    ClearAccountVariables();
    CAccountInfo::Instance().Reset();
  }
  ResetAppFlagsForTests();
  SetAccountMessageBoxHandler(nullptr);
  SetLogSource(CStr(), CStr());
}

// Whether a container was marked modified when a save under a new name
// replaced it.
struct SReplacedWatch : IContainerObserver {
  explicit SReplacedWatch(CContainer* c) : watched(c) { c->AddObserver(this); }
  void OnContainerEvent(int event, CContainer*) override {
    if (event != CContainer::kEventReplaced) return;
    ++replaced;
    modifiedWhenReplaced = watched->IsModified();
  }
  CContainer* watched;
  int replaced = 0;
  bool modifiedWhenReplaced = false;
};

TEST(FrameSaveAs, SameNameKeepsTheContainerANewNameReplacesItAndBadTargetsAreRefused) {
  CSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  CQdMenu* menu = app.GetMenu();
  const std::string data = box.dir.File("docs/data");
  std::string bytes;
  plat::ReadFile(app.GetStartFile().NativePath(), bytes);
  ASSERT_EQ(plat::WriteFileAtomic(data + "/a.SMP", bytes), 0);
  const CFileSpec a = CFileSpec::FromNative(data + "/a.SMP"), b = CFileSpec::FromNative(data + "/b.SMP");
  ui.Show(*frame);
  frame->OpenFiles({a});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  CContainer* first = frame->GetContainers()[0];
  first->MoveFrame({40, 30, 40 + 560, 30 + 380});
  ui.Process();
  const plat::Rect before = first->GetFrameRect();

  // Each save goes through the program's own file selector, answered as a
  // person answers it: the name typed, then OK.
  std::vector<CFileSpec> answer;
  auto saveAs = [&] {
    ui.AnswerNextFileDialog(answer.front().GetFullPath().Std());
    if (answer.front().FileExists()) ui.AnswerNextMessageBox(plat::IDYES);  // replace it
    menu->AnnounceOpening(0);
    EXPECT_TRUE(menu->Choose(ID_FILE_SAVE_AS));
    ui.Process();
  };
  auto message = [](unsigned id, const CFileSpec& f) {
    return CStr(FormatFromStringId(id) % f.GetFileName().ToWide()).ToUtf8();
  };

  // The same name: saved in place, the container stays.
  answer = {a};
  saveAs();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  EXPECT_EQ(frame->GetContainers()[0], first);
  // The file of a default sample and a name of no registered type are refused.
  box.boxes.clear();
  answer = {app.GetStartFile()};
  saveAs();
  ASSERT_FALSE(box.boxes.empty());
  EXPECT_EQ(box.boxes.back(), message(IDS_TARGET_IS_DEFAULT, app.GetStartFile()));
  const CFileSpec text = CFileSpec::FromNative(data + "/b.TXT");
  answer = {text};
  saveAs();
  EXPECT_EQ(box.boxes.back(), message(IDS_NO_TYPE_FOR_NAME, text));
  EXPECT_FALSE(text.FileExists());
  EXPECT_EQ(frame->GetContainers().size(), 1u);

  // In log-on mode an account that is not an administrator finds Save As
  // greyed; the frame's Save As itself, run all the same, stores samples
  // only: a method file is refused, naming the file and the account.
  if (!IsAdministratorAccount()) {
    SetAppFlag(kAppFlagLogOnMode);
    menu->AnnounceOpening(0);
    EXPECT_FALSE(menu->Choose(ID_FILE_SAVE_AS));
    const CFileSpec method = CFileSpec::FromNative(data + "/c.MTH");
    ui.AnswerNextFileDialog(method.GetFullPath().Std());
    frame->OnSaveAs(nullptr);
    ui.Process();
    ClearAppFlag(kAppFlagLogOnMode);
    EXPECT_EQ(box.boxes.back(), CStr(FormatFromStringId(IDS_SAVE_NOT_ALLOWED) %
                                     method.GetFileName().ToWide() % GetUserDisplayName().ToWide())
                                    .ToUtf8());
    EXPECT_FALSE(method.FileExists());
    EXPECT_EQ(frame->GetContainers().size(), 1u);
  }

  // A new name: the file is written, the old container closes and the new
  // one takes its top-left corner with its own size. Its own file was this
  // program's and is left as it was: nothing is marked on its way out.
  SReplacedWatch watchFirst(first);
  answer = {b};
  saveAs();
  EXPECT_EQ(watchFirst.replaced, 1);
  EXPECT_FALSE(watchFirst.modifiedWhenReplaced);
  EXPECT_TRUE(b.FileExists());
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  CContainer* next = frame->GetContainers()[0];
  ASSERT_NE(next->GetDocument(), nullptr);
  EXPECT_EQ(next->GetDocument()->GetFileSpec(), b);
  const plat::Rect after = next->GetFrameRect();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_TRUE(a.FileExists()) << "the old file stays as it was";

  // A file another application wrote, and a new sample, saved under a new
  // name through Save As: the old window's own file still does not hold what
  // it shows, so it is marked modified as it is replaced; it closes without
  // asking, since the new window shows the file just written, unchanged.
  const CFileSpec foreign = CFileSpec::FromNative(data + "/foreign.SMP");
  ASSERT_EQ(plat::WriteFileAtomic(foreign.NativePath(), bytes), 0);
  {
    CSubsetFile f(foreign, CHrxKey(0, foreign), CSubsetFile::kReadWrite);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Another Program"));
    f.Flush();
  }
  std::string foreignBytes;
  plat::ReadFile(foreign.NativePath(), foreignBytes);
  next->RequestClose(true);
  ui.Process();
  frame->OpenFiles({foreign});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  ASSERT_TRUE(frame->GetContainers()[0]->HasForeignAppName());
  CMainFrameBase::SetTypeChoice([](const std::vector<uint16_t>&, const CStr&) { return uint16_t(300); });
  menu->AnnounceOpening(0);
  EXPECT_TRUE(menu->Choose(ID_FILE_NEW_SAMPLE));
  ui.Process();
  CMainFrameBase::SetTypeChoice(nullptr);
  ASSERT_EQ(frame->GetContainers().size(), 2u);
  ASSERT_TRUE(frame->GetContainers()[1]->IsNewFile());
  const CFileSpec untitled = frame->GetContainers()[1]->GetDocument()->GetFileSpec();
  struct SCase {
    CContainer* old;
    CFileSpec target;
  };
  for (const SCase& c : {SCase{frame->GetContainers()[0], CFileSpec::FromNative(data + "/fromForeign.SMP")},
                         SCase{frame->GetContainers()[1], CFileSpec::FromNative(data + "/fromNew.SMP")}}) {
    SCOPED_TRACE(c.target.GetFileName().ToUtf8());
    c.old->ActivateFrame();
    ui.Process();
    SReplacedWatch watch(c.old);
    const size_t boxesBefore = box.boxes.size();
    answer = {c.target};
    saveAs();
    EXPECT_EQ(watch.replaced, 1);
    EXPECT_TRUE(watch.modifiedWhenReplaced);
    EXPECT_EQ(box.boxes.size(), boxesBefore) << box.boxes.back();
    EXPECT_TRUE(c.target.FileExists());
    CContainer* shown = frame->FindContainerByFile(c.target);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsModified());
    EXPECT_FALSE(shown->HasForeignAppName());
    const auto& open = frame->GetContainers();
    EXPECT_EQ(std::find(open.begin(), open.end(), c.old), open.end()) << "the old window closed";
    EXPECT_EQ(open.size(), 2u);
  }
  std::string foreignAfter;
  plat::ReadFile(foreign.NativePath(), foreignAfter);
  EXPECT_TRUE(foreignAfter == foreignBytes) << "the other application's file is left as it was";
  EXPECT_FALSE(untitled.FileExists());
  EXPECT_FALSE(frame->IsOpenNewFile(untitled));
  while (frame->GetContainers().size() > 1) {
    frame->GetContainers().back()->RequestClose(true);
    ui.Process();
  }

  // A new sample is saved through the save under a new name and goes on in
  // the same container with its new file.
  CMainFrameBase::SetTypeChoice([](const std::vector<uint16_t>&, const CStr&) { return uint16_t(300); });
  menu->AnnounceOpening(0);
  EXPECT_TRUE(menu->Choose(ID_FILE_NEW_SAMPLE));
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 2u);
  CContainer* fresh = frame->GetContainers()[1];
  EXPECT_TRUE(fresh->IsNewFile());
  ASSERT_NE(fresh->GetDocument(), nullptr);
  EXPECT_TRUE(frame->IsOpenNewFile(fresh->GetDocument()->GetFileSpec()));
  const CFileSpec c = CFileSpec::FromNative(data + "/c.SMP");
  ui.AnswerNextFileDialog(c.GetFullPath().Std());
  EXPECT_TRUE(fresh->Save(1));
  EXPECT_TRUE(c.FileExists());
  EXPECT_FALSE(fresh->IsNewFile());
  EXPECT_EQ(fresh->GetDocument()->GetFileSpec(), c);
  EXPECT_EQ(frame->FindContainerByFile(c), fresh);
  EXPECT_FALSE(frame->IsOpenNewFile(c));
  // Saved means unchanged, and the page names the new file as the user knows it.
  EXPECT_FALSE(fresh->IsModified());
  auto* freshWindow = dynamic_cast<CDocumentContainer*>(fresh);
  ASSERT_NE(freshWindow, nullptr);
  ASSERT_NE(freshWindow->GetActivePage(), nullptr);
  EXPECT_EQ(ui.Text(*freshWindow->GetActivePage(), CRecordOverviewPage::IDC_FILE), CStr::FromUtf8(data + "/c.SMP").Std());
  {
    // The title names the new file: its whole path, or one shortened to fit
    // the window (the folder's beginning, "...", the name), or the name
    // alone; then the program that wrote it, whatever the path's length.
    const std::string title = CStr(freshWindow->GetWindowText()).ToUtf8(), path = c.GetDisplayPath().ToUtf8();
    const std::string label = " " + CStr(2161u).ToUtf8() + " ";
    const size_t named = title.find(label);
    EXPECT_NE(named, std::string::npos) << title;
    const std::string shownPath = title.substr(0, named);
    const size_t ellipsis = shownPath.find(".../c.SMP");
    const bool whole = shownPath == path;
    const bool shortened = ellipsis != std::string::npos && ellipsis + 9 == shownPath.size() &&
                           path.compare(0, ellipsis, shownPath, 0, ellipsis) == 0;
    EXPECT_TRUE(whole || shortened || shownPath == "c.SMP") << title;
  }
  CMainFrameBase::SetTypeChoice(nullptr);

  frame->SendClose();
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
}

// The service mode's command is on the menu: it asks for the access code,
// and a cancelled question leaves the mode off and its item unchecked.
TEST(StartUp, ServiceModeCommandAsksForTheAccessCode) {
  CSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  CQdMenu* menu = app.GetMenu();
  ui.Show(*frame);
  ASSERT_TRUE(menu->HasItem(1097));
  menu->AnnounceOpening(0);
  EXPECT_FALSE(menu->IsItemChecked(1097));
  bool asked = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    asked = dlg.GetDlgItem(IDC_SERVICE_ACCESS_CODE) != nullptr;
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_TRUE(menu->Choose(1097));
  ui.Process();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(ui.Unscripted().empty());
  ASSERT_NE(g_pDefaults, nullptr);
  EXPECT_FALSE(g_pDefaults->IsServiceMode());
  menu->AnnounceOpening(0);
  EXPECT_FALSE(menu->IsItemChecked(1097));

  // View > Report Style, the defaults' other command: the report-style
  // dialog, modal over the main window.
  int styleTemplate = 0;
  bool overMain = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    styleTemplate = static_cast<int>(dlg.GetTemplateId());
    overMain = dlg.GetParent() && dlg.GetParent()->IsSameWindow(frame);
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_TRUE(menu->Choose(1031));
  ui.Process();
  EXPECT_EQ(IDD_REPORT_STYLE, styleTemplate);
  EXPECT_TRUE(overMain);
  EXPECT_TRUE(ui.Unscripted().empty());

  frame->SendClose();
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
}

TEST(StartUp, ReportListsAllRunAfterAFailureAndTheAnswerIsFalse) {
  ResetFamilyServicesForTests();
  std::vector<int> ran;
  SFamilyServices& f = FamilyServices();
  f.registerGasAdsReportTypes = [&](CFileSubsystem&) { ran.push_back(1); return true; };
  f.registerChemStatReportList = [&](CFileSubsystem&, const CFileSpec&) { ran.push_back(2); return true; };
  f.registerFlowChemReportList = [&](CFileSubsystem&, const CFileSpec&) { ran.push_back(3); return false; };
  f.registerNotebookReportList = [&](CFileSubsystem&) { ran.push_back(9); return true; };
  f.addChemStatHoaNotebookReport = [&] { ran.push_back(10); return false; };
  f.addChemStatHoaVtteNotebookReport = [&] { ran.push_back(11); return true; };
  f.addIastNotebookReport = [&] { ran.push_back(12); return true; };
  CRizadevoApp app;
  CFileSubsystem files(u"Zadoravo");
  EXPECT_FALSE(app.RegisterReportLists(files));
  // The static-chemisorption kinds come before IAST composition.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 9, 10, 11, 12}));
  ResetFamilyServicesForTests();
  g_pFileSubsystem = nullptr;  // the object above goes with this scope
}

TEST(StartUp, FamilyDefaultSamplesComeOnceEachAndThenNone) {
  ResetFamilyServicesForTests();
  CRizadevoApp::ResetDefaultSampleCounterForTests();
  std::vector<std::string> names;
  auto make = [&](const CFileSpec& file, const CStr& appName, int mode) -> CSampleBase* {
    names.push_back(file.GetFileName().ToUtf8() + "|" + appName.ToUtf8() + "|" + std::to_string(mode));
    return nullptr;
  };
  FamilyServices().chemStatDefaultSample = make;
  FamilyServices().pycDefaultSample = make;
  CRizadevoApp app;
  CFileSpec start(CStr(u"Z:\\lab\\zadoravo.SMP"));
  for (int i = 0; i < 8; ++i) app.CreateFamilyDefaultSample(start, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"zadoravoChemi.SMP|Zadoravo Chemi|3", "zadoravoPyc.SMP|Zadoravo Pycnometry|3"}));
  ResetFamilyServicesForTests();
}

TEST(StartUp, InstrumentModelListHoldsEveryModelWithItsFamily) {
  auto list = CRizadevoApp::InstrumentModelList();
  ASSERT_EQ(list.size(), 45u);
  EXPECT_EQ(list.front().text, CStr(u"Zadoravo"));
  EXPECT_EQ(list.front().key, 2);
  EXPECT_EQ(list.back().text, CStr(u"Tvor"));
  EXPECT_EQ(list.back().key, 5);
}

}  // namespace

namespace {

struct SFrameWithMenu {
  CMainFrameBase frame;
  CQdMenu menu;
  SFrameWithMenu() {
    plat::EnsureGuiApplication();
    frame.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
    menu.LoadMenu(IDR_MAINFRAME);
    menu.AttachToFrame(&frame, [] { return false; });
    frame.SetMenu(&menu);
  }
};

TEST(FrameOpen, DocumentTypeOfAPatternFollowsTheFamilyRules) {
  SFrameWithMenu f;
  CFileSubsystem files(u"Zadoravo");
  CMainFrameBase& frame = f.frame;
  frame.RegisterFileType(300, 300, u"*.SMP", true, true);
  frame.RegisterFileType(300, 320, u"*.ADP", false, false);
  frame.RegisterFileType(501, 501, u"*.SMP", true, true);
  frame.RegisterFileType(501, 320, u"*.ADP", false, false);
  frame.RegisterFileType(907, 907, u"*.SMP", true, true);
  frame.RegisterFileType(252, 252, u"*.NBK", false, false);
  frame.RegisterFileType(580, 580, u"*.SPC", false, false);
  frame.RegisterFileType(581, 581, u"*.SPC", false, false);
  // The same wildcard twice in a family keeps the first type, letter case not counted.
  frame.RegisterFileType(300, 999, u"*.smp", false, false);
  EXPECT_EQ(frame.GetFamilies().at(300).size(), 2u);
  // Families whose documents this build makes; mercury porosimetry is
  // registered without them and is never offered.
  ResetSampleTypesForTests();
  for (EFMDataID id : {300, 320, 501, 907})
    RegisterSampleType(id, [](const CFileSpec&, EHrxState) -> CCoordSubset* { return nullptr; }, SAMPLE_KIND_SAMPLE);
  frame.RegisterFileType(625, 625, u"*.SMP", true, true);

  std::vector<std::vector<uint16_t>> offered;
  CMainFrameBase::SetTypeChoice([&](const std::vector<uint16_t>& types, const CStr&) {
    offered.push_back(types);
    return types.empty() ? uint16_t(0) : types.back();
  });
  bool chosen = false;
  EXPECT_EQ(frame.ChooseDocumentType(CFileSpec(CStr(u"*.NBK")), false, chosen), 252);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(frame.ChooseDocumentType(CFileSpec(CStr(u"x.adp")), false, chosen), 320);  // 300 wins for *.ADP
  EXPECT_TRUE(offered.empty());
  // Several sample families: the choice offers all but breakthrough.
  EXPECT_EQ(frame.ChooseDocumentType(CFileSpec(CStr(u"*.SMP")), false, chosen), 501);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], (std::vector<uint16_t>{300, 501}));
  // SPC types only with application flag 13.
  ClearAppFlag(kAppFlagSpc);
  EXPECT_EQ(frame.ChooseDocumentType(CFileSpec(CStr(u"*.SPC")), false, chosen), 0);
  EXPECT_FALSE(chosen);
  SetAppFlag(kAppFlagSpc);
  EXPECT_EQ(frame.ChooseDocumentType(CFileSpec(CStr(u"*.SPC")), false, chosen), 581);
  EXPECT_EQ(offered.back(), (std::vector<uint16_t>{580, 581}));
  ClearAppFlag(kAppFlagSpc);
  CMainFrameBase::SetTypeChoice(nullptr);
  ResetSampleTypesForTests();
  plat::SetMainWindow(nullptr);
  g_pFileSubsystem = nullptr;
}

}  // namespace

namespace {

TEST(FrameCommands, HelpAndWebOpenWithTheDesktopAndAFailureIsReported) {
  std::vector<std::string> opened;
  bool answer = true;
  plat::SetDesktopOpenerForTests([&](const std::string& target) {
    opened.push_back(target);
    return answer;
  });
  std::vector<std::string> shown;
  CBaseApp::SetMessageAnswerer([&](const CStr& text, unsigned) {
    shown.push_back(text.ToUtf8());
    return 1;
  });
  TempDir dir;
  plat::MakeDirs(dir.File("manual"));
  plat::WriteFileAtomic(dir.File("manual/index.htm"), "<html></html>");
  plat::WriteFileAtomic(dir.File("menu.txt"), "Safety sheet, sheet.pdf\n");
  plat::WriteFileAtomic(dir.File("sheet.pdf"), "%PDF");
  SFrameWithMenu f;
  f.frame.ReadMenuText(CFileSpec::FromNative(dir.File("menu.txt")));

  // An existing file is handed to the desktop; a missing one is reported with
  // its path and the result number, without asking the desktop.
  zEvent e;
  e.id = ID_EXTRA_FIRST;
  f.frame.OnExtraEntry(&e);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], dir.File("sheet.pdf"));
  plat::RemoveFile(dir.File("sheet.pdf"));
  f.frame.OnExtraEntry(&e);
  EXPECT_EQ(opened.size(), 1u);
  // Without a log the message box is only queued; the queue holds its text.
  ASSERT_FALSE(LogStartupQueue().empty());
  const std::string last = LogStartupQueue().back().text.ToUtf8();
  EXPECT_NE(last.find("sheet.pdf"), std::string::npos);
  // Said as missing, with the folder looked in, not as an error of the desktop.
  EXPECT_NE(last.find("was not found"), std::string::npos);
  EXPECT_EQ(last.find("error"), std::string::npos);
  // The web page goes to the desktop as an address; a refusal is reported.
  answer = false;
  f.frame.OnWebPage(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], CStr(kMakerWebAddress).ToUtf8());
  EXPECT_NE(LogStartupQueue().back().text.ToUtf8().find("error 31"), std::string::npos);
  // An index beyond the entries does nothing.
  e.id = ID_EXTRA_FIRST + 5;
  EXPECT_EQ(f.frame.OnExtraEntry(&e), 1);
  EXPECT_EQ(opened.size(), 2u);
  plat::SetDesktopOpenerForTests(nullptr);
  CBaseApp::SetMessageAnswerer(nullptr);
  plat::SetMainWindow(nullptr);
  ResetLogFrontEndForTests();
}

}  // namespace

namespace {

TEST(WindowMenu, ListsNineWindowsAndMoreWithTheActiveOneChecked) {
  SFrameWithMenu f;
  f.frame.ShowWindow(true);
  std::vector<std::unique_ptr<plat::ChildFrame>> windows;
  for (int i = 0; i < 12; ++i) {
    windows.push_back(std::make_unique<plat::ChildFrame>());
    windows.back()->Create(f.frame, CStr::FromUtf8("Sample " + std::to_string(i + 1)).Std());
    windows.back()->ShowFrame(true);
  }
  windows[2]->ActivateFrame();
  f.frame.RebuildWindowMenu();
  ASSERT_EQ(f.frame.GetWindowOrder().size(), 12u);
  EXPECT_EQ(f.menu.GetItemText(ID_WINDOW_FIRST), u"&1 Sample 1");
  EXPECT_TRUE(f.menu.HasItem(ID_WINDOW_FIRST + 8));
  EXPECT_TRUE(f.menu.HasItem(ID_WINDOW_MORE));
  EXPECT_TRUE(f.menu.IsItemChecked(ID_WINDOW_FIRST + 2));
  // The eleventh active: the first window moves to the end, "More Windows..." is checked.
  windows[10]->ActivateFrame();
  f.frame.RebuildWindowMenu();
  EXPECT_EQ(f.frame.GetWindowOrder().back(), windows[0].get());
  EXPECT_TRUE(f.menu.IsItemChecked(ID_WINDOW_MORE));
  // A closed window leaves the menu at its next opening.
  windows[1]->DestroyWindow();
  f.frame.RebuildWindowMenu();
  EXPECT_EQ(f.frame.GetWindowOrder().size(), 11u);
  windows.clear();
  plat::SetMainWindow(nullptr);
}

}  // namespace
