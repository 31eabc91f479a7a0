// CMainFrameBase: the program's single MDI main window and the registry of
// what the user can open: document types with their wildcards and families,
// the command flags of each type, the export functions of the families, the
// files opened as new documents and not yet on disk, and the open document
// containers. It paints its client area, opens dropped files of known kinds,
// routes menu commands into the CQdMenu, serves the commands of the File,
// Window and Help menus, restores its placement ("MainWinPos") and runs the
// ordered close.
//
// Other windows reach it with a typed posted message (PostTransfer): the
// main window never takes an object from a numbered message's parameter.
//
// The commands live beside this file: FrameCommands.cpp (save, close,
// help, enabling rules), FrameOpen.cpp (new, open, document types),
// FrameSaveAs.cpp, WindowMenu.cpp, MenuText.cpp and AboutDlg.cpp.
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleBase.h"
#include "forms/Container.h"
#include "platform/ui/MainFrame.h"
#include "services/ui/AutoReposition.h"

class CQdMenu;
class CCoordSubset;
class CFileSelector;
struct SFileSelectParams;
class CFileSelectorInfo;
class CReportDest;
class CExportOptions;
struct zEvent;
namespace plat {
class ChildFrame;
}

// A pending transfer of the report layer that completes on the UI thread.
class IPendingTransfer {
 public:
  virtual ~IPendingTransfer() = default;
  virtual void CompletePendingTransfer(unsigned message) = 0;
};
// The typed message that carries one to the main window (messages 1524-1543).
struct SPendingTransferMessage {
  unsigned message = 0;
  std::shared_ptr<IPendingTransfer> transfer;
};

struct SFileTypeEntry {
  uint8_t sampleType = 0;
  uint8_t stampAppName = 0;
  CStr wildcard;
};

struct SFamilyTypeEntry {
  CStr wildcard;
  uint16_t typeId = 0;
  // One entry per wildcard, letter case not counted.
  friend bool operator<(const SFamilyTypeEntry& a, const SFamilyTypeEntry& b) {
    return a.wildcard.CollateNoCase(b.wildcard) < 0;
  }
};

// An export function of a family: false stops an export run.
using ExportFunction =
    std::function<bool(const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions* options)>;

enum : unsigned { kMsgUnitFirst = 1334, kMsgUnitLast = 1344, kMsgTransferFirst = 1524, kMsgTransferLast = 1543 };

class CMainFrameBase : public plat::MainFrame, public CBaseEvtNotify<CSampleBase>, public IContainerRegistry {
 public:
  using WizardFactory = std::function<void()>;
  explicit CMainFrameBase(uint16_t iconId = 201, WizardFactory wizard = nullptr);
  ~CMainFrameBase() override;

  static CMainFrameBase* Get();  // the program's main window, or null

  // Creates the window (hidden), loads the pictures from the program folder
  // and accepts dropped files.
  bool CreateFrame(const CFileSpec& programDir, const CStr& title = u"zadoravo");
  void SetMenu(CQdMenu* menu) { menu_ = menu; }
  CQdMenu* GetMenu() const { return menu_; }
  // The menu additions and the frame's commands; always 1.
  virtual int FinishCreate();
  void RestoreWindowPosition(const CFileSpec& settingsFile);

  // Open containers.
  void AddModelessOwner(CContainer* c) override;
  void RemoveModelessOwner(CContainer* c) override;
  CContainer* GetActiveContainer(uint16_t typeId, bool ownLevel);
  CContainer* FindContainerByFile(const CFileSpec& path);
  bool IsFileOpen(const CFileSpec& path) { return FindContainerByFile(path) != nullptr; }
  CContainer* FindContainerByType(uint16_t typeId);
  const std::vector<CContainer*>& GetContainers() const { return containers_; }
  virtual int CloseAllContainers(bool flag);

