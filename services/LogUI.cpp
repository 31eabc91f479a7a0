#include "services/LogUI.h"

#include <sqlite3.h>

#include <chrono>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iostream>
#include <random>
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

// The journal's first line: its identity, new with every version of the
// file, which the transaction that writes the journal's entries into the log
// keeps in the log's own file. A journal older than that has no such line.
constexpr std::string_view kJournalHeader = "#zadoravo journal\t";

std::string NewJournalId() {
  std::random_device rd;
  std::string id;
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i)
    for (uint32_t v = rd(), k = 0; k < 8; ++k, v >>= 4) id += digits[v & 15];
  return id;
}

// The table that keeps the identity of the last journal handed over: at most one row.
const char kHandOverTable[] = "VqxAppLogJournal";

}  // namespace

std::string CLogUI::JournalPath() const {
  const std::string native = file_.NativePath();
  return native.empty() ? native : native + "-unwritten";
}

void CLogUI::SaveJournal() {
  const std::string path = JournalPath();
  if (path.empty()) return;
  if (unwritten_.empty()) {
    if (journalled_ && plat::RemoveFile(path) == 0) {
      journalled_ = false;
      journalId_.clear();
    }
    return;
  }
  const std::string id = NewJournalId();
  std::string data(kJournalHeader);
  data += id;
  data += '\n';
  for (const SLogEntry& e : unwritten_) data += JournalLine(e);
  if (const int err = plat::WriteFileAtomic(path, data, 0644); err != 0) {
    // The file on disk (if any) keeps its identity: every entry of it is
    // still waiting here.
    if (!saidCannotWrite_)
      Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, CFileSpec::FromNative(path).GetDisplayPath(),
                                CStr(plat::ErrorText(err))));
    saidCannotWrite_ = true;
    return;
  }
  journalled_ = true;
  journalId_ = id;
}

bool CLogUI::JournalHandedOver(const std::string& id) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string("SELECT 1 FROM ") + kHandOverTable + " WHERE Id = ?";
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;  // no table: nothing was ever handed over
  }
  sqlite3_bind_text(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
  const bool found = Step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

void CLogUI::KeepAside(const std::string& why, const std::string* lines) {
  const std::string path = JournalPath();
  std::string aside;
  int err = EEXIST;
  for (int n = 1; n < 1000 && err == EEXIST; ++n) {
    aside = path + "-unread-" + std::to_string(n);
    plat::FileStat st;
    if (plat::StatWithoutAccess(aside, st) == 0 && st.exists) continue;
    err = lines ? plat::WriteFileAtomic(aside, *lines, 0644) : plat::RenameFile(path, aside);
  }
  SLogEntry e;
  // Stamped no later than the first entry this run made before the log
  // was installed, which the log writes after it.
  e.time = plat::NowSeconds();
  if (!LogStartupQueue().empty()) e.time = std::min(e.time, LogStartupQueue().front().time);
  e.kind = 1;
  e.severity = 2;
  const CStr journal = CFileSpec::FromNative(path).GetDisplayPath();
  if (err != 0) {
    e.text = NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, journal, CStr(plat::ErrorText(err)));
  } else if (lines) {
    const int count = static_cast<int>(std::count(lines->begin(), lines->end(), '\n'));
    e.text = NLogText::FormatId(IDS_EVENTLOG_JOURNAL_LINES, count, journal, CFileSpec::FromNative(aside).GetDisplayPath());
  } else {
    e.text = NLogText::FormatId(IDS_EVENTLOG_JOURNAL_KEPT, journal, CStr::FromUtf8(why),
                                CFileSpec::FromNative(aside).GetDisplayPath());
  }
  // Written after the journal's entries, in the same transaction, and shown
  // in the log window once it exists.
  unwritten_.push_back(e);
  pending_.push_back(e);
  while (pending_.size() > kMaxPendingLines) pending_.pop_front();
}

