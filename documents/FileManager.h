// CFileManager: the single owner of every open record file of the process,
// and the process-wide document hub. Records never open files themselves:
// they ask the file manager, which opens each path once, shares the open file
// between its users, registers each user with the hub under the file's key,
// counts the users and closes the file when the last one leaves. It also
// keeps the application names of the document types, the default-sample file
// of each type and the per-folder attribute databases. UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrGroup.h"
#include "documents/HrxHub.h"

class CFileHrx;
class CSubsetFile;

class CFileManager : public CHrxHub {
 public:
  static CFileManager* Create(const CStr& appName);
  static void Destroy();
  static CFileManager* Get();
  ~CFileManager() override;

  // open kind: 1 read-only, 2 read-write and created when missing, 3 read-only
  // even when the file cannot be written. Null with the pending error set.
  CSubsetFile* OpenSubsetFile(CBaseHrx* owner, const CFileSpec& path, EHrxState mode, bool requireDatabase, int kind);
  CSubsetFile* OpenRecordFile(CBaseHrx* owner, const CFileSpec& path, EHrxState mode, bool requireDatabase);
  void ReleaseSubsetFile(CBaseHrx* owner, CSubsetFile* file);
  void ReleaseRecordFiles(CBaseHrx* record);
  // 0 none, 13 access denied, 1001 refused by another holder, or the file's own error.
  int32_t GetPendingError() const { return pending_; }
  size_t GetOpenFileCount() const { return open_.size(); }
  CSubsetFile* FindOpenFile(const CFileSpec& path) const;

  CStr GetAppName(EFMDataID id) const;
  // The program's own name, the one the manager was created with; empty
  // without a manager. Report page headers show it as the program title.
  static CStr ProgramAppName();
  void RegisterAppName(EFMDataID id, const CStr& name);
  bool IsProductFileType(EFMDataID id) const;
  bool IsProductName(const CStr& name) const;
  bool IsKnownAppName(const CStr& name) const;
  // A name that this program itself writes into its files of that type
  // besides the type's program name (a family whose files carry their
  // instrument's model text); such a file is the program's own.
  void AddOwnFileName(EFMDataID id, const CStr& name);
  bool IsOwnFileName(EFMDataID id, const CStr& name) const;

  void SetDefaultSampleFile(const CFileSpec& path, EFMDataID id);
  void ReloadSampleType(EFMDataID id);
  bool ReadFromDefaultFile(CFileHrx& record, EFMDataID id);
  bool IsDefaultSampleFile(const CFileSpec& path) const;
  CSubsetFile* GetCurrentDefaultFile() const { return currentDefault_; }

  CFAttrDatabase* GetAttributeDatabase(const CFileSpec& path);
  void SetAttributeDescs(const std::vector<CFAttrDesc>& descs);
  const std::vector<CFAttrDesc>& GetAttributeDescs() const { return descs_; }
  CStr GetCachedAttribute(const CFileSpec& path, uint16_t id);
  bool SetCachedAttribute(const CFileSpec& path, uint16_t id, const CStr& text);
  void GetCachedAttributes(const CFileSpec& path, std::vector<SFileKind>& rows);
  const CFAttrGroup& GetCachedAttributeTable(const CFileSpec& path);
  // 1 when nothing could be listed.
  int ListFiles(const CFileSpec& path, std::vector<SFileListEntry>& rows, const std::vector<SFileKind>& include,
                const std::vector<SFileKind>& exclude);
  // Seam for shell libraries (*.library-ms): their folders, false when unreadable.
  static void SetLibraryFolderSource(std::function<bool(const CFileSpec& library, std::vector<CFileSpec>& folders)> f);
  // The folders of a shell library in the library's order; false when the
  // library cannot be read (or no reader is installed).
  static bool ReadLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders);

 private:
  CFileManager() = default;
  struct SOpenFile {
    CFileSpec path;
    std::shared_ptr<CSubsetFile> file;
    CHrxKey key;
  };
  // The entry whose key is the file key {0, path}: a key's kept hash tells
  // most other paths apart without collating them.
  SOpenFile* FindEntry(const CHrxKey& fileKey);
  void CloseDefaultFile(EFMDataID id);
  void OpenDefaultFile(EFMDataID id);
  CFAttrDatabase* DatabaseFor(const CFileSpec& path);

  std::vector<SOpenFile> open_;
  int32_t pending_ = 0;
  std::vector<std::unique_ptr<CFAttrDatabase>> databases_;
  CFAttrDatabase* lastDatabase_ = nullptr;
  std::vector<CFAttrDesc> descs_;
  std::unordered_map<EFMDataID, std::vector<CStr>> appNames_;
  std::set<CStr> productNames_;
  std::set<CStr> secondNames_;
  std::unordered_map<EFMDataID, std::vector<CStr>> ownFileNames_;
  std::map<EFMDataID, CFileSpec> defaultPaths_;
  std::map<EFMDataID, CSubsetFile*> defaultFiles_;
  CSubsetFile* currentDefault_ = nullptr;
};
