// CBaseApp: the application base of zadoravo. It owns what happens between
// the process start and the first message of the main loop (InitInstance, in
// a fixed order of steps, each failure stopping the start with its message),
// the guard around the main loop, the idle-time work and the orderly
// shut-down (ExitInstance). The product's application class derives from it
// and supplies the product steps through the virtual operations below.
//
// It publishes the two process-wide objects g_pDefaults and g_pFileSubsystem
// and holds the single-instance guard: a lock that the kernel releases when
// the process ends, whatever way it ends.
//
// What the user is shown goes through ShowMessage, which a scripted run
// (the end-to-end tests) replaces.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/FileSubsystem.h"
#include "services/LogOnMode.h"

namespace plat {
class InstanceLock;
class Timer;
}
class CQdMenu;
class CDefaults;
class CMainFrameBase;
class CSampleBase;

// The single-instance holder: the answer of the lock's creation (183 when
// another instance holds the name) and the lock itself.
struct SSingleInstanceMutex {
  SSingleInstanceMutex();
  ~SSingleInstanceMutex();
  uint32_t lastError = 0;
  std::unique_ptr<plat::InstanceLock> lock;
};

class CBaseApp : public CDefaultDocumentSource {
 public:
  CBaseApp();
  ~CBaseApp() override;
  CBaseApp(const CBaseApp&) = delete;
  CBaseApp& operator=(const CBaseApp&) = delete;

  static CBaseApp* Instance();

  // Non-zero when the message loop is to run; zero when the start failed.
  virtual int InitInstance();
  // The message loop; its exit code, or 0 after an exception escaped it.
  virtual int Run();
  // Non-zero while more idle processing is wanted.
  virtual int OnIdle(long count);
  virtual int ExitInstance();

  // The product steps, in the order the start-up calls them.
  virtual CSampleBase* CreateGasAdsDefaultSample(const CFileSpec& startFile, int mode) = 0;
  virtual CSampleBase* CreateFamilyDefaultSample(const CFileSpec& startFile, int mode) { return nullptr; }
  virtual void RegisterInstrumentFamilies() = 0;
  virtual CDefaults* CreateDefaults();
  virtual CMainFrameBase* CreateMainFrame() = 0;
  virtual CFileSubsystem* CreateFileSubsystem() = 0;
  virtual bool RegisterReportLists(CFileSubsystem& files) { return true; }
  virtual void RegisterFileTypes(CMainFrameBase* frame) = 0;
  virtual void BeforeShowMainWindow() = 0;
  virtual bool UsesLogOnMode() { return false; }

  // CDefaultDocumentSource: the default documents, all created in mode 3.
  CSampleBase* CreateFirstDefault(CFileSpec& path) override;
  CSampleBase* CreateNextDefault(CFileSpec& path) override;

  // Shows a message box with the application name as caption (OK only);
  // the answer is the button's id.
  virtual int ShowMessage(const CStr& text, unsigned type = 0);

  const CStr& GetAppName() const { return appName_; }
  const CFileSpec& GetHelpFile() const { return helpFile_; }
  const CFileSpec& GetProfileFile() const { return profileFile_; }
  CMainFrameBase* GetMainFrame() const { return frame_; }
  CQdMenu* GetMenu() const { return menu_.get(); }
  bool HoldsSingleInstance() const;
  // The exit code the message loop ended with (set by Run).
  int GetExitCode() const { return exitCode_; }

  // The executable's base name, from which the instance name, the profile
  // name and the settings file's name come.
  static CStr ExecutableName();
  // "Global\QuorvaneCorporation<name>ApplicationRunning".
  static CStr SingleInstanceName(const CStr& executableName);
  // The folder in which the single-instance lock lies (tests point it elsewhere).
  static void SetInstanceLockFolder(const std::string& folder);

  // Ends the message loop of Run (nothing when it is not running).
  static void EndMainLoop(int exitCode = 0);

  // A scripted run answers every message box itself: (text, style) -> button id.
  using MessageAnswerer = std::function<int(const CStr& text, unsigned type)>;
  static void SetMessageAnswerer(MessageAnswerer answerer);
  // Whether the last Run ended by an exception (ExitInstance is then not run).
  bool LoopFailed() const { return loopFailed_; }

  // The start file used for the default documents (step 31).
  CFileSpec GetStartFile() const;

  // SIGTERM or SIGHUP reached the program (a log-out, kill, a service
  // manager): it ends as at the end of a desktop session, through the main
  // frame's close sequence. Called on the UI thread while Run runs.
  void OnTerminationRequest(int sig);

 protected:
  // Releases the single-instance holder (closes the lock at once).
  void ReleaseSingleInstance();
  // Step 6: the event log.
  virtual bool OpenEventLog();
  // The event log made and installed unless it is ready: the log state the
  // front end answers (3 ready).
  int InstallEventLog();
  // Step 5 in log-on mode: the person logged on under the application
  // account (false ends the start-up); the renewal of its credentials then
  // waits its day.
  bool StartLogOnMode();
  // What a failing start-up step shows and logs, by step (for tests).
  int lastFailedStep_ = 0;

 private:
  bool CreateSingleInstance();
  void DeleteFileSubsystem();
  void DeleteDefaultsObject();

  std::unique_ptr<CQdMenu> menu_;
  std::unique_ptr<SSingleInstanceMutex> instance_;
  CMainFrameBase* frame_ = nullptr;  // owned; destroyed in ExitInstance
  CStr appName_;
  CFileSpec helpFile_;
  CFileSpec profileFile_;
  int exitCode_ = 0;
  bool exitDone_ = false;
  bool loopFailed_ = false;
  // A termination request waits for the dialogs open at the time to close.
  void ContinueTermination(int sig);
  std::unique_ptr<plat::Timer> terminationRetry_;
  int terminationTries_ = 0;
  // The close a signal asked for is under way (its questions take the safe answer).
  bool terminationClosing_ = false;
  NLogOn::LogOnContext logOn_;
  std::unique_ptr<plat::Timer> renewalPoll_;
  std::unique_ptr<plat::Timer> serviceTimer_;  // timer 12 of a service mode switched on through the menu
};

// The exception that escaped the message loop, kept until Run meets it.
void KeepLoopException(std::exception_ptr e);

// The debug show-state command: makes the show-state object and binds the
// command on the menu; nothing when the object exists already.
void RegisterShowStateCommand(CQdMenu& menu, uint16_t commandId);

enum : unsigned {
  IDS_ALREADY_RUNNING = 1000,
  IDS_SOCKETS_FAILED = 1001,
  IDS_HELP_FILE_NAME = 1020,
  IDS_DEFAULTS_INVALID = 1558,
  IDS_FILE_SUBSYSTEM_INVALID = 1559,
  IDS_TITLE_FORMAT = 1573,
  IDS_LOOP_EXCEPTION = 3034,
  IDS_START_FILE_DENIED = 3353,
  IDS_DEFAULT_DOCUMENTS_FAILED = 3355,
  IDS_APP_STARTED = 10362,
  IDS_TERMINATION_REQUESTED = 3850,  // %s the signal's name
  IDS_TERMINATION_REFUSED = 3851,
  IDS_TERMINATION_DIALOG_OPEN = 3857,
  IDS_LOOP_EXCEPTION_DETAIL = 10700,
  IDR_MAINFRAME = 128,
  ID_DEBUG_SHOW_STATE = 1262,
};