  // Registries.
  void RegisterFileType(uint16_t familyTypeId, uint16_t typeId, const CStr& wildcard, bool sampleType, bool stampAppName);
  void RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard);
  void SetFileTypeFlags(uint16_t typeId, uint32_t flags);
  uint32_t GetFileTypeFlags(uint16_t typeId) const;
  void AddStateCommandIds(std::initializer_list<int> ids);
  const std::vector<int>& GetStateCommandIds() const { return stateCommandIds_; }
  bool IsSampleWildcard(const CFileSpec& path) const;
  const std::map<uint16_t, std::set<SFamilyTypeEntry>>& GetFamilies() const { return families_; }
  const std::map<uint16_t, SFileTypeEntry>& GetFileTypes() const { return fileTypes_; }
  // (type, found) for a path's extension, narrowed to the types the document matches or holds.
  std::pair<uint16_t, bool> FindTypeByWildcard(const CFileSpec& path, const CCoordSubset* document) const;
  void SetExportFunctions(const std::map<int, ExportFunction>& functions);
  const std::map<int, ExportFunction>& GetExportFunctions() const { return exportFunctions_; }
  // The OR of every type's command flags; samples test their status against it.
  uint32_t combinedCommandFlags = 0;

  // Files created where no file exists yet.
  void RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes);
  CStr GetOpenFileAttribute(const CFileSpec& path, uint16_t attribute) const;
  void UnregisterOpenFile(const CFileSpec& path) override;
  bool IsOpenNewFile(const CFileSpec& path) const;

  // Document commands: creating, opening and saving under a new name.
  virtual uint16_t ChooseTypeForNewSample(bool& chosen);
  virtual uint16_t ChooseDocumentType(const CFileSpec& pattern, bool titled, bool& chosen);
  virtual uint16_t ChooseTypeForDefaultSample(bool& chosen);
  virtual int RunMethodWizard(zEvent* e);
  uint16_t SelectDocumentType(uint16_t family, uint16_t type, bool& chosen);
  // Opens files (dropped, chosen); a file already open activates its container.
  virtual void OpenFiles(const std::vector<CFileSpec>& files);
  // After an opened document's window: the model name of its file brought
  // up to date, and a warning when it comes from the other model line.
  void CheckOpenedModel(CCoordSubset& document);
  CContainer* OpenNewDocument(std::unique_ptr<CCoordSubset> document);
  // A new sample of the type named after its default sample, which moves on
  // to its next name; null (with message 1397) when none could be made.
  std::unique_ptr<CCoordSubset> NewSampleFromDefault(uint16_t type);
  // Where the open command starts: the samples folder, with the pattern of
  // samples as its name (no name of a sample that does not exist).
  CFileSpec InitialOpenPath();
  // The family (its key) whose documents include the type; 0 when none.
  uint16_t FamilyOfType(uint16_t type) const;
  // The folder the family of a sample type proposes for its samples, and the
  // folder chosen for them remembered for that family.
  CStr SampleFolderForType(uint16_t type);
  void RememberSampleFolder(uint16_t type, const CStr& folder);
  // 0 nothing saved, 1 saved under the same name, 2 under a new one, 3 as a sub-file.
  int SaveContainerAs(CContainer* container, bool reopen);
  bool SaveIfRegistered(CContainer* container, bool reopen) override;
  CFileSpec AskSaveName(CCoordSubset* document);
  CContainer* ReopenAsType(CContainer* container, uint16_t type, const CFileSpec& path);
  // The family choice for several candidates (the dialog; tests replace it).
  using TypeChoice = std::function<uint16_t(const std::vector<uint16_t>& types, const CStr& title)>;
  static void SetTypeChoice(TypeChoice choice);

  // Menu commands.
  int OnSaveAs(zEvent*);
  int OnSaveAll(zEvent*);
  int OnSave(zEvent*);
  int OnCloseDocument(zEvent*);
  int OnCloseAll(zEvent*);
  int OnOpen(zEvent*);
  int OnNewSample(zEvent*);
  int OnEditDefaultSample(zEvent*);
  int OnWebPage(zEvent*);
  int OnManual(zEvent*);
  int OnVideos(zEvent*);
  int OnHelp(zEvent*);
  int OnAbout(zEvent*);
  int OnExtraEntry(zEvent*);
  int OnExit(zEvent*);
  int OnShowLog(zEvent*);
  int OnWindowCommand(zEvent*);
  int OnWindowArrange(zEvent*);
  // Commands over many files (MainFrameBatch.cpp).
  int OnImport(zEvent*);
  int OnExport(zEvent*);
  int OnReportRun(zEvent*);
  void UpdateBatchCommandState();
  // Imports data set `index` of a foreign file into a new sample at target
  // (or "stem-N" beside it when the source holds several). Answers the
  // source's number of data sets, 0 when nothing was imported. A target the
  // user agreed to replace (replace) is overwritten only once the new file is
  // complete. type: 901 or 907 when such a document should be opened.
  int ImportSampleFile(const CFileSpec& source, int index, const CFileSpec& target, CStr& messages, bool& reported,
                       uint16_t& type, bool replace = false);
  static CStr FormatImportLine(const CFileSpec& source, const CFileSpec& target, const CStr& detail);
  // The window menu, brought up to date each time the menu opens.
  void RebuildWindowMenu();
  const std::vector<plat::ChildFrame*>& GetWindowOrder() const { return windowOrder_; }
  // Enabling rules, run when the menu opens.
  virtual void UpdateCommandState();
  // While the options are locked, the commands that change them are greyed.
  void SetOptionsRestricted(bool restricted);
  void UpdateSaveCommands(bool restricted);

  // "menu.txt" beside the help file: the extra entries of the last menu.
  void ReadMenuText(const CFileSpec& menuFile);
  const std::vector<CFileSpec>& GetExtraEntries() const { return extraEntries_; }

  plat::Size GetChildBarSize() const;
  // Shows the message, then closes even when containers refuse — except one
  // that refused while it holds unsaved edits.
  // unattended: the close of an ending desktop session (a signal), which
  // nobody may be there to answer: every question takes its safe answer.
  void PostClose(unsigned messageId, bool unattended = false);
  bool IsClosingRequested() const { return closingRequest_ != 0; }
  // The program-wide closing flag (raised by the close sequence, never lowered).
  static bool IsProgramClosing();
  static void ResetProgramClosingForTests();
  // The end of the desktop session: true lets it end.
  bool QueryEndSession();

  // Typed messages from other windows.
  bool PostTransfer(unsigned message, std::shared_ptr<IPendingTransfer> transfer);

  CAutoReposition& GetPlacementKeeper() { return placement_; }
  int GetBackgroundMissing() const { return backgroundMissing_; }
  int GetCentreMissing() const { return centreMissing_; }
  // A sample file was written: a family's default sample saved over its
  // own file refreshes its naming and saves itself once.
  void OnNotify(const CFileSpec& path) override;

 protected:
  void OnClose() override;
  void OnDropFiles(const std::vector<std::string>& paths) override;
  void OnMessage(unsigned message, int64_t wParam, int64_t lParam) override;
  void OnSize(int cx, int cy) override { InvalidateWindow(true); }

 private:
  int OpenShell(const CFileSpec& file, unsigned failMessage);
  void RegisterDocumentCommands();

  uint16_t closingRequest_ = 0;
  bool unattendedClose_ = false;
  uint16_t closingMessage_ = 0;
  int backgroundMissing_ = 1, centreMissing_ = 1;
  std::vector<CContainer*> containers_;
  std::vector<plat::ChildFrame*> windowOrder_;
  std::vector<CFileSpec> extraEntries_;
  CAutoReposition placement_;
  std::map<uint16_t, SFileTypeEntry> fileTypes_;
  std::map<uint16_t, uint32_t> commandFlags_;
  std::map<int, ExportFunction> exportFunctions_;
  uint16_t iconId_;
  WizardFactory wizard_;
  std::vector<int> stateCommandIds_;
  std::map<CStr, CFAttrGroup> openNewFiles_;
  uint8_t writeGuard_ = 0;
  CFileSpec defaultOpenFile_{u"*.SMP"};
  // While the open command runs: the name the next sample would get in its
  // folder (a new sample typed under that name is the single-default case).
  CFileSpec openInitialPath_;
  std::map<uint16_t, std::set<SFamilyTypeEntry>> families_;
  CQdMenu* menu_ = nullptr;
  bool saveAsSubscribed_ = false;
  bool reportRunRegistered_ = false;
  bool exportRegistered_ = false;
  int windowPopup_ = 3;  // File, View, Calibration, Window, Help
};

