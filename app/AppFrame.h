// CAppFrame: the program's MDI main window as far as the start-up, the menu
// commands and the document commands need it: the registries of what the
// user can open and create (document type -> wildcard and flags, family ->
// its wildcards and types), the open document windows, the routing of the
// menu's commands into the program's CQdMenu, and the close sequence. It is
// the least main frame; the full one (pictures, placement keeper, start-up
// units, export functions) takes its place without a change to the start-up.
//
// The commands of the frame (help, save, close, open, new, save as) are
// in FrameCommands.cpp, FrameOpen.cpp and FrameSaveAs.cpp.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/FAttrGroup.h"
#include "platform/ui/MainFrame.h"

class CQdMenu;
class CDocumentWindow;
class CCoordSubset;
class CSampleBase;
struct zEvent;

struct SAppFileType {
  uint8_t sampleType = 0;
  uint8_t stampAppName = 0;
  CStr wildcard;
};

struct SAppFamilyType {
  CStr wildcard;
  uint16_t typeId = 0;
  // One entry per wildcard, letter case not counted.
  bool operator<(const SAppFamilyType& o) const;
};

// The file dialogs of the frame's commands: the paths chosen, in selection
// order; empty when cancelled. Installed by the window layer (or a scripted
// run); without one every dialog counts as cancelled.
struct SFileChoice {
  bool save = false;
  CStr title;
  CFileSpec initial;
  std::vector<CStr> patterns;  // "*.SMP" ...
};
using FileChooser = std::function<std::vector<CFileSpec>(const SFileChoice& choice)>;
void SetFileChooser(FileChooser chooser);
std::vector<CFileSpec> ChooseFiles(const SFileChoice& choice);

class CAppFrame : public plat::MainFrame {
 public:
  explicit CAppFrame(uint16_t iconId = 201);
  ~CAppFrame() override;

  static CAppFrame* Get();  // the program's main window, or null

  // The start-up's steps.
  bool LoadFrame(const CStr& title);
  void SetMenu(CQdMenu* menu) { menu_ = menu; }
  CQdMenu* GetMenu() const { return menu_; }
  int FinishCreate();
  void RestoreWindowPosition();

  // Registries.
  void RegisterFileType(uint16_t familyType, uint16_t typeId, const CStr& wildcard, bool sampleType, bool stamp);
  void RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard);
  void SetFileTypeFlags(uint16_t typeId, uint32_t flags);
  uint32_t GetFileTypeFlags(uint16_t typeId) const;
  uint32_t GetCombinedFlags() const { return combinedFlags_; }
  void AddStateCommandIds(std::initializer_list<int> ids);
  const std::vector<int>& GetStateCommandIds() const { return stateCommands_; }
  bool IsSampleWildcard(const CFileSpec& path) const;
  const std::map<uint16_t, SAppFileType>& GetFileTypes() const { return fileTypes_; }
  const std::map<uint16_t, std::set<SAppFamilyType>>& GetFamilies() const { return families_; }
  // (type, found) for a path's extension, narrowed to the types the document matches or holds.
  std::pair<uint16_t, bool> FindTypeByWildcard(const CFileSpec& path, const CCoordSubset* document) const;

  // Open document windows.
  void AddModelessOwner(CDocumentWindow* container);
  void RemoveModelessOwner(CDocumentWindow* container);
  const std::vector<CDocumentWindow*>& GetContainers() const { return containers_; }
  CDocumentWindow* GetActiveContainer(uint16_t typeId, bool ownLevel) const;
  CDocumentWindow* FindContainerByFile(const CFileSpec& path) const;
  bool IsFileOpen(const CFileSpec& path) const { return FindContainerByFile(path) != nullptr; }
  bool CloseAllContainers();

  // Files created as new documents and not yet on disk.
  void RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes);
  CStr GetOpenFileAttribute(const CFileSpec& path, uint16_t index) const;
  void UnregisterOpenFile(const CFileSpec& path);
  bool IsOpenNewFile(const CFileSpec& path) const;

  // Document commands (Parts of the open and save-as commands).
  uint16_t ChooseDocumentType(const CFileSpec& pattern, bool titled, bool& chosen);
  uint16_t SelectDocumentType(uint16_t family, uint16_t type, bool& chosen);
  void OpenFiles(const std::vector<CFileSpec>& files);
  CDocumentWindow* OpenNewDocument(std::unique_ptr<CCoordSubset> document);
  int SaveContainerAs(CDocumentWindow* container, bool reopen);
  bool SaveIfRegistered(CDocumentWindow* container, bool reopen);
  CFileSpec AskSaveName(CCoordSubset* document);
  CDocumentWindow* ReopenAsType(CDocumentWindow* container, uint16_t type, const CFileSpec& path);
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
  // The window menu, brought up to date each time the menu opens.
  void RebuildWindowMenu();
  const std::vector<plat::ChildFrame*>& GetWindowOrder() const { return windowOrder_; }
  // Enabling rules, run when the menu opens.
  void UpdateCommandState();
  void UpdateSaveCommands(bool restricted);

  // "menu.txt" beside the help file: the extra entries of the last menu.
  void ReadMenuText(const CFileSpec& menuFile);
  const std::vector<CFileSpec>& GetExtraEntries() const { return extraEntries_; }

  // The program-wide closing flag (raised by the close sequence, never lowered).
  static bool IsClosing();
  // Runs the close sequence; true when the frame closed.
  bool CloseFrame();

 protected:
  void OnClose() override;
  void OnDropFiles(const std::vector<std::string>& paths) override;

 private:
  int OpenShell(const CFileSpec& file, unsigned failMessage);
  void ReapContainers();
  void RegisterDocumentCommands();

  CQdMenu* menu_ = nullptr;
  std::vector<CDocumentWindow*> containers_;
  std::vector<std::unique_ptr<CDocumentWindow>> owned_;
  std::vector<CFileSpec> extraEntries_;
  std::map<uint16_t, SAppFileType> fileTypes_;
  uint32_t combinedFlags_ = 0;
  std::map<uint16_t, uint32_t> flags_;
  uint16_t iconId_;
  std::vector<int> stateCommands_;
  std::map<CStr, CFAttrGroup> openNewFiles_;
  CFileSpec defaultOpenFile_;
  std::map<uint16_t, std::set<SAppFamilyType>> families_;
  bool saveAsSubscribed_ = false;
  std::vector<plat::ChildFrame*> windowOrder_;
  int windowPopup_ = 2;  // File, View, Window, Help
  bool closed_ = false;

  friend class CDocumentWindow;
};

// The frame's command ids.
enum : unsigned {
  ID_FILE_SAVE_AS = 1000,
  ID_FILE_SAVE_ALL = 1001,
  ID_FILE_SAVE = 1002,
  ID_FILE_CLOSE = 1003,
  ID_FILE_CLOSE_ALL = 1004,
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
  IDS_NO_TYPE_FOR_NAME = 1406,     // %s file name
  IDS_SAVE_FIELD_ERROR = 1711,
  IDS_TARGET_IS_DEFAULT = 1772,    // %s file name
  IDS_OPEN_FAILED_PATH = 2719,     // %s compact path
  IDS_OPEN_TITLE = 1613,
  IDS_SAVE_AS_TITLE = 10701,
  IDS_SPC_CHOICE_TITLE = 1386,
  IDS_DEFAULT_CHOICE_TITLE = 2928,
  IDS_COMBINED_FILTER = 1330,
};

// The maker's web page (command 1311).
inline constexpr char16_t kMakerWebAddress[] = u"https://www.quorvane.example/";
