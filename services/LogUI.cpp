#include "services/LogUI.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <thread>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "platform/UserAccount.h"
#include "services/IniSettings.h"
#include "services/LogText.h"

namespace {

CLogUI* g_logUI = nullptr;

const CStr& Table() {
  static const CStr t(CLogUI::kTableName);
  return t;
}

bool IsOk(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

int Prepare(sqlite3* db, const CStr& sql, sqlite3_stmt** st) {
  *st = nullptr;
  return sqlite3_prepare16_v2(db, sql.GetString(), -1, st, nullptr);
}

CStr ErrorText(sqlite3* db) {
  const void* p = db ? sqlite3_errmsg16(db) : nullptr;
  return p ? CStr(static_cast<const char16_t*>(p)) : CStr();
}

CStr ColumnText(sqlite3_stmt* st, int col) {
  const void* p = sqlite3_column_text16(st, col);
  if (!p) return CStr();
  int bytes = sqlite3_column_bytes16(st, col);
  return CStr(std::u16string(static_cast<const char16_t*>(p), static_cast<size_t>(bytes) / 2));
}

int StepRetry(sqlite3_stmt* st, int retries, int intervalMs) {
  int rc = sqlite3_step(st);
  for (int i = 0; rc == SQLITE_BUSY && i < retries; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    rc = sqlite3_step(st);
  }
  return rc;
}

bool Exists(const CFileSpec& f) {
  std::string native = f.NativePath();
  plat::FileStat st;
  return !native.empty() && plat::Stat(native, st) == 0 && st.exists;
}

// The journal of entries not yet in the database: one line per entry,
// oldest first, "time<TAB>kind<TAB>category<TAB>user<TAB>account<TAB>text"
// in UTF-8, with backslash, tab, line feed and carriage return escaped.
void AppendEscaped(std::string& out, const CStr& text) {
  for (char c : text.ToUtf8()) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

std::string JournalLine(const SLogEntry& e) {
  std::string line = std::to_string(e.time) + '\t' + std::to_string(e.kind) + '\t' + std::to_string(e.severity) + '\t';
  AppendEscaped(line, e.userName);
  line += '\t';
  AppendEscaped(line, e.accountType);
  line += '\t';
  AppendEscaped(line, e.text);
  line += '\n';
  return line;
}

bool ParseNumber(std::string_view field, int64_t& value) {
  if (field.empty() || field.size() > 20) return false;
  size_t at = field[0] == '-' ? 1 : 0;
  if (at == field.size()) return false;
  uint64_t v = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(field[at] - '0');
    if (v > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = field[0] == '-' ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

CStr Unescaped(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    switch (field[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: out += field[i];
    }
  }
  return CStr::FromUtf8(out);
}

// False for a line that is not one of the journal's (nothing is guessed).
bool ParseJournalLine(std::string_view line, SLogEntry& e) {
  std::vector<std::string_view> fields;
  for (size_t from = 0;;) {
    const size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) break;
    from = tab + 1;
  }
  int64_t time = 0, kind = 0, severity = 0;
  if (fields.size() != 6 || !ParseNumber(fields[0], time) || !ParseNumber(fields[1], kind) ||
      !ParseNumber(fields[2], severity) || kind < INT32_MIN || kind > INT32_MAX || severity < INT32_MIN ||
      severity > INT32_MAX)
    return false;
  e = SLogEntry();
  e.time = time;
  e.kind = static_cast<int32_t>(kind);
  e.severity = static_cast<int32_t>(severity);
  e.userName = Unescaped(fields[3]);
  e.accountType = Unescaped(fields[4]);
  e.text = Unescaped(fields[5]);
  return true;
}

}  // namespace

std::string CLogUI::JournalPath() const {
  const std::string native = file_.NativePath();
  return native.empty() ? native : native + "-unwritten";
}

void CLogUI::SaveJournal() {
  const std::string path = JournalPath();
  if (path.empty()) return;
  if (unwritten_.empty()) {
    if (journalled_ && plat::RemoveFile(path) == 0) journalled_ = false;
    return;
  }
  std::string data;
  for (const SLogEntry& e : unwritten_) data += JournalLine(e);
  if (const int err = plat::WriteFileAtomic(path, data, 0644); err != 0) {
    Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, CFileSpec::FromNative(path).GetDisplayPath(),
                              CStr(plat::ErrorText(err))));
    return;
  }
  journalled_ = true;
}

void CLogUI::TakeJournal() {
  const std::string path = JournalPath();
  std::string data;
  if (path.empty() || plat::ReadFile(path, data) != 0) return;
  journalled_ = true;
  for (size_t at = 0; at < data.size();) {
    size_t end = data.find('\n', at);
    if (end == std::string::npos) end = data.size();
    SLogEntry e;
    if (ParseJournalLine(std::string_view(data).substr(at, end - at), e)) unwritten_.push_back(std::move(e));
    at = end + 1;
  }
}

CFileSpec GetEventLogFile(const CFileSpec& profileFile) {
  CFileSpec f(profileFile);
  f.SetExtension(CStr(u"DB3"));
  return f;
}

CLogUI::CLogUI(const CFileSpec& databaseFile, std::function<int()> readLogSize)
    : file_(databaseFile), readLogSize_(std::move(readLogSize)) {
  if (!readLogSize_) {
    CFileSpec profile(file_);
    profile.SetExtension(CStr(u"INI"));
    readLogSize_ = [profile]() {
      int v = kMinEntries;
      CIniSettings(profile).ReadInt(CStr(u"public"), CStr(u"LogSize"), v, kMinEntries);
      return v;
    };
  }
  g_logUI = this;
}

CLogUI::~CLogUI() {
  presenter_.reset();
  pending_.clear();
  // A last wait for the entries a lock kept out; what still cannot be
  // written stays in the journal for the next start.
  if (db_ && !unwritten_.empty()) WriteUnwritten(false);
  SaveJournal();
  Close();
  if (g_logUI == this) g_logUI = nullptr;
}

CLogUI* CLogUI::Instance() { return g_logUI; }

int32_t CLogUI::ClampLogSize(int raw) {
  unsigned u = static_cast<unsigned>(raw);
  if (u < static_cast<unsigned>(kMinEntries)) return kMinEntries;
  if (u > static_cast<unsigned>(kMaxEntries)) return kMaxEntries;
  return static_cast<int32_t>(u);
}

int32_t CLogUI::SafeAnswer(int32_t kind) {
  switch (kind) {
    case 4: return 1;
    case 5:
    case 6: return 2;
    default: return 0;
  }
}

void CLogUI::SetPresenter(std::unique_ptr<ILogPresenter> presenter) { presenter_ = std::move(presenter); }

std::deque<SLogEntry> CLogUI::TakePendingLines() {
  std::deque<SLogEntry> r;
  r.swap(pending_);
  return r;
}

void CLogUI::SetBusyRetry(int count, int intervalMs) {
  busyRetries_ = count < 0 ? 0 : count;
  busyIntervalMs_ = intervalMs < 0 ? 0 : intervalMs;
}

void CLogUI::Notice(const CStr& text) {
  if (presenter_)
    presenter_->ShowNotice(text);
  else
    std::cerr << text.ToUtf8() << '\n';
}

void CLogUI::ReportError(sqlite3* db, const CStr& path) {
  Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, path, ErrorText(db)));
}

