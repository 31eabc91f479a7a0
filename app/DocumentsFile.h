// Finding the settings file (and with it the documents root) of a program:
// first the program's documents key of the system-wide, then of the user's
// registry file (RegistryFile.h), then the folder "Quorvane" in the public
// documents or the documents folder (else the desktop) as the place offered
// to the user, who is asked to pick the file. The pick is remembered in the
// user's registry file. Also called directly by the event log, the crash hook
// and other units that need the settings file before the defaults exist.
#pragma once
#include <functional>

#include "core/FileSpec.h"
#include "services/RegistryFile.h"

// What the user is asked for when no settings file was found.
struct SDocumentsFileRequest {
  CStr message;           // why the user is asked (message 3761)
  CStr title;             // the dialog's title (message 3762)
  CStr fileName;          // only files of exactly this name are offered
  CStr defaultExtension;  // "ini"
  CFileSpec initial;      // the offered file: the candidate folder with that name
  CStr note;              // what the file is and what its folder becomes (message 3852)
};
// Shows the file dialog; true with the chosen path, false when cancelled.
using DocumentsFilePicker = std::function<bool(const SDocumentsFileRequest&, CFileSpec& chosen)>;
// The start-up installs the GUI's picker; without one the question is logged
// and answered as cancelled.
void SetDocumentsFilePicker(DocumentsFilePicker picker);

// The settings file's name for a program file: its stem with ".ini".
CStr SettingsFileName(const CFileSpec& programFile);
// The documents key of a program: "SOFTWARE\Quorvane\<stem>\documents\".
CStr DocumentsRegistryKey(const CFileSpec& programFile);

// The settings file's path, or an empty path. An empty spec stands for the
// running program file.
CFileSpec LocateDocumentsFile(CFileSpec spec);
// The registry step of LocateDocumentsFile for one root.
CFileSpec FindDocumentsFileInRegistry(ERegistryRoot root, const CFileSpec& programSpec,
                                      const CStr& settingsFileName);

enum : unsigned {
  IDS_SETTINGS_FILE_NOT_FOUND = 3761,
  IDS_SETTINGS_FILE_TITLE = 3762,
  IDS_SETTINGS_FILE_NOTE = 3852,       // %s the settings file's name
  IDS_SETTINGS_FILE_NOT_CHOSEN = 3853, // %s the settings file's name
  IDS_SETTINGS_FILE_TYPE = 3854,       // %s the settings file's name
  IDS_SETTINGS_FILE_OK = 3855,
};
