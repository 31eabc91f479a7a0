// CLogUI: the event log. Every entry of the log front end becomes one row of
// an SQLite database ("VqxAppLog" table), each in its own immediate
// transaction with busy retries (an entry a lock keeps out past them waits,
// in order, for the next write, kept meanwhile in a journal beside the file
// that the next start writes first); the file is archived under a numbered name
// once it holds more than the configured number of rows; the audit trail
// reads rows back by time and category. The entries also reach the screen
// through an ILogPresenter (popups, log window, message boxes), which the
// window layer installs; until then the newest 100 window lines wait here.
// UI thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "core/Str.h"
#include "services/LogPresenter.h"

struct sqlite3;
struct sqlite3_stmt;

class CLogUI : public CLogUIInterface {
 public:
  static constexpr char16_t kTableName[] = u"VqxAppLog";
  static constexpr int32_t kMinEntries = 20000;
  static constexpr int32_t kMaxEntries = 200000;
  static constexpr size_t kMaxPendingLines = 100;

  // databaseFile: the event-log file (GetEventLogFile). readLogSize gives the
  // raw "LogSize" setting each time the file is prepared; without it the
  // public section of the profile file beside the database is read.
  explicit CLogUI(const CFileSpec& databaseFile, std::function<int()> readLogSize = {});
  ~CLogUI() override;
  CLogUI(const CLogUI&) = delete;
  CLogUI& operator=(const CLogUI&) = delete;

  // The one event log of the process, or null.
  static CLogUI* Instance();

  // CLogUIInterface.
  bool Open() override;
  bool OpenDatabase() override;
  // A null or empty logFile queries the own database; another file is opened
  // read-only for the query and never changed.
  void Query(std::vector<SLogEntry>& result, const CStr* logFile, int64_t first, int64_t last,
             const std::vector<int32_t>& categories) override;
  bool LastSessionNotClosed() override { return PreviousSessionUnclosed(); }
  void AddEntry(const SLogEntry& entry) override;
  int32_t ShowMessage(const SLogEntry& entry, plat::Window* parent) override;

  bool PreviousSessionUnclosed();
  // Writes the entry in its own transaction, after those still waiting. An
  // entry that another connection's lock keeps out past the busy wait is
  // kept, in order, and written with the next entry, when the log closes,
  // or (from the journal beside the file) when it is next opened;
  // true when this entry and every one before it are written.
  bool WriteEntry(const SLogEntry& entry, bool noRotate);
  // The entries a lock kept out so far, oldest first.
  const std::deque<SLogEntry>& UnwrittenEntries() const { return unwritten_; }
  bool CheckResult(int sqliteResult, bool report);
  int StepWithRetry(sqlite3_stmt* statement);
  void Close();
  CFileSpec ArchiveLogFile();
  void ImportTextLogs();

  // The rotation threshold of a raw "LogSize" value (compared as unsigned).
  static int32_t ClampLogSize(int raw);
  // The answer a question gets when it cannot be shown: no, cancel (OK for a plain message).
  static int32_t SafeAnswer(int32_t kind);

  void SetPresenter(std::unique_ptr<ILogPresenter> presenter);
  ILogPresenter* GetPresenter() const { return presenter_.get(); }
  // The window lines kept while no log window exists, oldest first; the log
  // window takes them when it is created.
  const std::deque<SLogEntry>& PendingLines() const { return pending_; }
  std::deque<SLogEntry> TakePendingLines();
  bool IsMessageBoxBusy() const { return boxBusy_; }

  const CFileSpec& GetDatabaseFile() const { return file_; }
  bool IsOpen() const { return db_ != nullptr; }
  int32_t GetEntryCount() const { return entryCount_; }
  int32_t GetMaxEntries() const { return maxEntries_; }
  // Busy handling: `count` retries `intervalMs` apart (500 and 100 normally).
  void SetBusyRetry(int count, int intervalMs);
  // The largest journal a start reads; a bigger file is kept aside unread.
  static constexpr int64_t kMaxJournalBytes = int64_t{256} << 20;

