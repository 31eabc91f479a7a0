#include "documents/FAttrDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace {

const char16_t kDatabaseName[] = u"VQXDIR.DB3";
const char16_t kOldCacheName[] = u"CACHE.VQX";
constexpr int kBusyRetries = 500;
constexpr int kBusySleepMs = 100;
constexpr int kAskBeforeFile = 102;

const char kCreateAttributes[] =
    "CREATE TABLE Attributes (FileName VARCHAR NOT NULL, AttributeID INTEGER, Value VARCHAR,   PRIMARY "
    "KEY(FileName, AttributeID))";
const char kCreateLastModified[] =
    "CREATE TABLE LastModified (FileName VARCHAR NOT NULL, TimeStamp INTEGER,  PRIMARY KEY(FileName, TimeStamp))";
const char kSelectAll[] =
    "SELECT Attributes.FileName, Attributes.AttributeID, Attributes.Value, LastModified.TimeStamp FROM Attributes, "
    "LastModified WHERE Attributes.FileName = LastModified.FileName ORDER BY Attributes.FileName;";

std::function<CStr(const CStr&, uint16_t)>& MainFrameSource() {
  static std::function<CStr(const CStr&, uint16_t)> f;
  return f;
}
std::function<void()>& PumpHook() {
  static std::function<void()> f;
  return f;
}
std::function<void(bool)>& CursorHook() {
  static std::function<void(bool)> f;
  return f;
}

class CStatement {
 public:
  CStatement(sqlite3* db, const char* sql) {
    if (db) rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
  }
  ~CStatement() {
    if (st_) sqlite3_finalize(st_);
  }
  sqlite3_stmt* get() const { return st_; }
  int rc() const { return rc_; }
  void BindText(int i, const CStr& s) {
    sqlite3_bind_text16(st_, i, s.GetString(), s.GetLength() * 2, SQLITE_TRANSIENT);
  }
  void BindInt(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// The path is one that CFileSpec::FileExists asks the file system about: a
// folder below a root and a name with stem and extension, without wildcards.
bool NamesAFile(const CFileSpec& p) {
  return !p.GetRoot().IsEmpty() && !p.GetDirectory().IsEmpty() && !p.GetStem().IsEmpty() &&
         !p.GetExtension().IsEmpty() && !p.HasWildcards();
}

CStr ColumnText(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_text16(st, col);
  int bytes = sqlite3_column_bytes16(st, col);
  if (!p || bytes <= 0) return CStr();
  return CStr(std::u16string(static_cast<const char16_t*>(p), static_cast<size_t>(bytes) / 2));
}

}  // namespace

void CFAttrDatabase::SetMainFrameAttributeSource(std::function<CStr(const CStr&, uint16_t)> source) {
  MainFrameSource() = std::move(source);
}

void CFAttrDatabase::SetScanHooks(std::function<void()> pumpMessages, std::function<void(bool)> waitCursor) {
  PumpHook() = std::move(pumpMessages);
  CursorHook() = std::move(waitCursor);
}

CStr CFAttrDatabase::StoredName(const CStr& name) {
  CStr s = name;
  s.ReplaceAll(u'\'', u'*');
  return s;
}

CStr CFAttrDatabase::NameFromStored(const CStr& stored) {
  CStr s = stored;
  s.ReplaceAll(u'*', u'\'');
  return s;
}

CFAttrDatabase::CFAttrDatabase(const CFileSpec& folder, const std::vector<SFileKind>& fileKinds)
    : path_(folder.GetFolder() + CStr(kDatabaseName)), defaultInclude_(fileKinds) {
  if (!path_.FolderExists()) {
    usable_ = 0;
    return;
  }
  // Nothing cached yet: the file is made when there is something to keep.
  if (!DatabaseFileExists()) return;
  if (!OpenConnection()) {
    usable_ = 0;
    // A file that is no database at all is a broken cache: start afresh next
    // time. A busy, locked or read-only one belongs to someone else.
    if (lastRc_ == SQLITE_NOTADB || lastRc_ == SQLITE_CORRUPT) plat::RemoveFile(path_.NativePath());
    return;
  }
  CloseConnection();
  usable_ = Load() == 0 ? 1 : 0;
}

CFAttrDatabase::~CFAttrDatabase() { CloseConnection(); }

bool CFAttrDatabase::DatabaseFileExists() const {
  plat::FileStat st;
  return plat::Stat(path_.NativePath(), st) == 0 && st.exists;
}

bool CFAttrDatabase::IsForFolder(const CFileSpec& spec) const {
  return spec.GetFolder().Std() == path_.GetFolder().Std();
}

bool CFAttrDatabase::Check(int rc, bool report) {
  lastRc_ = rc;
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  if (report) {
    CStr err = db_ ? CStr(static_cast<const char16_t*>(sqlite3_errmsg16(db_))) : CStr::FromUtf8(sqlite3_errstr(rc));
    LogInfo(FormatStringId(IDS_FATTRDB_ERROR, {path_.GetDisplayPath(), err}), 2);
  }
  return false;
}

int CFAttrDatabase::Step(sqlite3_stmt* st) {
  if (!db_ || !st) return SQLITE_ERROR;
  int rc = sqlite3_step(st);
  for (int i = 0; rc == SQLITE_BUSY && i < kBusyRetries; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusySleepMs));
    rc = sqlite3_step(st);
  }
  return rc;
}