bool CLogUI::CheckResult(int sqliteResult, bool report) {
  if (!db_) return false;
  if (IsOk(sqliteResult)) return true;
  if (report) ReportError(db_, file_.GetDisplayPath());
  return false;
}

int CLogUI::StepWithRetry(sqlite3_stmt* statement) {
  if (!db_) return SQLITE_ERROR;
  return StepRetry(statement, busyRetries_, busyIntervalMs_);
}

int CLogUI::ExecWithRetry(sqlite3* db, const CStr& sql) {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db, sql, &st);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return rc;
  }
  rc = StepRetry(st, busyRetries_, busyIntervalMs_);
  sqlite3_finalize(st);
  return rc;
}

void CLogUI::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool CLogUI::OpenConnection(const CFileSpec& file, bool readOnly, sqlite3*& db) {
  db = nullptr;
  std::string native = file.NativePath();
  int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  int rc = native.empty() ? SQLITE_CANTOPEN : sqlite3_open_v2(native.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) return true;
  CStr why = db ? ErrorText(db) : CStr::FromUtf8(sqlite3_errstr(rc));
  Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, file.GetDisplayPath(), why));
  if (db) sqlite3_close_v2(db);
  db = nullptr;
  return false;
}

bool CLogUI::OpenDatabase() {
  Close();
  sqlite3* db = nullptr;
  if (!OpenConnection(file_, false, db)) return false;
  if (sqlite3_db_readonly(db, "main") == 1) {
    Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, file_.GetDisplayPath(), CStr(IDS_EVENTLOG_READ_ONLY)));
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  sqlite3_exec(db_, "PRAGMA journal_mode = TRUNCATE;", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
  return true;
}