void CLogUI::TakeJournal() {
  const std::string path = JournalPath();
  if (path.empty()) return;
  // What a run ended inside an atomic write leaves: its temporary copies.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string tmpPrefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) == 0)
    for (const std::string& n : names)
      if (n.size() == tmpPrefix.size() + 6 && n.compare(0, tmpPrefix.size(), tmpPrefix) == 0)
        plat::RemoveFile(folder + "/" + n);

  std::string data;
  const int err = plat::ReadRegularFile(path, data, kMaxJournalBytes);
  if (err == ENOENT) return;
  if (err != 0) {
    unsigned why = 0;
    if (err == EINVAL) why = IDS_EVENTLOG_NOT_REGULAR;
    if (err == EFBIG) why = IDS_EVENTLOG_TOO_LARGE;
    KeepAside(why ? CStr(why).ToUtf8() : CStr(plat::ErrorText(err)).ToUtf8(), nullptr);
    return;
  }
  std::string_view text(data);
  std::string id;
  if (text.substr(0, kJournalHeader.size()) == kJournalHeader) {
    const size_t end = text.find('\n');
    id = std::string(text.substr(kJournalHeader.size(), end == std::string_view::npos ? end : end - kJournalHeader.size()));
    if (!id.empty() && id.back() == '\r') id.pop_back();
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Only an identity this program makes is taken (it goes into the log's
    // file); any other is none, and the journal gets a new one.
    if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos) id.clear();
  }
  std::deque<SLogEntry> entries;
  std::string damaged;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A line without its line feed was cut: it is not taken as whole.
    const bool cut = end == std::string_view::npos;
    if (cut) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SLogEntry e;
    if (!cut && ParseJournalLine(line, e))
      entries.push_back(std::move(e));
    else if (!line.empty())
      damaged.append(text.substr(at, end - at)).append("\n");
    at = end + 1;
  }
  if (entries.empty() && id.empty() && !damaged.empty()) {
    // Another program's file under the journal's name: left whole, moved aside.
    KeepAside(CStr(IDS_EVENTLOG_NOT_A_JOURNAL).ToUtf8(), nullptr);
    return;
  }
  journalled_ = true;
  journalId_ = id;
  // Written into the log before a run ended between that and the removal
  // of the journal: not written again.
  if (!id.empty() && JournalHandedOver(id)) entries.clear();
  for (SLogEntry& e : entries) unwritten_.push_back(std::move(e));
  // A journal of an earlier version has no identity: it gets one before its
  // entries are written, so that a run ended after that still writes them once.
  if (id.empty() && !unwritten_.empty()) SaveJournal();
  if (!damaged.empty()) KeepAside(std::string(), &damaged);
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
  return Step(statement);
}

int CLogUI::Step(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  if (rc != SQLITE_BUSY) return rc;
  const int retries = lockHeld_ ? 0 : busyRetries_;
  const bool outer = !waiting_;
  if (outer && retries > 0 && presenter_) {
    waiting_ = true;
    presenter_->SetWaitCursor(true);
    presenter_->ShowWaiting(NLogText::FormatId(IDS_EVENTLOG_WAITING, file_.GetDisplayPath()));
  }
  for (int i = 0; rc == SQLITE_BUSY && i < retries; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(busyIntervalMs_));
    rc = sqlite3_step(st);
  }
  if (outer && waiting_) {
    waiting_ = false;
    presenter_->ShowWaiting(CStr());
    presenter_->SetWaitCursor(false);
  }
  return rc;
}

int CLogUI::ExecWithRetry(sqlite3* db, const CStr& sql) {
  sqlite3_stmt* st = nullptr;
  int rc = Prepare(db, sql, &st);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return rc;
  }
  rc = Step(st);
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
    // A journal whose entries are all in the log already goes at once.
    if (!unwritten_.empty() || journalled_) WriteUnwritten(true);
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

CLogUI::EWrite CLogUI::WriteWaitingRows(int* result, int* refused) {
  // A second program holding the write lock is waited for here as in every
  // step: an entry must not be lost because the audit-trail report is reading.
  int rc = ExecWithRetry(db_, CStr(u"BEGIN IMMEDIATE TRANSACTION"));
  auto fail = [&](int code, bool rollback) {
    if (rollback) ExecWithRetry(db_, CStr(u"ROLLBACK"));
    *result = code;
    return IsContention(code) ? EWrite::kBusy : EWrite::kFailed;
  };
  if (!IsOk(rc)) return fail(rc, false);
  sqlite3_stmt* st = nullptr;
  rc = Prepare(db_, CStr(u"INSERT INTO ") + Table() +
                        u" (TimeStamp, UserName, AccountType, Severity, Message) VALUES (?, ?, ?, ?, ?)",
               &st);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return fail(rc, true);
  }
  for (const SLogEntry& e : unwritten_) {
    sqlite3_bind_int64(st, 1, e.time);
    sqlite3_bind_text16(st, 2, e.userName.GetString(), e.userName.GetLength() * 2, SQLITE_TRANSIENT);
    sqlite3_bind_text16(st, 3, e.accountType.GetString(), e.accountType.GetLength() * 2, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, e.severity);
    sqlite3_bind_text16(st, 5, e.text.GetString(), e.text.GetLength() * 2, SQLITE_TRANSIENT);
    rc = Step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) continue;
    // A database that refuses this row itself (a constraint of another
    // program's making): waiting would not help, the others go on.
    const int base = rc & 0xFF;
    if ((base == SQLITE_CONSTRAINT || base == SQLITE_TOOBIG || base == SQLITE_MISMATCH) &&
        !sqlite3_get_autocommit(db_)) {
      ReportError(db_, file_.GetDisplayPath());
      ++*refused;
      continue;
    }
    sqlite3_finalize(st);
    return fail(rc, true);
  }
  sqlite3_finalize(st);
  if (!journalId_.empty()) {
    // The journal's identity goes in with its entries: a start that finds
    // the journal still there (the run ended before removing it) knows
    // they are written.
    const std::string mark = std::string("CREATE TABLE IF NOT EXISTS ") + kHandOverTable + " (Id VARCHAR PRIMARY KEY);"
                             "DELETE FROM " + kHandOverTable + "; INSERT INTO " + kHandOverTable + " (Id) VALUES ('" +
                             journalId_ + "');";
    rc = sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
  }
  // A commit that stays busy would leave the transaction open (and the next
  // BEGIN failing); it is retried, and rolled back when it still fails.
  rc = ExecWithRetry(db_, CStr(u"COMMIT"));
  if (!IsOk(rc)) return fail(rc, true);
  return EWrite::kWritten;
}