bool CFAttrDatabase::Exec(const char* sql, bool report) {
  CStatement st(db_, sql);
  if (!Check(st.rc(), report)) return false;
  int rc;
  do rc = Step(st.get());
  while (rc == SQLITE_ROW);
  return Check(rc, report);
}

void CFAttrDatabase::CloseConnection() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool CFAttrDatabase::OpenOnce() {
  CloseConnection();
  std::string native = path_.NativePath();
  int rc = sqlite3_open_v2(native.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  lastRc_ = rc;
  if (rc != SQLITE_OK) {
    CStr err = db_ ? CStr(static_cast<const char16_t*>(sqlite3_errmsg16(db_))) : CStr::FromUtf8(sqlite3_errstr(rc));
    LogWarning(FormatStringId(IDS_FATTRDB_ERROR, {path_.GetDisplayPath(), err}), 2);
    CloseConnection();
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    LogWarning(FormatStringId(IDS_FATTRDB_ERROR, {path_.GetDisplayPath(), CStr(unsigned(IDS_FATTRDB_READ_ONLY))}), 2);
    lastRc_ = SQLITE_READONLY;
    CloseConnection();
    return false;
  }
  Exec("PRAGMA journal_mode = TRUNCATE", false);
  Exec("PRAGMA synchronous = OFF", false);
  return true;
}

bool CFAttrDatabase::TableExists(const char* name) {
  CStatement st(db_, "SELECT name FROM sqlite_master where type='table' AND name=?");
  if (!Check(st.rc(), false)) return false;
  st.BindText(1, CStr::FromUtf8(name));
  int rc = Step(st.get());
  Check(rc, false);
  return rc == SQLITE_ROW;
}

bool CFAttrDatabase::OpenConnection() {
  if (!OpenOnce()) return false;
  bool attrs = TableExists("Attributes"), last = TableExists("LastModified");
  if (attrs && last) return true;
  int probe = lastRc_;
  CloseConnection();
  if (!OpenOnce()) return false;
  if ((!TableExists("Attributes") && !Exec(kCreateAttributes, true)) ||
      (!TableExists("LastModified") && !Exec(kCreateLastModified, true))) {
    if (lastRc_ == SQLITE_OK) lastRc_ = probe;
    CloseConnection();
    return false;
  }
  CloseConnection();
  return OpenOnce();
}

int CFAttrDatabase::Load() {
  uint64_t folderTime = path_.GetFolderWriteTime();
  if (loaded_ && folderTime == lastScanTime_) return 0;
  if (!DatabaseFileExists()) {
    // Nothing stored yet (or the file was deleted): what was read this
    // session stays, files that are gone leave.
    for (auto it = records_.begin(); it != records_.end();) {
      if (CFileSpec(path_.GetFolder() + it->first).FileExists()) {
        ++it;
        continue;
      }
      byName_.erase(it->first.View());
      it = records_.erase(it);
    }
    loaded_ = true;
    return 0;
  }
  byName_.clear();
  records_.clear();
  if (!OpenConnection()) return 5;
  std::vector<CStr> gone;
  bool complete = false;
  {
    CStatement st(db_, kSelectAll);
    if (!Check(st.rc(), true)) {
      CloseConnection();
      return 5;
    }
    SRecord current;
    bool have = false;
    auto finish = [&]() {
      if (!have) return;
      if (!current.exists) {
        gone.push_back(current.fileName);
        return;
      }
      PutRecord(std::move(current), true);
    };
    // The rows of one file follow each other: a row whose stored name has the
    // bytes of the row before names the same file without converting it.
    std::string lastStored;
    int rc;
    while ((rc = Step(st.get())) == SQLITE_ROW) {
      int64_t id = sqlite3_column_int64(st.get(), 1);
      if (id == 5) continue;
      const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      std::string_view stored = raw ? std::string_view(raw, static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)))
                                    : std::string_view();
      bool same = have && stored == lastStored;
      CStr name;
      if (!same) {
        lastStored.assign(stored);
        name = NameFromStored(ColumnText(st.get(), 0));
        same = have && name.Std() == current.fileName.Std();
      }
      if (!same) {
        finish();
        current = SRecord{};
        current.fileName = name;
        current.exists = CFileSpec(path_.GetFolder() + name).FileExists();
        if (current.exists) current.timeStamp = sqlite3_column_int64(st.get(), 3);
        have = true;
      }
      if (id >= 0 && id <= 0xFFFF) current.group.SetValue(static_cast<uint16_t>(id), ColumnText(st.get(), 2));
    }
    complete = Check(rc, true);
    finish();
  }
  for (const CStr& name : gone) {
    if (!Exec("BEGIN TRANSACTION", true)) continue;
    if (DeleteRows("DELETE FROM Attributes WHERE FileName = ?", StoredName(name))) Exec("COMMIT", true);
    else Exec("ROLLBACK", false);
  }
  CloseConnection();
  loaded_ = true;
  // A listing right after this load (the database just made for a folder is
  // refreshed at once) finds the folder as it was read and need not read the
  // whole table again; a later change of the folder reloads it.
  if (complete) lastScanTime_ = folderTime;
  return 0;
}

