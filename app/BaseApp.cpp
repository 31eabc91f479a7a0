#include "app/BaseApp.h"

#include <signal.h>

#include <cstdio>

#include "app/AppFlags.h"
#include "app/MainFrameBase.h"
#include "services/ProfileFile.h"
#include "services/ui/CommBalance.h"
#include "app/Defaults.h"
#include "forms/EditorBase.h"
#include "app/DocumentsFile.h"
#include "app/FileVersionInfo.h"
#include "core/FormatText.h"
#include "app/IntrFuncQueue.h"
#include "app/ProgramVersion.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"
#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "reports/output/ReportStyleDialog.h"
#include "documents/FAttrDatabase.h"
#include "documents/FileManager.h"
#include "documents/SampleMassDataContext.h"
#include "documents/SubsetFile.h"
#include "services/AccountInfo.h"
#include "services/PlatformAccounts.h"
#include "services/CrashDumpHook.h"
#include "services/ui/CredentialDlg.h"
#include "services/IniSettings.h"
#include "services/PasswordCheck.h"
#include "services/ui/SecurityDialogs.h"
#include "services/DebugShowState.h"
#include "platform/ui/DesktopStandIn.h"
#include "services/LogUI.h"
#include "services/ui/LogScreen.h"
#include "services/ui/LogWindowScreen.h"
#include "services/ui/PictureExDlg.h"
#include "services/ui/TestPasswordDlg.h"

namespace {

CBaseApp* g_app = nullptr;
std::string g_lockFolder;
std::exception_ptr g_loopException;
bool g_loopRunning = false;

CBaseApp::MessageAnswerer g_answerer;

// The event log's screen side in a scripted run: every box is answered by
// the script and popups go to its output, while the log window is the real
// one (View > Event Log), which takes the lines once it is open.
class CScriptedLogScreen : public CLogWindowScreen {
 public:
  CScriptedLogScreen() : CLogWindowScreen(CBaseApp::ExecutableName()) {}
  void ShowPopup(const SLogEntry& entry) override {
    std::printf("popup: %s\n", entry.text.ToUtf8().c_str());
    std::fflush(stdout);
  }
  void SetWaitCursor(bool) override {}
  int32_t ShowMessageBox(const SLogEntry& entry, plat::Window*) override {
    unsigned style = CLogScreen::BoxStyle(entry.kind);
    int id = g_answerer(entry.text, style);
    if (id == plat::kBoxLeftOpen) {
      // The script leaves this box to nobody: it is shown and waits, as in
      // front of a person away from the screen, until it is answered or cancelled.
      const plat::DesktopStandIn standIn = plat::GetDesktopStandIn();
      plat::DesktopStandIn none = standIn;
      none.messageBox = nullptr;
      plat::SetDesktopStandIn(none);
      id = plat::MessageBox(nullptr, entry.text.Std(), CBaseApp::ExecutableName().Std(), style);
      plat::SetDesktopStandIn(standIn);
    }
    return CLogScreen::AnswerOf(id);
  }
  void ShowNotice(const CStr& text) override { g_answerer(text, 0); }
  bool AskOkCancel(const CStr& text) override { return g_answerer(text, plat::MB_OKCANCEL) == plat::IDOK; }
  void ShowWaiting(const CStr& text) override {
    if (text.IsEmpty()) return;
    std::printf("waiting: %s\n", text.ToUtf8().c_str());
    std::fflush(stdout);
  }
};

CStr VersionText(const CFileVersionInfo& info, const char16_t* name) {
  char16_t buffer[256] = {};
  if (!info.GetValueByName(name, buffer, 256)) return CStr();
  return CStr(buffer);
}

CStr ExceptionText(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return CStr::FromUtf8(x.what());
  } catch (...) {
  }
  return CStr(u"?");
}

}  // namespace

SSingleInstanceMutex::SSingleInstanceMutex() : lock(std::make_unique<plat::InstanceLock>()) {}
SSingleInstanceMutex::~SSingleInstanceMutex() = default;

void KeepLoopException(std::exception_ptr e) {
  if (!g_loopException) g_loopException = e;
  CBaseApp::EndMainLoop(0);
}

void CBaseApp::EndMainLoop(int exitCode) {
  if (g_loopRunning) plat::QuitMessageLoop(exitCode);
}