 private:
  void Notice(const CStr& text);
  void ReportError(sqlite3* db, const CStr& path);
  bool OpenConnection(const CFileSpec& file, bool readOnly, sqlite3*& db);
  int ExecWithRetry(sqlite3* db, const CStr& sql);
  // Steps with the busy retry; the user sees the busy pointer and what
  // waits while another connection keeps the step out. Once a wait has run
  // out, later steps try once until a write gets through again.
  int Step(sqlite3_stmt* st);
  enum class EWrite { kWritten, kBusy, kFailed };
  // Writes every waiting entry, and marks the journal on disk as handed
  // over, in one transaction: a run ended at any point has written them
  // all, once, or none.
  // refused counts the rows the database itself refused (left out).
  EWrite WriteWaitingRows(int* result, int* refused);
  void SayCannotWrite(int result);
  bool WriteUnwritten(bool noRotate);
  bool WriteUnwrittenRows(bool noRotate);
  // The journal beside the database: the entries a lock kept out, kept on
  // disk while they wait so that neither the close nor a crash loses them;
  // the next start writes them first.
  std::string JournalPath() const;
  void SaveJournal();
  void TakeJournal();
  bool JournalHandedOver(const std::string& id);
  // Moves what a start cannot read out of the journal's way (renamed, or
  // the unreadable lines written beside it) and says so in the log.
  void KeepAside(const std::string& why, const std::string* lines);
  // Archives the full file and starts a new one with the notice of it.
  bool Rotate(const SLogEntry& written);
  bool InsertRow(const SLogEntry& entry, bool report, int* result = nullptr);
  bool TableExists();
  void ImportFinished(bool allWritten, const CFileSpec& oldLog);
  // After a partly written import the old log keeps only the entries the
  // database lacks; false when it could not be rewritten.
  bool KeepUnwritten(const CFileSpec& oldLog, const std::u16string& unwritten);

  bool boxBusy_ = false;
  std::unique_ptr<ILogPresenter> presenter_;
  std::deque<SLogEntry> pending_;
  // Plain messages asked for while a box was open, shown after it.
  std::deque<SLogEntry> heldBoxes_;
  std::deque<SLogEntry> unwritten_;
  bool journalled_ = false;
  bool journalTaken_ = false;
  // The identity of the journal file on disk ("" for none or one of an
  // older version).
  std::string journalId_;
  // A wait for another connection's lock ran out; nothing written since.
  bool lockHeld_ = false;
  bool waiting_ = false;
  // Said once each: the database refused the entries; the archive copy of a
  // rotation failed (no further rotation this run); the reopen failed.
  bool saidCannotWrite_ = false;
  bool rotationFailed_ = false;
  bool saidClosed_ = false;
  sqlite3* db_ = nullptr;
  CFileSpec file_;
  int32_t entryCount_ = 0;
  int32_t maxEntries_ = kMinEntries;
  std::function<int()> readLogSize_;
  int busyRetries_ = 500;
  int busyIntervalMs_ = 100;
};

// The event-log database of a profile file: the same path with ".DB3".
CFileSpec GetEventLogFile(const CFileSpec& profileFile);

enum : unsigned {
  IDS_EVENTLOG_DB_ERROR = 2492,      // %s path, %s SQLite's text
  IDS_EVENTLOG_READ_ONLY = 2493,
  IDS_EVENTLOG_MANY_ARCHIVES = 3369, // %s, %s archive paths
  IDS_EVENTLOG_IMPORT_ASK = 3756,    // %s old log, %s database
  IDS_EVENTLOG_IMPORT_KEPT = 3757,   // %s old log
  IDS_EVENTLOG_IMPORT_NOT_DELETED = 3758,  // %s old log, %d error code
  IDS_EVENTLOG_ROTATED = 3759,       // %s db, %d max, %s archive, %s db
  IDS_ACCOUNT_ADMINISTRATOR = 3721,
  IDS_EVENTLOG_JOURNAL_KEPT = 27400,   // %s journal, %s why, %s kept as
  IDS_EVENTLOG_JOURNAL_LINES = 27401,  // %d lines, %s journal, %s kept in
  IDS_EVENTLOG_NOT_ROTATED = 27402,    // %s db
  IDS_EVENTLOG_CANNOT_WRITE = 27403,   // %s db, %s why, %s journal
  IDS_EVENTLOG_WAITING = 27404,        // %s db
  IDS_EVENTLOG_HELD = 27405,           // %s db, %s journal
  IDS_EVENTLOG_NOT_REGULAR = 27406,
  IDS_EVENTLOG_TOO_LARGE = 27407,
  IDS_EVENTLOG_NOT_A_JOURNAL = 27408,
  IDS_EVENTLOG_CLOSED_DB = 27409,      // %s db, %s journal
};