bool CFAttrDatabase::DeleteRows(const char* sql, const CStr& stored) {
  CStatement st(db_, sql);
  if (!Check(st.rc(), true)) return false;
  st.BindText(1, stored);
  return Check(Step(st.get()), true);
}

bool CFAttrDatabase::StoreRecord(const SRecord& given) {
  // The time stored is the file's, as it is now, whatever the record held
  // (a record first made by setting one attribute holds none): a scan then
  // knows the file as it is and does not read it again over what was set.
  SRecord record = given;
  {
    plat::FileStat st;
    const CFileSpec file(path_.GetFolder() + record.fileName);
    if (plat::StatWithoutAccess(file.NativePath(), st) == 0 && st.isRegular) record.timeStamp = st.mtime > 0 ? st.mtime : 0;
  }
  if (!Exec("BEGIN IMMEDIATE TRANSACTION", true)) return false;
  const CStr stored = StoredName(record.fileName);
  bool ok = DeleteRows("DELETE FROM Attributes WHERE FileName = ?", stored);
  if (ok) {
    CStatement ins(db_, "INSERT INTO Attributes (FileName, AttributeID , Value) VALUES (?, ?, ?)");
    ok = Check(ins.rc(), true);
    if (ok) ins.BindText(1, stored);
    for (size_t i = 0; ok && i < record.group.GetCount(); ++i) {
      ins.BindInt(2, record.group.GetIdAt(i));
      ins.BindText(3, record.group.GetValueAt(i));
      ok = Check(Step(ins.get()), true);
      sqlite3_reset(ins.get());
    }
  }
  if (ok) ok = DeleteRows("DELETE FROM LastModified WHERE FileName = ?", stored);
  if (ok) {
    CStatement ins(db_, "INSERT INTO LastModified (FileName, TimeStamp) VALUES (?, ?)");
    ok = Check(ins.rc(), true);
    if (ok) {
      ins.BindText(1, stored);
      ins.BindInt(2, record.timeStamp);
      ok = Check(Step(ins.get()), true);
    }
  }
  if (ok) ok = Exec("COMMIT", true);
  if (!ok) {
    Exec("ROLLBACK", false);
    return false;
  }
  PutRecord(record);
  return true;
}