CBaseApp::CBaseApp() {
  if (!g_app) g_app = this;
}

CBaseApp::~CBaseApp() {
  ReleaseSingleInstance();
  menu_.reset();
  if (g_app == this) g_app = nullptr;
}

CBaseApp* CBaseApp::Instance() { return g_app; }

CStr CBaseApp::ExecutableName() {
  CFileSpec program = CFileSpec::FromNative(plat::ProgramPath());
  return program.GetStem();
}

CStr CBaseApp::SingleInstanceName(const CStr& executableName) {
  return FormatTextWith(CStr(u"Global\\QuorvaneCorporation%sApplicationRunning"), executableName.ToWide());
}

void CBaseApp::SetMessageAnswerer(MessageAnswerer answerer) { g_answerer = std::move(answerer); }

void CBaseApp::SetInstanceLockFolder(const std::string& folder) { g_lockFolder = folder; }

bool CBaseApp::HoldsSingleInstance() const { return instance_ && instance_->lock && instance_->lock->IsHeld(); }

void CBaseApp::ReleaseSingleInstance() {
  if (instance_ && instance_->lock) instance_->lock->Release();
  instance_.reset();
}

bool CBaseApp::CreateSingleInstance() {
  auto holder = std::make_unique<SSingleInstanceMutex>();
  holder->lastError = holder->lock->Acquire(SingleInstanceName(ExecutableName()).ToUtf8(), g_lockFolder);
  ReleaseSingleInstance();
  instance_ = std::move(holder);
  if (instance_->lastError == plat::InstanceLock::kAlreadyExists) {
    ReleaseSingleInstance();
    ShowMessage(CStr(IDS_ALREADY_RUNNING));
    return false;
  }
  // Any other failure runs on without a guard.
  return true;
}

int CBaseApp::ShowMessage(const CStr& text, unsigned type) {
  if (g_answerer) return g_answerer(text, type);
  CStr caption = appName_.IsEmpty() ? ExecutableName() : appName_;
  return plat::MessageBox(nullptr, text.Std(), caption.Std(), type);
}

bool CBaseApp::OpenEventLog() { return InstallEventLog() == 3; }

int CBaseApp::InstallEventLog() {
  if (IsLogUIReady()) return 3;
  CFileSpec settings = LocateDocumentsFile(CFileSpec());
  if (settings.IsEmpty()) {
    // Without its settings file the program does not know where the user's
    // documents are: it says so rather than vanish.
    const CStr name = SettingsFileName(CFileSpec::FromNative(plat::ProgramPath()));
    ShowMessage(CStr(FormatFromStringId(IDS_SETTINGS_FILE_NOT_CHOSEN) % name), plat::MB_OK | plat::MB_ICONINFORMATION);
    return 1;
  }
  // The log's size limit is a setting of the settings file itself: the
  // database's name with the settings extension in upper case names another
  // file where names tell case apart.
  auto log = std::make_unique<CLogUI>(GetEventLogFile(settings), [settings] {
    int size = CLogUI::kMinEntries;
    CIniSettings(settings).ReadInt(CStr(u"public"), CStr(u"LogSize"), size, CLogUI::kMinEntries);
    return size;
  });
  if (g_answerer) log->SetPresenter(std::make_unique<CScriptedLogScreen>());
  else log->SetPresenter(std::make_unique<CLogWindowScreen>(ExecutableName()));
  return InstallLogUI(std::move(log));
}

