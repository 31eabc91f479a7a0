// CFileSubsystem: the document layer's application-wide state, reached
// through g_pFileSubsystem: the file manager of open documents, the 22
// default folders (directory kinds) with their remembered settings, the
// default document of every data type, the report lists of the families,
// three background step queues, and the application file options of the
// profile file (option presentation, degas conditions, shield warning, edit
// view, cup properties, asphalt option, splash, default output destinations).
// Created once at start-up; writes its options back when destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/FileSelectorInfo.h"

class CSampleBase;
class CMenuState;

// A report list of a family, owned by the file subsystem once registered.
class CRegisteredReportList {
 public:
  virtual ~CRegisteredReportList() = default;
  virtual void SetListId(uint16_t id) = 0;
  virtual void Reset() = 0;
};

// A background step queue of the application (kinds 2, 4 and 8).
class CIdleQueueHandle {
 public:
  virtual ~CIdleQueueHandle() = default;
};

// Where the default documents come from: the application's families, one
// after the other (mode 3). Null when there is none (left).
class CDefaultDocumentSource {
 public:
  virtual ~CDefaultDocumentSource() = default;
  virtual CSampleBase* CreateFirstDefault(CFileSpec& path) = 0;
  virtual CSampleBase* CreateNextDefault(CFileSpec& path) = 0;
};

enum : int {
  DIRKIND_SAMPLE = 1,
  DIRKIND_METHOD = 2,
  DIRKIND_COUNT = 22,
};

// The event-log entries of the options' lock and unlock.
enum : unsigned { IDS_LOG_OPTIONS_LOCKED = 27412, IDS_LOG_OPTIONS_UNLOCKED = 27413 };

enum : int {
  ID_USERTYPE_EXTENDED = 1092,
  ID_USERTYPE_RESTRICTED = 1093,
  ID_USERTYPE_STANDARD = 1094,
  ID_USERTYPE_EXTENDED_OPEN = 1095,
  ID_TOGGLE_SPLASH = 1096,
  ID_TOGGLE_EDIT_VIEW = 1102,
  ID_TOGGLE_CUP = 1103,
  ID_TOGGLE_ASPHALT = 1104,
  ID_BALANCE_EDITOR = 1105,
  ID_TOGGLE_DEGAS = 1183,
  ID_TOGGLE_SHIELD = 1184,
};

class CFileSubsystem {
 public:
  // Creates the process-wide file manager with the application's name.
  explicit CFileSubsystem(const CStr& appName);
  virtual ~CFileSubsystem();
  CFileSubsystem(const CFileSubsystem&) = delete;
  CFileSubsystem& operator=(const CFileSubsystem&) = delete;

  void InitDirectoryInfos();
  virtual void SetupMenuProcessing();
  bool CreateDefaultDocuments(CDefaultDocumentSource& app);
  bool WantsSplash() const;
  void LoadOptions();
  void SaveOptions() const;

  bool IsValid() const { return valid_ != 0; }
  void SetValid(bool v) { valid_ = v ? 1 : 0; }

  CFileSelectorInfo& GetDirectoryInfo(int kind);
  CFileSelectorInfo& GetDirectoryInfoById(int kind) { return GetDirectoryInfo(kind); }
  CFileSelectorInfo& GetDirectoryInfoForKind(int fileKind);
  CFileSelectorInfo& GetDirectoryInfoForKindWrap(int fileKind) { return GetDirectoryInfoForKind(fileKind); }
  // The information of a file type: its library when it has one whose file
  // exists, else that of the directory kind of its first file-kind row.
  CFileSelectorInfo& GetFileTypeDirectoryInfo(int fileType);
  // The display text of that information (a library's whole path).
  CStr GetFileTypeDirectory(int fileType);
  // The folder where files of the type are looked for and saved: a library's
  // default save folder, else the directory kind's folder. For callers that
  // need a folder, not a place a file dialog can show.
  // Within a run of a CStableFilesScope the first answer of the run stands,
  // unless the program changes a library meanwhile (a run over thousands of
  // samples asks it for each); outside one it is asked afresh.
  CStr GetFileTypeFolder(int fileType);
  // Every folder where files of the type are looked for: a library's
  // folders in its order, else the type's one folder.
  std::vector<CStr> GetFileTypeFolders(int fileType);
  // The current folder of the file kinds of a lookup key (a file kind's
  // file type), as the user sees it.
  CStr GetFolderForLookupKey(int lookupKey) { return GetFileTypeFolder(lookupKey); }
  CStr GetSampleDirectory() { return GetDirectoryInfoDisplay(GetDirectoryInfo(DIRKIND_SAMPLE)); }
  // The folder the dialogs of one sample family (its family key, the type id
  // of its samples) propose for its samples: the last folder chosen for that
  // family's samples. A family with none remembered yet gets the samples
  // folder when that folder holds samples of the family or is the samples
  // folder's default, else the default below the documents root: the folder
  // another family's files went to is not where this family's go.
  CStr GetFamilySampleFolder(uint16_t family);
  // Remembers the folder chosen for the family's samples (in the settings).
  void SetFamilySampleFolder(uint16_t family, const CStr& folder);