int CFAttrDatabase::Refresh(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
                            const std::vector<SFileKind>& exclude) {
  result.clear();
  if (!path_.FolderExists()) return 1;
  if (!usable_) return 5;
  int r = Load();
  if (r != 0) return r;
  return Scan(result, include, exclude);
}

int CFAttrDatabase::Scan(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
                         const std::vector<SFileKind>& exclude) {
  if (!usable_) return 5;
  // Opened (and, the first time, made) only when a record is to be stored.
  if (DatabaseFileExists() && !OpenConnection()) return 5;
  const CStr folder = path_.GetFolder();
  std::vector<std::string> names;
  plat::ListDir(plat::NativePath(folder.Std()), names);
  std::sort(names.begin(), names.end());
  CFileManager* fm = CFileManager::Get();
  int changed = 0, counted = 0;
  bool cursor = false;
  for (const auto& native : names) {
    CStr name(plat::Utf8ToUtf16(native));
    if (name.CollateNoCase(kDatabaseName) == 0 || name.CollateNoCase(kOldCacheName) == 0) continue;
    if (name.Left(10).CollateNoCase(kDatabaseName) == 0) continue;  // its journal
    if (name.Find(CStr(u".zadnew-")) >= 0) continue;  // a save in progress (or left by a crash)
    CFileSpec file(folder + name);
    // One stat answers whether the entry is a file and when it was written.
    plat::FileStat st;
    if (!NamesAFile(file) || plat::StatWithoutAccess(file.NativePath(), st) != 0 || !st.isRegular) continue;
    int64_t mtime = st.mtime > 0 ? st.mtime : 0;
    const SRecord* known = FindExact(name);
    if (!known) {
      auto it = records_.find(name);
      if (it != records_.end()) known = &it->second;
    }
    if (known && known->timeStamp == mtime) continue;
    if (++changed == kAskBeforeFile) {
      if (LogYesNoId(IDS_FATTRDB_MANY_FILES).IsNo()) break;
      if (CursorHook()) CursorHook()(true);
      cursor = true;
    }
    if (!fm) continue;
    CSubsetFile* f = nullptr;
    {
      // A damaged file met while listing a folder is noted in the event log;
      // it is the user's business only when the user opens it.
      CLogQuietScope quiet;
      f = fm->OpenSubsetFile(nullptr, file, HRX_NO_OWNER, false, CSubsetFile::kReadOnly);
    }
    if (!f) continue;
    if (fm->GetPendingError() == 13) {
      fm->ReleaseSubsetFile(nullptr, f);
      continue;
    }
    if (++counted % 100 == 0) {
      if (PumpHook()) PumpHook()();
      if (cursor && CursorHook()) CursorHook()(true);
    }
    SRecord rec;
    rec.fileName = name;
    rec.timeStamp = mtime;
    // A file without attributes of its own is listed with none: the default
    // file's would give it another file's sample id, status and names.
    if (f->HasOwnAttributes()) rec.group = f->GetAttributeTable();
    rec.exists = true;
    PutRecord(rec);
    fm->ReleaseSubsetFile(nullptr, f);
    if (!db_ && !storeFailed_ && !OpenConnection()) storeFailed_ = true;
    if (db_) StoreRecord(rec);
  }
  if (cursor && CursorHook()) CursorHook()(false);
  CloseConnection();
  lastScanTime_ = path_.GetFolderWriteTime();
  Filter(result, include, exclude);
  return 0;
}