bool CBaseApp::StartLogOnMode() {
  // The log-on tells the log's states apart (state 2 has a message of its
  // own), so it gets the state the log front end answered.
  logOn_.openEventLog = [this] { return InstallEventLog(); };
  // The prompt asks for the application account's password in the person's
  // process, which cannot check another account's password itself: each try
  // is a log-on through the switch-user program, as the restart makes it.
  logOn_.prompt = NSecurityUi::MakeLogOnPrompt(nullptr, NLogOn::SwitchUserPasswordCheck(logOn_.installation));
  logOn_.setUserType = [](int type) {
    if (g_pFileSubsystem) g_pFileSubsystem->SetUserType(type);
  };
  if (!NLogOn::StartLogOnMode(logOn_)) return false;
  // The account record renews the credentials once, a day after the log-on;
  // looking once a minute is soon enough.
  renewalPoll_ = std::make_unique<plat::Timer>();
  renewalPoll_->Start(60'000, true, [] { CAccountInfo::Instance().PollRenewal(); });
  return true;
}

void RegisterShowStateCommand(CQdMenu& menu, uint16_t commandId) {
  // Once: a second registration finds the object made and binds nothing.
  if (!CDebugShowState::Create()) return;
  menu.AddCommand([](zEvent*) { return CDebugShowState::Instance() ? CDebugShowState::Instance()->OnShowStatus() : 1; },
                  CDebugShowState::Instance(), commandId);
}

CDefaults* CBaseApp::CreateDefaults() { return new CDefaults(); }

CFileSpec CBaseApp::GetStartFile() const { return g_pDefaults ? g_pDefaults->GetStartFile() : CFileSpec(); }

CSampleBase* CBaseApp::CreateFirstDefault(CFileSpec& path) {
  path = GetStartFile();
  return CreateGasAdsDefaultSample(path, 3);
}

CSampleBase* CBaseApp::CreateNextDefault(CFileSpec& path) {
  path = GetStartFile();
  return CreateFamilyDefaultSample(path, 3);
}

int CBaseApp::InitInstance() {
  // The window layer and the resource module (the platform's application
  // initialisation and its common controls).
  plat::EnsureGuiApplication();
  (void)plat::Resources();
  appName_ = ExecutableName();

  // The password dialogs and the account messages: the installation's
  // settings file beside the program (the service-mode access code), the
  // profile file once the defaults have found it (the options password),
  // the waiver of the access code (application flags 4 and 5), and the
  // message boxes of the account messages said before the event log exists.
  static CIniSettings installation(
      CFileSpec::FromNative(plat::JoinPath(plat::ProgramDir(), ExecutableName().ToUtf8() + ".ini")));
  {
    NSecurityUi::SSecurityUiContext security;
    security.applicationName = appName_;
    security.installation = []() -> ISettingsAccess* { return &installation; };
    security.profile = []() -> ISettingsAccess* { return g_pDefaults ? g_pDefaults->GetSettings() : nullptr; };
    security.skipAccessCode = [] {
      return GetAppFlag(kAppFlagServicePassword1) != 0 || GetAppFlag(kAppFlagServicePassword2) != 0;
    };
    NSecurityUi::InstallSecurityDialogs(std::move(security));
  }

  // Log-on mode (this application does not use it): the program runs under
  // the application account for the person who started it, or ends here.
  if (UsesLogOnMode()) {
    SetAppFlag(kAppFlagLogOnMode);
    // The credential key file and the switch-user program of the restart
    // come from the installation's settings.
    logOn_.installation = &installation;
    if (!StartLogOnMode()) {
      lastFailedStep_ = 5;
      return 0;
    }
  } else {
    // The audit trail names who did what: without a log-on that is the
    // account that started the program (from the real user id, not from
    // the environment, which the user sets).
    CAccountInfo::Instance().AssignPlatformUser(NAccounts::RealUserName());
  }

  // The single instance is settled before the event log opens, so that a
  // refused second start leaves the running instance's log alone.
  if (!CreateSingleInstance()) {
    lastFailedStep_ = 8;
    return 0;
  }

  if (!OpenEventLog()) {
    lastFailedStep_ = 6;
    return 0;
  }
  LogInfo(CStr(IDS_APP_STARTED), 3);

  // Help and profile files beside the program until the defaults exist.
  CFileSpec program = CFileSpec::FromNative(plat::ProgramPath());
  helpFile_ = program;
  helpFile_.SetFileName(CStr(IDS_HELP_FILE_NAME));
  profileFile_ = CFileSpec::FromNative(plat::JoinPath(plat::ConfigDir(), appName_.ToUtf8() + ".INI"));

  // Title from the version data.
  CFileVersionInfo version;
  version.Create(ProgramVersionModule());
  appName_ = CStr(FormatFromStringId(IDS_TITLE_FORMAT) % VersionText(version, u"ProductName").ToWide() %
                  VersionText(version, u"ProductVersion").ToWide());

  // The service mode is switched on through the installation's access code,
  // asked over the main window.
  // Switched on through the menu it runs the main window's timer 12, whose
  // minute ticks end it after 73 hours.
  CServiceMode::Hooks serviceMode;
  serviceMode.askAccessCode = [this] { return AskServicePassword(frame_, appName_); };
  serviceMode.startTimer = [this] {
    if (!serviceTimer_) serviceTimer_ = std::make_unique<plat::Timer>();
    serviceTimer_->Start(static_cast<int>(CServiceMode::kTimerIntervalMs), true, [] {
      if (g_pDefaults) g_pDefaults->OnServiceModeTimer();
    });
    return CServiceMode::kTimerId;
  };
  serviceMode.killTimer = [this](uint32_t) {
    if (serviceTimer_) serviceTimer_->Stop();
  };
  SetServiceModeHooks(serviceMode);
  // Command 1031 of the defaults: the report-style dialog over the main window.
  SetReportStyleDialog([this] { RunReportStyleDialog(frame_); });
  // Defaults (the settings file found again; the event log found it first).
  g_pDefaults = CreateDefaults();
  if (!g_pDefaults || !g_pDefaults->IsValid()) {
    DeleteDefaultsObject();
    ShowMessage(CStr(IDS_DEFAULTS_INVALID));
    lastFailedStep_ = 14;
    return 0;
  }
  // The control-size log ("LogDlgSizeError"=1 in the private section) goes
  // into the data folder of the settings file.
  SetControlSizeLogSource(
      [] {
        int on = 0;
        if (g_pDefaults && g_pDefaults->GetSettings())
          g_pDefaults->GetSettings()->ReadSectionInt(1, u"LogDlgSizeError", on, 0);
        return on;
      },
      [] {
        if (!g_pDefaults) return CStr();
        // The folder as the file system names it (the stored form may not be).
        CFileSpec file = g_pDefaults->GetDataDir();
        file.SetFileName(u"FieldSizes.txt");
        const std::string native = file.NativePath();
        return CStr::FromUtf8(native.substr(0, native.rfind('/')));
      });

  // The serial balance reads its port settings from the settings file.
  CCommBalance::SetSettingsSource([]() -> CIniSettings* { return g_pDefaults ? g_pDefaults->GetSettings() : nullptr; });

  // The crash hook writes its dumps into the "Log" folder beside the settings file.
  SCrashHookConfig crash;
  crash.dumpWriter = plat::JoinPath(plat::ProgramDir(), "faultgrab");
  crash.settingsFolder = g_pDefaults->GetDataDir().NativePath();
  InstallCrashDumpHook(crash);

  // The security code reads the installation's settings file beside the
  // program; the record of credential checks lies beside the profile file.
  {
    const std::string profile = g_pDefaults->GetIniFile().NativePath();
    const size_t slash = profile.rfind('/');
    if (slash != std::string::npos) NSecurity::SetAuthLogFolder(profile.substr(0, slash));
  }
  CAccountInfo::Environment env;
  env.installation = &installation;
  CAccountInfo::Instance().SetEnvironment(std::move(env));

  helpFile_ = g_pDefaults->GetDataDir();
  helpFile_.SetFileName(CStr(IDS_HELP_FILE_NAME));
  profileFile_ = g_pDefaults->GetIniFile();

  // The sample mass's prompts for the data-context readers (member options, reports).
  InitSampleMassDataContext();
  RegisterInstrumentFamilies();

  frame_ = CreateMainFrame();
  if (!frame_) {
    lastFailedStep_ = 17;
    return 0;
  }
  plat::SetMainWindow(frame_);
  if (!frame_->CreateFrame(CFileSpec::FromNative(plat::ProgramDir() + "/"), appName_)) {
    lastFailedStep_ = 17;
    return 0;
  }
  frame_->SetWindowText(appName_.Std());

  menu_ = std::make_unique<CQdMenu>();
  if (!menu_->LoadMenu(IDR_MAINFRAME) || !menu_->AttachToFrame(frame_, [] { return CMainFrameBase::IsProgramClosing(); })) {
    lastFailedStep_ = 19;
    return 0;
  }
  frame_->SetMenu(menu_.get());
  // The shortcuts the menu shows work from every window of the frame.
  menu_->LoadAccelerators(IDR_MAINFRAME);

  RegisterShowStateCommand(*menu_, ID_DEBUG_SHOW_STATE);

  // A folder scan of the attribute databases keeps the windows answering and
  // shows the wait cursor; a file not on disk is answered from what the
  // main frame holds open under that path.
  {
    static std::unique_ptr<plat::WaitCursor> scanCursor;
    CFAttrDatabase::SetScanHooks([] { plat::ProcessPendingEvents(); },
                                 [](bool on) {
                                   if (on && !scanCursor) scanCursor = std::make_unique<plat::WaitCursor>();
                                   else if (!on) scanCursor.reset();
                                 });
    CFAttrDatabase::SetMainFrameAttributeSource([](const CStr& fullPath, uint16_t id) {
      CFileManager* fm = CFileManager::Get();
      CSubsetFile* f = fm ? fm->FindOpenFile(CFileSpec(fullPath)) : nullptr;
      return f ? f->GetAttribute(id) : CStr();
    });
  }
  // The file subsystem makes the background step queues of the idle processing.
  InstallIdleQueues();
  g_pFileSubsystem = CreateFileSubsystem();
  if (g_pFileSubsystem) {
    g_pFileSubsystem->InitDirectoryInfos();
    if (!RegisterReportLists(*g_pFileSubsystem)) g_pFileSubsystem->SetValid(false);
  }
  if (!g_pFileSubsystem || !g_pFileSubsystem->IsValid()) {
    DeleteDefaultsObject();
    ShowMessage(CStr(IDS_FILE_SUBSYSTEM_INVALID));
    DeleteFileSubsystem();
    lastFailedStep_ = 21;
    return 0;
  }

  if (!frame_->FinishCreate()) {
    lastFailedStep_ = 22;
    return 0;
  }
  // Document windows, dialogs and the event log show the program's icon too.
  plat::SetApplicationIcon(frame_->GetIcon(true));
  RegisterFileTypes(frame_);
  // In log-on mode the person's role decides the user type.
  if (GetAppFlag(kAppFlagLogOnMode)) NLogOn::ApplyAdministratorRights(logOn_);

  g_pFileSubsystem->SetupMenuProcessing();
  g_pDefaults->SetupMenuProcessing(*menu_);

  const bool created = g_pFileSubsystem->CreateDefaultDocuments(*this);
  const int32_t fileError = CFileManager::Get() ? CFileManager::Get()->GetPendingError() : 0;

  // The splash picture, when the user asked for it ("ShowSplash" 1); a
  // scripted run has nobody to click it away.
  if (g_pFileSubsystem->WantsSplash() && !g_answerer) {
    CPictureExDlg splash(nullptr, g_pDefaults->GetProgramDir());
    splash.RunModal();
  }

  BeforeShowMainWindow();
  frame_->RestoreWindowPosition(g_pDefaults->GetIniFile());

  CFileSpec start = GetStartFile();
  if (fileError == 13) {
    LogMessageBox(CStr(FormatFromStringId(IDS_START_FILE_DENIED) % start.GetDisplayPath().ToWide()), nullptr, 2);
    lastFailedStep_ = 32;
    return 0;
  }
  if (!created) {
    LogMessageBox(CStr(FormatFromStringId(IDS_DEFAULT_DOCUMENTS_FAILED) % start.GetDisplayPath().ToWide()), nullptr, 2);
    lastFailedStep_ = 32;
    return 0;
  }
  return 1;
}

void CBaseApp::OnTerminationRequest(int sig) {
  LogInfo(CStr(FormatFromStringId(IDS_TERMINATION_REQUESTED) % std::wstring(sig == SIGHUP ? L"SIGHUP" : L"SIGTERM")), 2);
  terminationTries_ = 0;
  ContinueTermination(sig);
}

void CBaseApp::ContinueTermination(int sig) {
  if (!frame_ || !frame_->Exists()) {
    EndMainLoop(0);
    return;
  }
  if (CMainFrameBase::IsProgramClosing()) return;
  // A close already under way goes on; a dialog of its own that asks (one
  // that is not a question of the log) gets the safe answer too: nobody may
  // be there to answer it.
  if (terminationClosing_) {
    // Refused (a document kept its changes): the program stays open, said
    // once by the close; the next signal tries again.
    if (!frame_->IsClosingRequested()) {
      terminationClosing_ = false;
      return;
    }
    if (plat::IsModalLoopRunning()) plat::CancelInnermostModal();
    if (++terminationTries_ > 200) return;
    terminationRetry_->Start(50, false, [this, sig] { ContinueTermination(sig); });
    return;
  }
  // A close already under way (the user's own) goes on.
  if (frame_->IsClosingRequested()) return;
  if (plat::IsModalLoopRunning()) {
    // A dialog or question open now gets its safe answer (Cancel), as the
    // user would give it by Escape; the close follows from the main loop,
    // never from inside a dialog that the close would take away.
    if (++terminationTries_ > 40) {
      LogWarning(CStr(IDS_TERMINATION_DIALOG_OPEN), 2);
      return;
    }
    plat::CancelInnermostModal();
    if (!terminationRetry_) terminationRetry_ = std::make_unique<plat::Timer>();
    terminationRetry_->Start(50, false, [this, sig] { ContinueTermination(sig); });
    return;
  }
  // The end of the session: the start-up units may hold it (a unit at work).
  if (!plat::QuerySessionEnd()) {
    LogWarning(CStr(IDS_TERMINATION_REFUSED), 2);
    return;
  }
  // The frame's close sequence with a closing request: containers are asked
  // (a document with unsaved changes asks the user, and keeps the program
  // open unless its changes are saved or let go), placement and unit choices
  // are kept, and the event log gets its closing entry.
  frame_->PostClose(0, true);
  terminationClosing_ = true;
  if (!terminationRetry_) terminationRetry_ = std::make_unique<plat::Timer>();
  terminationTries_ = 0;
  terminationRetry_->Start(50, false, [this, sig] { ContinueTermination(sig); });
}

int CBaseApp::Run() {
  g_loopException = nullptr;
  plat::SetEventExceptionHandler(&KeepLoopException);
  plat::SetIdleHook([this](long count) { return OnIdle(count) != 0; });
  // Installed after the crash hook: a second signal while the program does
  // not answer takes the hook's quick end.
  plat::SetTerminationRequestHandler([this](int sig) { OnTerminationRequest(sig); });
  struct SWatchEnd {
    ~SWatchEnd() { plat::SetTerminationRequestHandler(nullptr); }
  } watchEnd;
  struct SRunning {
    SRunning() { g_loopRunning = true; }
    ~SRunning() { g_loopRunning = false; }
  } running;
  try {
    exitCode_ = plat::RunMessageLoop();
    if (g_loopException) std::rethrow_exception(g_loopException);
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    g_loopException = nullptr;
    plat::SetIdleHook(nullptr);
    plat::SetEventExceptionHandler(nullptr);
    // The guard goes first, so that a new start is possible while the
    // message is still on screen; then the user is told, and the log is
    // closed with its session entry.
    ReleaseSingleInstance();
    LogError(CStr(FormatFromStringId(IDS_LOOP_EXCEPTION_DETAIL) % ExceptionText(e).ToWide()), 2);
    ShowMessage(CStr(IDS_LOOP_EXCEPTION));
    CloseLogUI();
    loopFailed_ = true;
    exitCode_ = 0;
    return 0;
  }
  plat::SetIdleHook(nullptr);
  plat::SetEventExceptionHandler(nullptr);
  return exitCode_;
}

int CBaseApp::OnIdle(long count) {
  // The first two idle calls after a message leave the queues alone.
  if (count <= 1) return 1;
  return RunIntrFuncQueues() ? 1 : 0;
}

void CBaseApp::DeleteFileSubsystem() {
  delete g_pFileSubsystem;
  g_pFileSubsystem = nullptr;
}

void CBaseApp::DeleteDefaultsObject() {
  delete g_pDefaults;
  g_pDefaults = nullptr;
}

int CBaseApp::ExitInstance() {
  if (exitDone_) return exitCode_;
  exitDone_ = true;
  // What the subsystems store as they go is written to the settings file
  // once (each replacement of the file waits for the disk).
  NProfile::CWritesTogether settingsTogether;
  CDebugShowState::Destroy();
  // Containers closed at the end delete themselves from the event queue.
  plat::ProcessPendingEvents();
  if (frame_) {
    // A frame that did not close through its close sequence (a failed start).
    plat::SetMainWindow(nullptr);
    frame_->DestroyWindow();
    delete frame_;
    frame_ = nullptr;
    // The modeless windows it owned delete themselves from the queue.
    plat::ProcessPendingEvents();
  }
  DeleteFileSubsystem();
  menu_.reset();
  DeleteDefaultsObject();
  ReleaseSingleInstance();
  // The session's closing entry (a no-op once the frame's close has done it).
  CloseLogUI();
  return exitCode_;
}
