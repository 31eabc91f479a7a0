// CFAttrDatabase: the per-folder cache "VQXDIR.DB3" (SQLite 3) of the
// attribute tables of the folder's record files, each with the file's
// last-write time, so that listings need not open every file. The connection
// is opened around each operation only; writes use immediate transactions and
// busy answers are retried, because the database is shared with other
// programs and computers. The database file is made when the first record
// file's attributes are stored: a folder that only ever held other files (an
// export folder, a folder merely browsed) gets none. UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"

struct sqlite3;
struct sqlite3_stmt;

// One row of a folder listing.
struct SFileListEntry {
  CStr fileName;
  CStr folder;
  CStr sampleId;   // attribute 4
  CStr appName;    // attribute 0
  CStr info;       // attribute 9
  int64_t timeStamp = 0;
  int32_t status = 0;  // leading integer of attribute 3
};

enum : unsigned {
  IDS_FATTRDB_MANY_FILES = 1395,
  IDS_FATTRDB_ERROR = 2492,
  IDS_FATTRDB_READ_ONLY = 2493,
};

class CFAttrDatabase {
 public:
  struct SRecord {
    CStr fileName;
    int64_t timeStamp = 0;
    CFAttrGroup group;
    bool exists = false;
  };

  // The folder of `folder` (a folder path or any path in it).
  CFAttrDatabase(const CFileSpec& folder, const std::vector<SFileKind>& fileKinds);
  ~CFAttrDatabase();
  CFAttrDatabase(const CFAttrDatabase&) = delete;
  CFAttrDatabase& operator=(const CFAttrDatabase&) = delete;

  bool IsUsable() const { return usable_ != 0; }
  const CFileSpec& GetPath() const { return path_; }
  // 0 done, 1 the folder does not exist, 5 the database is not usable.
  int Refresh(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
              const std::vector<SFileKind>& exclude);
  void GetAttributes(const CFileSpec& file, std::vector<SFileKind>& rows) const;
  CStr GetAttribute(const CFileSpec& file, uint16_t id) const;
  CFAttrGroup GetAttributeTable(const CFileSpec& file) const;
  bool SetAttributes(const CFileSpec& file, const std::vector<SFileKind>& rows);
  bool SetAttribute(const CFileSpec& file, const SFileKind& row);
  bool UpdateFromFile(const CFileSpec& file, const CFAttrGroup& group, int64_t timeStamp);
  bool IsForFolder(const CFileSpec& spec) const;
  const std::map<CStr, SRecord>& Records() const { return records_; }

  // Seams filled by the shell: the main window's own attribute table for
  // files that are not on disk; the message pump and wait cursor of a long scan.
  static void SetMainFrameAttributeSource(std::function<CStr(const CStr& fullPath, uint16_t id)> source);
  static void SetScanHooks(std::function<void()> pumpMessages, std::function<void(bool on)> waitCursor);

  // Stored form of a file name: apostrophes become asterisks.
  static CStr StoredName(const CStr& name);
  static CStr NameFromStored(const CStr& stored);

 private:
  int Load();
  int Scan(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
           const std::vector<SFileKind>& exclude);
  void Filter(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
              const std::vector<SFileKind>& exclude) const;
  bool OpenConnection();
  bool OpenOnce();
  void CloseConnection();
  bool TableExists(const char* name);
  bool Check(int rc, bool report);
  int Step(sqlite3_stmt* st);
  bool Exec(const char* sql, bool report);
  bool DeleteRows(const char* sql, const CStr& stored);
  bool StoreRecord(const SRecord& record);
  const SRecord* FindRecord(const CFileSpec& file) const;
  // The map is ordered by the locale's collation, which makes each look-up
  // some ten collations; the records are also found by their exact names.
  SRecord* FindExact(const CStr& name);
  const SRecord* FindExact(const CStr& name) const;
  // A record into the map, in place of the one of its name; `last` when it
  // most likely goes after every record there (a load in name order).
  void PutRecord(const SRecord& record);
  void PutRecord(SRecord&& record, bool last = false);
  bool DatabaseFileExists() const;

  CFileSpec path_;
  std::vector<SFileKind> defaultInclude_;
  uint8_t usable_ = 1;
  uint64_t lastScanTime_ = 0;
  bool loaded_ = false;
  bool storeFailed_ = false;  // the database could not be made: listings keep their rows in memory
  sqlite3* db_ = nullptr;
  int lastRc_ = 0;
  std::map<CStr, SRecord> records_;
  // The records by exact name (views of the map's keys); kept with every
  // change of the map.
  std::unordered_map<std::u16string_view, SRecord*> byName_;
};