void CFAttrDatabase::Filter(std::vector<SFileListEntry>& result, const std::vector<SFileKind>& include,
                            const std::vector<SFileKind>& exclude) const {
  result.clear();
  for (const auto& [name, rec] : records_) {
    if (!exclude.empty() && !rec.group.MatchesNone(exclude, false)) continue;
    // A record file without attributes has nothing to be told apart by: it
    // is listed (by its name's pattern) rather than hidden.
    bool in = rec.group.GetCount() == 0 || !rec.group.MatchesNone(include, true) ||
              !rec.group.MatchesNone(defaultInclude_, true);
    if (!in) continue;
    if (!result.empty() && name.Std() == result.back().fileName.Std()) continue;
    SFileListEntry e;
    e.fileName = name;
    e.folder = path_.GetFolder();
    e.sampleId = rec.group.GetValue(FATTR_SAMPLE_ID);
    e.appName = rec.group.GetValue(FATTR_APP_NAME);
    e.info = rec.group.GetValue(FATTR_INFO);
    e.timeStamp = rec.timeStamp;
    e.status = LeadingInt(rec.group.GetValue(FATTR_STATUS));
    result.push_back(e);
  }
}

CFAttrDatabase::SRecord* CFAttrDatabase::FindExact(const CStr& name) {
  auto it = byName_.find(name.View());
  return it == byName_.end() ? nullptr : it->second;
}

const CFAttrDatabase::SRecord* CFAttrDatabase::FindExact(const CStr& name) const {
  auto it = byName_.find(name.View());
  return it == byName_.end() ? nullptr : it->second;
}

// A name that is a key of the map is the one record the map's own look-up
// finds for it (no two keys collate equal); other names are looked up in the
// map as before.
void CFAttrDatabase::PutRecord(const SRecord& record) { PutRecord(SRecord(record)); }

void CFAttrDatabase::PutRecord(SRecord&& record, bool last) {
  if (SRecord* known = FindExact(record.fileName)) {
    *known = std::move(record);
    return;
  }
  CStr key = record.fileName;
  const size_t before = records_.size();
  auto it = last ? records_.insert_or_assign(records_.end(), std::move(key), std::move(record))
                 : records_.insert_or_assign(std::move(key), std::move(record)).first;
  if (records_.size() != before) byName_[it->first.View()] = &it->second;
}

const CFAttrDatabase::SRecord* CFAttrDatabase::FindRecord(const CFileSpec& file) const {
  if (const SRecord* exact = FindExact(file.GetFileName())) return exact;
  // Names differing only in case are two files.
  auto it = records_.find(file.GetFileName());
  return it != records_.end() && it->first.Std() == file.GetFileName().Std() ? &it->second : nullptr;
}

void CFAttrDatabase::GetAttributes(const CFileSpec& file, std::vector<SFileKind>& rows) const {
  if (const SRecord* r = FindRecord(file)) r->group.ToList(rows);
}

CStr CFAttrDatabase::GetAttribute(const CFileSpec& file, uint16_t id) const {
  if (!file.FileExists()) return MainFrameSource() ? MainFrameSource()(file.GetFullPath(), id) : CStr();
  const SRecord* r = FindRecord(file);
  return r ? r->group.GetValue(id) : CStr();
}

CFAttrGroup CFAttrDatabase::GetAttributeTable(const CFileSpec& file) const {
  const SRecord* r = FindRecord(file);
  return r ? r->group : CFAttrGroup();
}

bool CFAttrDatabase::SetAttributes(const CFileSpec& file, const std::vector<SFileKind>& rows) {
  if (!usable_) return false;
  SRecord rec;
  if (const SRecord* r = FindRecord(file)) rec = *r;
  else {
    rec.fileName = file.GetFileName();
    rec.exists = file.FileExists();
  }
  rec.group.SetValues(rows);
  if (!OpenConnection()) return false;
  bool ok = StoreRecord(rec);
  CloseConnection();
  return ok;
}

bool CFAttrDatabase::SetAttribute(const CFileSpec& file, const SFileKind& row) { return SetAttributes(file, {row}); }

bool CFAttrDatabase::UpdateFromFile(const CFileSpec& file, const CFAttrGroup& group, int64_t timeStamp) {
  if (!usable_) return false;
  SRecord rec;
  rec.fileName = file.GetFileName();
  rec.timeStamp = timeStamp;
  rec.group = group;
  rec.exists = true;
  if (!OpenConnection()) return false;
  bool ok = StoreRecord(rec);
  CloseConnection();
  return ok;
}