bool CLogUI::TableExists() {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db_, CStr(u"SELECT name FROM sqlite_master where type='table' AND name='") + Table() + u"'", &st);
  if (!IsOk(rc)) {
    sqlite3_finalize(st);
    return false;
  }
  rc = StepWithRetry(st);
  sqlite3_finalize(st);
  return rc == SQLITE_ROW;
}

bool CLogUI::Open() {
  maxEntries_ = ClampLogSize(readLogSize_ ? readLogSize_() : kMinEntries);
  entryCount_ = 0;
  Close();
  if (!OpenDatabase()) return false;
  if (!TableExists()) {
    int rc = ExecWithRetry(db_, CStr(u"CREATE TABLE ") + Table() +
                                    u" (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
                                    u"AccountType VARCHAR, Severity INTEGER, Message VARCHAR) ");
    if (!CheckResult(rc, true)) {
      Close();
      return false;
    }
    ImportTextLogs();
  }
  // The entries the last run could not write go in first, in their order,
  // before anything this run logs.
  if (!journalTaken_) {
    journalTaken_ = true;
    TakeJournal();
    if (!unwritten_.empty()) WriteUnwritten(true);
  }
  int32_t count = 0;
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db_, CStr(u"SELECT COUNT(*) FROM ") + Table() + u";", &st);
  if (CheckResult(rc, true)) {
    rc = StepWithRetry(st);
    if (rc == SQLITE_ROW)
      count = static_cast<int32_t>(sqlite3_column_int64(st, 0));
    else
      CheckResult(rc, true);
  }
  sqlite3_finalize(st);
  entryCount_ = count;
  Close();
  return true;
}

bool CLogUI::InsertRow(const SLogEntry& entry, bool report, int* result) {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db_, CStr(u"INSERT INTO ") + Table() +
                            u" (TimeStamp, UserName, AccountType, Severity, Message) VALUES (?, ?, ?, ?, ?)",
                   &st);
  if (!CheckResult(rc, report)) {
    sqlite3_finalize(st);
    return false;
  }
  CheckResult(sqlite3_bind_int64(st, 1, entry.time), report);
  CheckResult(sqlite3_bind_text16(st, 2, entry.userName.GetString(), entry.userName.GetLength() * 2, SQLITE_TRANSIENT),
              report);
  CheckResult(sqlite3_bind_text16(st, 3, entry.accountType.GetString(), entry.accountType.GetLength() * 2,
                                  SQLITE_TRANSIENT),
              report);
  CheckResult(sqlite3_bind_int(st, 4, entry.severity), report);
  CheckResult(sqlite3_bind_text16(st, 5, entry.text.GetString(), entry.text.GetLength() * 2, SQLITE_TRANSIENT), report);
  rc = StepWithRetry(st);
  if (result) *result = rc;
  bool ok = CheckResult(rc, report);
  sqlite3_finalize(st);
  return ok;
}

