// CMainFrameBase: the program's single MDI main window and the registry of
// what the user can open: document types with their wildcards and families,
// the command flags of each type, the files opened as new documents and not
// yet on disk, and the open document containers. It paints its client area,
// opens dropped files of known kinds, routes menu commands into the CQdMenu,
// restores its placement ("MainWinPos") and runs the ordered close.
//
// Other windows reach it with a typed posted message (PostTransfer): the
// main window never takes an object from a numbered message's parameter.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleBase.h"
#include "platform/ui/MainFrame.h"
#include "services/ui/AutoReposition.h"

class CContainer;
class CQdMenu;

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
  friend bool operator<(const SFamilyTypeEntry& a, const SFamilyTypeEntry& b) {
    return a.wildcard.CollateNoCase(b.wildcard) < 0;
  }
};

enum : unsigned { kMsgUnitFirst = 1334, kMsgUnitLast = 1344, kMsgTransferFirst = 1524, kMsgTransferLast = 1543 };

class CMainFrameBase : public plat::MainFrame, public CBaseEvtNotify<CSampleBase> {
 public:
  using WizardFactory = std::function<void()>;
  CMainFrameBase(uint16_t iconId, WizardFactory wizard);
  ~CMainFrameBase() override;

  // Creates the window (hidden), loads the pictures from the program folder
  // and accepts dropped files.
  bool CreateFrame(const CFileSpec& programDir, const CStr& title = u"zadoravo");
  virtual int FinishCreate(CQdMenu* menu);
  virtual void UpdateCommandState() {}
  virtual int CloseAllContainers(bool flag);
  // Opens files (dropped, chosen); the base keeps the list for its caller.
  virtual void OpenFiles(const std::vector<CFileSpec>& files) { lastOpened_ = files; }
  void RestoreWindowPosition(const CFileSpec& settingsFile);

  // Open containers.
  void AddModelessOwner(CContainer* c);
  void RemoveModelessOwner(CContainer* c);
  CContainer* GetActiveContainer(uint16_t typeId, bool ownLevel);
  CContainer* FindContainerByFile(const CFileSpec& path);
  bool IsFileOpen(const CFileSpec& path) { return FindContainerByFile(path) != nullptr; }
  CContainer* FindContainerByType(uint16_t typeId);
  const std::vector<CContainer*>& GetContainers() const { return containers_; }

  // Registries.
  void RegisterFileType(uint16_t familyTypeId, uint16_t typeId, const CStr& wildcard, bool sampleType, bool stampAppName);
  void RegisterTypeWildcard(uint16_t typeId, const CStr& wildcard);
  void SetFileTypeFlags(uint16_t typeId, uint32_t flags);
  uint32_t GetFileTypeFlags(uint16_t typeId) const;
  void AddStateCommandIds(std::initializer_list<int> ids);
  bool IsSampleWildcard(const CFileSpec& path) const;
  const std::map<uint16_t, std::set<SFamilyTypeEntry>>& GetFamilies() const { return families_; }
  const std::map<uint16_t, SFileTypeEntry>& GetFileTypes() const { return fileTypes_; }
  uint32_t combinedCommandFlags = 0;

  // Files created where no file exists yet.
  void RegisterOpenFile(const CFileSpec& path, const CFAttrGroup& attributes);
  CStr GetOpenFileAttribute(const CFileSpec& path, uint16_t attribute) const;
  void UnregisterOpenFile(const CFileSpec& path);

  plat::Size GetChildBarSize() const;
  // Shows the message, then closes even when containers refuse — except one
  // that refused while it holds unsaved edits.
  void PostClose(unsigned messageId);
  bool IsClosingRequested() const { return closingRequest_ != 0; }
  static bool IsProgramClosing();
  static void ResetProgramClosingForTests();

  // Typed messages from other windows.
  bool PostTransfer(unsigned message, std::shared_ptr<IPendingTransfer> transfer);

  const std::vector<CFileSpec>& GetLastOpenedFiles() const { return lastOpened_; }
  CAutoReposition& GetPlacementKeeper() { return placement_; }
  int GetBackgroundMissing() const { return backgroundMissing_; }
  int GetCentreMissing() const { return centreMissing_; }
  void OnNotify(const CFileSpec& path) override {}

 protected:
  void OnClose() override;
  void OnDropFiles(const std::vector<std::string>& paths) override;
  void OnMessage(unsigned message, int64_t wParam, int64_t lParam) override;
  void OnSize(int cx, int cy) override { InvalidateWindow(true); }

 private:
  uint16_t closingRequest_ = 0;
  uint16_t closingMessage_ = 0;
  int backgroundMissing_ = 1, centreMissing_ = 1;
  std::vector<CContainer*> containers_;
  CAutoReposition placement_;
  std::map<uint16_t, SFileTypeEntry> fileTypes_;
  std::map<uint16_t, uint32_t> commandFlags_;
  uint16_t iconId_;
  WizardFactory wizard_;
  std::vector<int> stateCommandIds_;
  std::map<CStr, CFAttrGroup> openNewFiles_;
  CFileSpec defaultOpenFile_{u"*.SMP"};
  std::map<uint16_t, std::set<SFamilyTypeEntry>> families_;
  CQdMenu* menu_ = nullptr;
  std::vector<CFileSpec> lastOpened_;
};

int GetReportFrameResourceId(int familyCode);