void CLogUI::SayCannotWrite(int result) {
  const CStr journal = CFileSpec::FromNative(JournalPath()).GetDisplayPath();
  if (IsContention(result)) {
    // Said once for each time the lock keeps entries out.
    if (lockHeld_) return;
    lockHeld_ = true;
    Notice(NLogText::FormatId(IDS_EVENTLOG_HELD, file_.GetDisplayPath(), journal));
    return;
  }
  if (saidCannotWrite_) return;
  saidCannotWrite_ = true;
  const CStr why = db_ && sqlite3_errcode(db_) == result ? ErrorText(db_) : CStr::FromUtf8(sqlite3_errstr(result));
  Notice(NLogText::FormatId(IDS_EVENTLOG_CANNOT_WRITE, file_.GetDisplayPath(), why, journal));
}

bool CLogUI::WriteEntry(const SLogEntry& entry, bool noRotate) {
  // Behind the entries still waiting: the log keeps the order in which
  // things happened. Without a connection (a reopen that failed) the entry
  // waits in the journal for the next start.
  unwritten_.push_back(entry);
  if (!db_) {
    if (!saidClosed_) {
      saidClosed_ = true;
      Notice(NLogText::FormatId(IDS_EVENTLOG_CLOSED_DB, file_.GetDisplayPath(),
                                CFileSpec::FromNative(JournalPath()).GetDisplayPath()));
    }
    SaveJournal();
    return false;
  }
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
  if (unwritten_.empty()) return true;
  if (!db_) return false;
  int rc = SQLITE_OK, refused = 0;
  if (WriteWaitingRows(&rc, &refused) != EWrite::kWritten) {
    // Kept, in order, for the next write or the next start.
    SayCannotWrite(rc);
    return false;
  }
  lockHeld_ = false;
  saidCannotWrite_ = false;
  entryCount_ += static_cast<int32_t>(unwritten_.size()) - refused;
  const SLogEntry last = unwritten_.back();
  unwritten_.clear();
  // The journal's entries are in the log: it goes before anything else
  // (a rotation) can end the run.
  if (journalled_) SaveJournal();
  if (noRotate || rotationFailed_ || entryCount_ <= maxEntries_) return refused == 0;
  return Rotate(last) && refused == 0;
}

bool CLogUI::Rotate(const SLogEntry& entry) {
  Close();
  CFileSpec archive = ArchiveLogFile();
  const bool opened = Open() && OpenDatabase();
  if (!opened) return false;
  // When the copy failed the full file is kept, and kept taking entries:
  // said once, and tried again at the next start, not at every entry.
  if (archive.IsEmpty()) {
    rotationFailed_ = true;
    SLogEntry kept = entry;
    kept.time = plat::NowSeconds();
    kept.kind = 1;
    kept.severity = 2;
    kept.text = NLogText::FormatId(IDS_EVENTLOG_NOT_ROTATED, file_.GetDisplayPath());
    unwritten_.push_back(kept);
    return WriteUnwrittenRows(true);
  }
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
  // An empty log is a new file: no session ran before to be left unclosed.
  const bool any = rc == SQLITE_ROW;
  CStr last = any ? ColumnText(st, 0) : CStr();
  sqlite3_finalize(st);
  return any && last != CStr(IDS_LOG_SESSION_CLOSED);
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
    rc = Step(st);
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
      rc = Step(st);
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