namespace {

// Another connection holding the lock (or in the middle of a read): the
// entry is not wrong, only not yet written.
bool IsContention(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

}  // namespace

CLogUI::EWrite CLogUI::WriteRow(const SLogEntry& entry) {
  // A second program holding the write lock is waited for here as in every
  // step: an entry must not be lost because the audit-trail report is reading.
  int rc = ExecWithRetry(db_, CStr(u"BEGIN IMMEDIATE TRANSACTION"));
  if (!CheckResult(rc, true)) return IsContention(rc) ? EWrite::kBusy : EWrite::kFailed;
  if (!InsertRow(entry, true, &rc)) {
    ExecWithRetry(db_, CStr(u"ROLLBACK"));
    return IsContention(rc) ? EWrite::kBusy : EWrite::kFailed;
  }
  // A commit that stays busy would leave the transaction open (and the next
  // BEGIN failing); it is retried, and rolled back when it still fails.
  rc = ExecWithRetry(db_, CStr(u"COMMIT"));
  if (!CheckResult(rc, true)) {
    ExecWithRetry(db_, CStr(u"ROLLBACK"));
    return IsContention(rc) ? EWrite::kBusy : EWrite::kFailed;
  }
  return EWrite::kWritten;
}

bool CLogUI::WriteEntry(const SLogEntry& entry, bool noRotate) {
  if (!db_) return false;
  // Behind the entries a lock held past the wait kept out: the log keeps
  // the order in which things happened.
  unwritten_.push_back(entry);
  return WriteUnwritten(noRotate);
}

bool CLogUI::WriteUnwritten(bool noRotate) {
  const bool all = WriteUnwrittenRows(noRotate);
  // The journal holds exactly what is still to be written: a run that ends
  // now, however it ends, loses none of it.
  if (!unwritten_.empty() || journalled_) SaveJournal();
  return all;
}

bool CLogUI::WriteUnwrittenRows(bool noRotate) {
  bool all = true;
  while (!unwritten_.empty()) {
    if (!db_) return false;
    const EWrite w = WriteRow(unwritten_.front());
    // Still held: the entries wait for the next write (or the next start).
    if (w == EWrite::kBusy) return false;
    const SLogEntry written = std::move(unwritten_.front());
    unwritten_.pop_front();
    if (w == EWrite::kFailed) {
      // A database that refuses the row itself was said; waiting would not help.
      all = false;
      continue;
    }
    ++entryCount_;
    if (noRotate || entryCount_ <= maxEntries_) continue;
    if (!Rotate(written)) all = false;
  }
  return all;
}

bool CLogUI::Rotate(const SLogEntry& entry) {
  Close();
  CFileSpec archive = ArchiveLogFile();
  if (!Open()) return false;
  if (!OpenDatabase()) return false;
  // When the copy failed the full file is kept and the next entry tries again.
  if (archive.IsEmpty()) return true;
  SLogEntry notice;
  notice.time = plat::NowSeconds();
  notice.userName = entry.userName;
  notice.accountType = entry.accountType;
  notice.kind = 0;
  notice.severity = 2;
  notice.text = NLogText::FormatId(IDS_EVENTLOG_ROTATED, file_.GetCompactPath(54), maxEntries_,
                                   archive.GetCompactPath(54), file_.GetCompactPath(54));
  return InsertRow(notice, true);
}

CFileSpec CLogUI::ArchiveLogFile() {
  CFileSpec archive;
  int number = 1;
  for (;; ++number) {
    archive = file_;
    archive.SetStem(file_.GetStem() + u"-" + CStr::FromUtf8(std::to_string(number)));
    archive.SetExtension(CStr(u"DB3"));
    if (!Exists(archive)) break;
  }
  std::string data;
  int err = plat::ReadFile(file_.NativePath(), data);
  if (err == 0) err = plat::WriteFileAtomic(archive.NativePath(), data, 0644);
  if (err != 0) {
    Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, archive.GetDisplayPath(), CStr(plat::ErrorText(err))));
    return CFileSpec();
  }
  plat::RemoveFile(file_.NativePath());
  if (number > 100) {
    CFileSpec oldest(file_);
    oldest.SetStem(file_.GetStem() + u"-1");
    oldest.SetExtension(CStr(u"DB3"));
    Notice(NLogText::FormatId(IDS_EVENTLOG_MANY_ARCHIVES, oldest.GetCompactPath(54), archive.GetCompactPath(54)));
  }
  return archive;
}

bool CLogUI::PreviousSessionUnclosed() {
  if (!db_ && !OpenDatabase()) return false;
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db_,
                   CStr(u"SELECT Message FROM ") + Table() + u" WHERE ID = (SELECT MAX(ID) FROM " + Table() + u");",
                   &st);
  if (!CheckResult(rc, true)) {
    sqlite3_finalize(st);
    return false;
  }
  rc = StepWithRetry(st);
  // An empty log (a new file) counts as unclosed: it holds no closing entry.
  const bool any = rc == SQLITE_ROW;
  CStr last = any ? ColumnText(st, 0) : CStr();
  sqlite3_finalize(st);
  return !any || last != CStr(IDS_LOG_SESSION_CLOSED);
}