int GetReportFrameResourceId(int familyCode);

// A file selector of the wanted kind and folder, with no status restriction
// and the main window as parent; the caller owns it.
// The parameters must outlive the selector.
std::unique_ptr<CFileSelector> MakeFileSelector(SFileSelectParams& params, const CFileSpec& initial,
                                                CFileSelectorInfo* directory);

// The frame's command ids.
enum : unsigned {
  ID_FILE_SAVE_AS = 1000,
  ID_FILE_SAVE_ALL = 1001,
  ID_FILE_SAVE = 1002,
  ID_FILE_CLOSE = 1003,
  ID_FILE_CLOSE_ALL = 1004,
  ID_FILE_EXPORT = 1016,
  ID_FILE_REPORT_RUN = 1018,
  ID_FILE_EDIT_DEFAULT = 1033,
  ID_FILE_OPEN = 1035,
  ID_VIEW_LOG = 1091,
  ID_FILE_NEW_SAMPLE = 1293,
  ID_HELP_WEB = 1311,
  ID_HELP_MANUAL = 1312,
  ID_HELP_VIDEOS = 1313,
  ID_EXTRA_FIRST = 1400,
  ID_APP_EXIT = 57665,
  ID_WINDOW_NEXT = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE = 57651,
  ID_WINDOW_FIRST = 65280,
  ID_WINDOW_MORE = 65289,
  ID_APP_ABOUT = 57664,
  ID_HELP_INDEX = 57670,
};