  CSampleBase* GetDefaultSample(uint16_t dataId) const;
  // The type id of the default sample whose file is the path, 0 when none.
  uint16_t FindDefaultSampleTypeByFile(const CFileSpec& path) const;
  uint16_t GetDefaultDocumentType(const CFileSpec& path) const { return FindDefaultSampleTypeByFile(path); }
  CStr GetDefaultAppName(uint16_t dataId) const;
  void UpdateNextSampleNames(const CStr& folder);
  // Whether the document is one of the default samples (the general one
  // included), whose counters number the new samples of the families.
  bool IsDefaultDocument(const CSampleBase* doc) const;
  // The families' default samples draw their sample ids from one range: each
  // keeps its counter in its own file, and every default sample whose ids
  // have the same pattern (and whose files the same extension) holds the same
  // next number, so that a gas-adsorption sample and a chemisorption sample
  // never share an id. ShareSequence gives the number of a default sample
  // that moved on (or wrapped round) to the others and stores it in their
  // files; AlignSharedRange, at the start, sets each group to the highest
  // number any of it holds (files written by a program that counted each
  // family by itself).
  void ShareSequence(CSampleBase* from);
  void AlignSharedRange();
  const std::map<uint16_t, CSampleBase*>& GetDefaultDocuments() const { return defaults_; }

  // The file kinds registered at start-up (application name, category key).
  void RegisterFileKind(const SFileKind& kind) { fileKinds_.push_back(kind); }
  const std::vector<SFileKind>& GetRegisteredFileKinds() const { return fileKinds_; }
  int32_t GetKindCategory(const CStr& name) const;
  int32_t GetFileCategory(const CFileSpec& path) const;
  bool IsFileOfCategory(const CFileSpec& path, int32_t category) const;
  bool IsCategory1File(const CFileSpec& path) const { return IsFileOfCategory(path, 1); }
  bool IsCategory2File(const CFileSpec& path) const { return IsFileOfCategory(path, 2); }

  CRegisteredReportList* AddReportList(uint16_t id, CRegisteredReportList* list);
  CRegisteredReportList* GetReportList(uint16_t id) const;
  CIdleQueueHandle* GetInterruptRegistry() const { return queues_[1].get(); }

  // Options.
  int GetUserType() const { return userType_; }
  // Sets the user type (1 extended, 0 otherwise) and stores it ("UserType").
  void SetUserType(int type);
  bool IsRestrictUser() const { return restrictUser_ != 0; }
  bool ShowDegasConditions() const { return showDegas_; }
  bool WarnIfNoShield() const { return warnShield_; }
  bool AlwaysOpenEditView() const { return alwaysEditView_; }
  std::optional<bool> ShowCupProperties() const { return showCup_; }
  std::optional<bool> ShowAsphaltOption() const { return showAsphalt_; }
  int& UntitledCounter() { return untitled_; }
  uint16_t GetReportDest() const { return reportDest_; }
  uint16_t GetPrintDest() const { return printDest_; }
  uint16_t GetListDest() const { return listDest_; }
  uint16_t GetExportDest() const { return exportDest_; }
  void SetExportDest(uint16_t kind) { exportDest_ = kind; }

  // Menu handlers (bound by SetupMenuProcessing; open for tests).
  void UpdateMenu(CMenuState& menu);
  void OnUserTypeCommand(int commandId);
  void OnToggle(int commandId);

 private:
  CStr FindFileTypeFolder(int fileType);
  uint16_t valid_ = 0;
  std::map<int, std::shared_ptr<CFileSelectorInfo>> directories_;
  uint16_t reportDest_ = 0, printDest_ = 0, listDest_ = 0, exportDest_ = 2;
  int userType_ = 0;
  uint16_t restrictUser_ = 0;
  std::map<uint16_t, std::unique_ptr<CRegisteredReportList>> reportLists_;
  CSampleBase* generalDefault_ = nullptr;
  std::map<uint16_t, CSampleBase*> defaults_;
  // Every default sample once (the general one is among the families' too).
  std::vector<CSampleBase*> DefaultSamplesOnce() const;
  // Set while a number is being shared: the saves it makes come back
  // through the program's notice of written default samples.
  bool sharing_ = false;
  bool showDegas_ = true;
  bool warnShield_ = true;
  bool alwaysEditView_ = false;
  std::optional<bool> showCup_;
  std::optional<bool> showAsphalt_;
  int untitled_ = 0;
  std::unique_ptr<CIdleQueueHandle> queues_[3];
  std::vector<SFileKind> fileKinds_;
};

// The process-wide file subsystem; null before start-up and after exit.
extern CFileSubsystem* g_pFileSubsystem;

// The libraries of the file types, installed by the window layer that keeps
// them: the information of a type's library (null when the type has none
// whose file exists) and its default save folder (empty when none exists).
struct SFileTypeLibrarySource {
  std::function<CFileSelectorInfo*(int fileType)> info;
  std::function<CFileSpec(int fileType)> saveFolder;
};
void SetFileTypeLibrarySource(SFileTypeLibrarySource source);
// The program made, changed or removed a library file: answers kept for a
// run of a CStableFilesScope are asked again.
void NoteFileTypeLibrariesChanged();

// The application's queues: the installed maker, or none.
void SetIdleQueueFactory(std::function<std::unique_ptr<CIdleQueueHandle>(uint32_t kind)> factory);