void CLogUI::Query(std::vector<SLogEntry>& result, const CStr* logFile, int64_t first, int64_t last,
                   const std::vector<int32_t>& categories) {
  result.clear();
  if (!db_ && !OpenDatabase()) return;
  // The audit trail shows what happened: entries still waiting go in first.
  if (!unwritten_.empty()) WriteUnwritten(false);
  std::vector<int32_t> cats = categories;
  if (cats.empty()) cats = {0, 1, 2, 3};

  // Another file (one the user picked for the audit trail) gets a connection
  // of its own, read-only: a query must never create or change that file.
  CFileSpec queried = file_;
  sqlite3* db = db_;
  sqlite3* other = nullptr;
  if (logFile && !logFile->IsEmpty() && logFile->Std() != file_.GetFullPath().Std()) {
    queried = CFileSpec(*logFile);
    if (!OpenConnection(queried, true, other)) return;
    db = other;
  }
  CStr list;
  for (size_t i = 0; i < cats.size(); ++i) {
    if (i) list += u",";
    list += CStr::FromUtf8(std::to_string(cats[i]));
  }
  CStr sql = CStr(u"SELECT TimeStamp, UserName, AccountType, Severity, Message FROM ") + Table() +
             u" WHERE Severity IN (" + list + u") AND TimeStamp >= " + CStr::FromUtf8(std::to_string(first)) +
             u" AND TimeStamp <= " + CStr::FromUtf8(std::to_string(last)) + u" ORDER BY ID DESC;";
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db, sql, &st);
  if (!IsOk(rc)) {
    ReportError(db, queried.GetDisplayPath());
  } else {
    rc = StepRetry(st, busyRetries_, busyIntervalMs_);
    while (rc == SQLITE_ROW) {
      SLogEntry e;
      e.time = sqlite3_column_int64(st, 0);
      e.userName = ColumnText(st, 1);
      e.accountType = ColumnText(st, 2);
      e.kind = 0;
      e.severity = sqlite3_column_int(st, 3);
      e.text = ColumnText(st, 4);
      e.popupKey = 0;
      result.push_back(std::move(e));
      rc = StepRetry(st, busyRetries_, busyIntervalMs_);
    }
    if (rc != SQLITE_DONE) ReportError(db, queried.GetDisplayPath());
  }
  sqlite3_finalize(st);
  if (other) sqlite3_close_v2(other);
}

void CLogUI::AddEntry(const SLogEntry& entry) {
  // An entry without a user (no log-on mode) keeps both fields empty.
  const SLogEntry& e = entry;
  if (presenter_ && !e.quiet && (e.kind == 1 || e.kind == 2 || e.kind == 7)) presenter_->ShowPopup(e);
  if (!(presenter_ && presenter_->AppendWindowLine(e))) {
    pending_.push_back(e);
    while (pending_.size() > kMaxPendingLines) pending_.pop_front();
  }
  WriteEntry(e, false);
}

int32_t CLogUI::ShowMessage(const SLogEntry& entry, plat::Window* parent) {
  if (!IsBoxKind(entry.kind)) return 0;
  // A box asked for while another is open (from inside that box's own message
  // loop) is not shown; it takes the safe answer rather than a silent yes.
  // A plain message is not lost that way: it is shown once the open box is
  // closed (a line that gave up while its earlier message was still up).
  if (boxBusy_ && presenter_ && (entry.kind == 3 || entry.kind == 8)) {
    heldBoxes_.push_back(entry);
    return 0;
  }
  if (boxBusy_ || !presenter_) return SafeAnswer(entry.kind);
  int32_t answer;
  {
    struct BusyGuard {
      bool& flag;
      explicit BusyGuard(bool& f) : flag(f) { flag = true; }
      ~BusyGuard() { flag = false; }
    } guard(boxBusy_);
    answer = presenter_->ShowMessageBox(entry, parent);
    while (!heldBoxes_.empty() && presenter_) {
      const SLogEntry held = heldBoxes_.front();
      heldBoxes_.pop_front();
      presenter_->ShowMessageBox(held, nullptr);
    }
    heldBoxes_.clear();
  }
  return answer;
}