// Messages and strings of the frame's commands.
enum : unsigned {
  IDS_SHELL_FILE_FAILED = 1402,    // %s path, %d result
  IDS_SHELL_WEB_FAILED = 1953,     // %s address, %d result
  IDS_DOC_NOT_CREATED = 1397,      // %s file stem
  IDS_OTHER_MODEL = 1400,          // %s model
  IDS_SAVE_FAILED = 1405,          // %s compact path
  IDS_SAVE_NO_SPACE = 10376,       // %s compact path: no space left on the disk
  IDS_SAVE_TOO_LARGE = 10377,      // %s compact path: past the limit on file sizes
  IDS_NO_TYPE_FOR_NAME = 1406,     // %s file name
  IDS_SAVE_FIELD_ERROR = 1711,
  IDS_SAVE_FIELD_IN_ERROR = 27200,
  IDS_TARGET_IS_DEFAULT = 1772,    // %s file name
  IDS_SAVE_NOT_ALLOWED = 3661,     // %s file name, %s the user's text
  IDS_OPEN_FAILED_PATH = 2719,     // %s compact path
  IDS_OPEN_TITLE = 1613,
  IDS_SAVE_AS_TITLE = 10701,
  IDS_SPC_CHOICE_TITLE = 1386,
  IDS_DEFAULT_CHOICE_TITLE = 2928,
  IDS_COMBINED_FILTER = 1330,
  IDS_OPEN_FAILED_REASON = 10740,  // %s path, %s reason
  IDS_OPEN_REASON_EMPTY = 10741,
  IDS_OPEN_REASON_FOREIGN = 10742,
  IDS_OPEN_REASON_TRUNCATED = 10743,
  IDS_OPEN_REASON_DIRECTORY = 10744,
  IDS_OPEN_REASON_NO_SAMPLE = 10745,
};

// The maker's web page (command 1311).
inline constexpr char16_t kMakerWebAddress[] = u"https://www.quorvane.example/";
