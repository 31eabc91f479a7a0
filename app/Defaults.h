// CDefaults: the process-wide object (g_pDefaults) that knows where the
// running program lies, where its settings file lies and so the documents
// root (the settings file's folder, below which parameter files, scripts and
// the like are kept), the settings store opened on that file, the default
// start file and the document-type -> file-pattern table. Created once by the
// start-up (CreateDefaults), which refuses to start when it is not valid, and
// deleted at exit.
//
// The settings file is found by LocateDocumentsFile (DocumentsFile.h). The
// parts of the start-up that belong to layers above the application shell
// (report logo and style file, the report-style dialog) are reached through
// the hooks below, which those layers install.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/FileSpec.h"

#include "services/ServiceMode.h"

class CIniSettings;
class CQdMenu;
struct zEvent;

class CDefaults {
 public:
  // For the running program.
  CDefaults();
  // For a given program file (tools and tests); the same steps.
  explicit CDefaults(const CFileSpec& programFile);
  CDefaults(const CDefaults&) = delete;
  CDefaults& operator=(const CDefaults&) = delete;
  virtual ~CDefaults();

  bool IsValid() const { return valid_ != 0; }
  // The program file's full path (callers take its folder for files beside it).
  CFileSpec GetProgramDir() const { return programFile_; }
  CFileSpec GetIniFile() const { return settingsFile_; }
  // The documents root: the settings file's folder, without a file name.
  CFileSpec GetDataDir() const;
  // The documents root with the program's name and ".SMP".
  CFileSpec GetStartFile() const;
  static CStr GetTypeExtension(uint16_t typeId);
  // The settings store, or null when the object is not valid.
  CIniSettings* GetSettings() const { return settings_.get(); }

  // Subscribes the defaults' commands on the main window's menu: 1031 (the
  // report-style dialog), 1097 (the service mode's switch) and, at every
  // opening of the menu, the check mark of 1097. Called once by the start-up
  // after the main window exists; the menu goes before the defaults do.
  void SetupMenuProcessing(CQdMenu& menu);
  // Command 1031: the report-style dialog. Answers 1 (handled).
  int OnReportStyleCommand(int eventId);
  // The menu opened: 1097 is checked while the service mode is on. Answers 0.
  int OnMenuOpened(CQdMenu& menu);
  // Writes the user's unit choices into the settings file.
  void SaveUnitSelections();

  // The service mode (ServiceMode.h): on from construction when the private
  // setting "StartServiceMode" is not 0; command 1097 switches it, timer 12
  // ticks end it. Null (and off) when the object is not valid.
  bool IsServiceMode() const;
  CServiceMode* GetServiceMode() const { return serviceMode_.get(); }
  int OnServiceModeCommand();
  void OnServiceModeTimer();

 private:
  void Build();

  uint16_t valid_ = 0;
  std::unique_ptr<CIniSettings> settings_;
  CFileSpec programFile_;
  CFileSpec settingsFile_;
  std::unique_ptr<CServiceMode> serviceMode_;
};

extern CDefaults* g_pDefaults;

// Creates the defaults of the running program and publishes them as g_pDefaults.
CDefaults* CreateDefaults();
void DeleteDefaults();

// Hooks of the layers above.
// Report headers' logo picture and the report style file (reports framework).
void SetReportFileHooks(std::function<void(const CFileSpec&)> setLogoFile,
                        std::function<void(const CFileSpec&)> setStyleFile);
// The report-style dialog, run modally over the main window (command 1031).
void SetReportStyleDialog(std::function<void()> show);
// What the service mode needs of the main window (access-code dialog, timer
// 12, the notice when it ends); installed before the defaults are created.
// The clock and application flag 6 are filled in when not given.
void SetServiceModeHooks(CServiceMode::Hooks hooks);
void ResetDefaultsHooksForTests();

enum : unsigned { IDC_REPORT_STYLE = 1031, IDC_SERVICE_MODE = 1097 };
