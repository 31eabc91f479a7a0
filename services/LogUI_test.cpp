#include "services/LogUI.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <thread>

#include "platform/FileSystem.h"
#include "services/LogText.h"
#include "platform/UserAccount.h"
#include "platform/testing/TestSupport.h"

extern char** environ;

namespace {

// A screen stand-in that records what the log shows and answers from a script.
struct ScreenLog {
  std::vector<SLogEntry> popups, lines, boxes;
  std::vector<CStr> notices, questions;
  bool hasWindow = false;
  int32_t boxAnswer = 0;
  bool okCancelAnswer = true;
  std::function<void()> onQuestion;
  std::function<void()> onBox;
  std::vector<CStr> waiting;  // what the log said it waits for ("" when the wait ended)
  int cursorOn = 0, cursorOff = 0;
};

class RecordingPresenter : public ILogPresenter {
 public:
  explicit RecordingPresenter(ScreenLog& s) : s_(s) {}
  void ShowPopup(const SLogEntry& e) override { s_.popups.push_back(e); }
  bool AppendWindowLine(const SLogEntry& e) override {
    if (!s_.hasWindow) return false;
    s_.lines.push_back(e);
    return true;
  }
  int32_t ShowMessageBox(const SLogEntry& e, plat::Window*) override {
    s_.boxes.push_back(e);
    if (s_.onBox) s_.onBox();
    return s_.boxAnswer;
  }
  void ShowNotice(const CStr& t) override { s_.notices.push_back(t); }
  bool AskOkCancel(const CStr& t) override {
    s_.questions.push_back(t);
    if (s_.onQuestion) s_.onQuestion();
    return s_.okCancelAnswer;
  }
  void SetWaitCursor(bool on) override { ++(on ? s_.cursorOn : s_.cursorOff); }
  void ShowWaiting(const CStr& text) override { s_.waiting.push_back(text); }

 private:
  ScreenLog& s_;
};

// A plain second connection to a log file, as another program would hold it.
struct Peer {
  sqlite3* db = nullptr;
  explicit Peer(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
  ~Peer() { sqlite3_close_v2(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  int64_t Scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string v;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* p = sqlite3_column_text(st, 0);
      if (p) v = reinterpret_cast<const char*>(p);
    }
    sqlite3_finalize(st);
    return v;
  }
};

class EventLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    dbPath = dir.File("zadoravo.DB3");
    dbFile = CFileSpec::FromNative(dbPath);
  }
  void TearDown() override { ResetLogFrontEndForTests(); }

  std::unique_ptr<CLogUI> MakeLog(int logSize = 20000, bool withPresenter = true) {
    auto log = std::make_unique<CLogUI>(dbFile, [logSize] { return logSize; });
    if (withPresenter) log->SetPresenter(std::make_unique<RecordingPresenter>(screen));
    log->SetBusyRetry(500, 10);
    return log;
  }
  static SLogEntry Entry(const char16_t* text, int64_t time, int32_t severity = 2, int32_t kind = 0) {
    SLogEntry e;
    e.time = time;
    e.kind = kind;
    e.severity = severity;
    e.text = CStr(text);
    return e;
  }
  bool Exists(const std::string& p) {
    plat::FileStat st;
    return plat::Stat(p, st) == 0 && st.exists;
  }

  plat::testing::TempDir dir;
  std::string dbPath;
  CFileSpec dbFile;
  ScreenLog screen;
};

}  // namespace

TEST_F(EventLog, NewFileGetsTheTable) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  EXPECT_FALSE(log->IsOpen());  // Open prepares the file and leaves it closed
  EXPECT_EQ(log->GetEntryCount(), 0);
  Peer peer(dbPath);
  EXPECT_EQ(peer.Text("SELECT sql FROM sqlite_master WHERE name='VqxAppLog'"),
            "CREATE TABLE VqxAppLog (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
            "AccountType VARCHAR, Severity INTEGER, Message VARCHAR)");
  ASSERT_TRUE(log->OpenDatabase());
  // No row yet: a new file, not a session left open (the first start of a
  // new documents folder says nothing of an unclosed session).
  EXPECT_FALSE(log->PreviousSessionUnclosed());
  EXPECT_EQ(GetEventLogFile(CFileSpec::FromNative(dir.File("zadoravo.INI"))), dbFile);
}

TEST_F(EventLog, EntriesAreWrittenStampedAndQueriedNewestFirst) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  ASSERT_TRUE(log->OpenDatabase());
  log->AddEntry(Entry(u"one", 1000, 2));
  log->AddEntry(Entry(u"two", 2000, 3));
  log->AddEntry(Entry(u"three", 3000, 1));
  log->AddEntry(Entry(u"four", 4000, 0));
  SLogEntry signedIn = Entry(u"five", 5000, 2);
  signedIn.userName = CStr(u"lab1");
  signedIn.accountType = CStr(3722u);
  log->AddEntry(signedIn);
  EXPECT_EQ(log->GetEntryCount(), 5);

  std::vector<SLogEntry> rows;
  log->Query(rows, nullptr, 2000, 5000, {0, 2, 3});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, CStr(u"five"));
  EXPECT_EQ(rows[1].text, CStr(u"four"));
  EXPECT_EQ(rows[2].text, CStr(u"two"));
  EXPECT_EQ(rows[2].time, 2000);
  EXPECT_EQ(rows[2].severity, 3);
  EXPECT_EQ(rows[0].userName, CStr(u"lab1"));  // a user set by the log-on mode is kept

  // Entries without a user keep the user name and account type empty.
  EXPECT_TRUE(rows[1].userName.IsEmpty());
  EXPECT_TRUE(rows[1].accountType.IsEmpty());

  log->Query(rows, nullptr, 0, 10000, {});  // no categories: 0 to 3
  EXPECT_EQ(rows.size(), 5u);
  log->Query(rows, nullptr, 0, 10000, {-1, 7});
  EXPECT_TRUE(rows.empty());
  CStr own = dbFile.GetFullPath();
  log->Query(rows, &own, 3000, 3000, {1});  // the own file named
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, CStr(u"three"));
  EXPECT_TRUE(screen.notices.empty());
}

TEST_F(EventLog, SessionEntriesAndTheUnclosedSessionAfterAKill) {
  auto install = [&] {
    auto log = MakeLog();
    EXPECT_EQ(SetLogUI(std::move(log)), 3);
  };
  install();  // a brand-new file: there was no earlier session
  LogInfo(CStr(u"first run"));
  CloseLogUI();
  install();  // properly closed: no unclosed-session entry
  CloseLogUI();

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install();
    LogInfo(CStr(u"working"));
    raise(SIGKILL);  // the session ends without its closing entry
    _exit(3);
  }
  int st = 0;
  waitpid(child, &st, 0);
  ASSERT_TRUE(WIFSIGNALED(st));
  install();
  CloseLogUI();

  Peer peer(dbPath);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(peer.db, "SELECT Message, Severity FROM VqxAppLog ORDER BY ID", -1, &q, nullptr),
            SQLITE_OK);
  std::vector<std::pair<std::string, int>> rows;
  while (sqlite3_step(q) == SQLITE_ROW)
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int(q, 1));
  sqlite3_finalize(q);
  const std::string closed = CStr(IDS_LOG_SESSION_CLOSED).ToUtf8();
  const std::string unclosed = CStr(IDS_LOG_SESSION_NOT_CLOSED).ToUtf8();
  std::vector<std::pair<std::string, int>> expected = {
      {"first run", 2}, {closed, 3},                         // first run: a new log, no earlier session
      {closed, 3},                                           // clean second run
      {"working", 2},                                        // killed run
      {unclosed, 3}, {closed, 3}};                           // run after the kill
  EXPECT_EQ(rows, expected);
}

TEST_F(EventLog, EntriesMadeBeforeStartUpAreReplayedIntoTheFile) {
  LogWarning(CStr(u"before the log"));
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  int64_t made = LogStartupQueue()[0].time;
  ASSERT_EQ(SetLogUI(MakeLog()), 3);
  EXPECT_TRUE(LogStartupQueue().empty());
  Peer peer(dbPath);
  EXPECT_EQ(peer.Scalar("SELECT COUNT(*) FROM VqxAppLog WHERE Message = 'before the log' AND TimeStamp = " +
                        std::to_string(made)),
            1);
  ResetLogFrontEndForTests();
}

TEST_F(EventLog, RotatesAtTheThresholdIntoTheNextFreeNumber) {
  {
    auto log = MakeLog();
    ASSERT_TRUE(log->Open());
  }
  {
    Peer peer(dbPath);
    peer.Exec("BEGIN");
    for (int i = 0; i < 20000; ++i)
      peer.Exec(("INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) VALUES (" +
                 std::to_string(i) + ", '', '', 2, 'old')")
                    .c_str());
    peer.Exec("COMMIT");
  }
  for (const char* n : {"zadoravo-1.DB3", "zadoravo-2.DB3"}) std::ofstream(dir.File(n)) << "x";

  auto log = MakeLog(5000);  // below the minimum: 20000
  ASSERT_TRUE(log->Open());
  EXPECT_EQ(log->GetMaxEntries(), 20000);
  EXPECT_EQ(log->GetEntryCount(), 20000);
  ASSERT_TRUE(log->OpenDatabase());
  SLogEntry crossing = Entry(u"the 20001st", 99999);
  crossing.userName = CStr(u"lab1");
  log->AddEntry(crossing);

  ASSERT_TRUE(Exists(dir.File("zadoravo-3.DB3")));
  {
    Peer archive(dir.File("zadoravo-3.DB3"));
    EXPECT_EQ(archive.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 20001);
    EXPECT_EQ(archive.Text("SELECT Message FROM VqxAppLog WHERE ID = (SELECT MAX(ID) FROM VqxAppLog)"),
              "the 20001st");
  }
  Peer fresh(dbPath);
  EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 1);
  std::string notice = fresh.Text("SELECT Message FROM VqxAppLog");
  EXPECT_NE(notice.find("zadoravo-3.DB3"), std::string::npos) << notice;
  EXPECT_NE(notice.find("20000"), std::string::npos) << notice;
  EXPECT_EQ(fresh.Text("SELECT UserName FROM VqxAppLog"), "lab1");
  EXPECT_EQ(fresh.Scalar("SELECT Severity FROM VqxAppLog"), 2);
  EXPECT_EQ(log->GetEntryCount(), 0);  // the notice row is not counted
  EXPECT_TRUE(log->IsOpen());
  log->AddEntry(Entry(u"next", 100000));
  EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 2);
}

TEST_F(EventLog, LogSizeSettingIsClampedAsAnUnsignedNumber) {
  struct Case {
    int raw;
    int32_t expected;
  } cases[] = {{5000, 20000}, {20000, 20000}, {50000, 50000}, {200000, 200000}, {999999, 200000}, {-1, 200000}};
  for (const auto& c : cases) EXPECT_EQ(CLogUI::ClampLogSize(c.raw), c.expected) << c.raw;

  // Read from the profile file beside the database; a missing key gives 20000.
  CLogUI missing(dbFile);
  ASSERT_TRUE(missing.Open());
  EXPECT_EQ(missing.GetMaxEntries(), 20000);
  std::ofstream(dir.File("zadoravo.INI")) << "[public]\r\nLogSize=50000\r\n";
  CLogUI configured(dbFile);
  ASSERT_TRUE(configured.Open());
  EXPECT_EQ(configured.GetMaxEntries(), 50000);
}

TEST_F(EventLog, WaitsForASecondConnectionHoldingTheWriteLock) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  ASSERT_TRUE(log->OpenDatabase());
  std::atomic<bool> locked{false};
  std::thread holder([&] {
    Peer peer(dbPath);
    // Its commit waits for the log's own tries in turn, as another program's
    // would: how long either side takes on a loaded machine changes nothing.
    sqlite3_busy_timeout(peer.db, 600000);
    ASSERT_EQ(peer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    peer.Exec("INSERT INTO VqxAppLog (TimeStamp, Severity, Message) VALUES (1, 2, 'peer')");
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(peer.Exec("COMMIT"), SQLITE_OK);
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  log->AddEntry(Entry(u"waited", 2));
  holder.join();
  EXPECT_TRUE(screen.notices.empty());
  EXPECT_EQ(log->GetEntryCount(), 1);
  Peer check(dbPath);
  EXPECT_EQ(check.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 2);
  EXPECT_EQ(check.Text("SELECT Message FROM VqxAppLog ORDER BY ID DESC"), "waited");
}

// A lock held past the log's wait (here three tries 5 ms apart) keeps the
// entry out for now, without leaving a transaction open; the entry is kept
// and written, in its order, as soon as the log can write again: with the
// next entry, before a query of the log, or when the log closes.
TEST_F(EventLog, ALockHeldPastTheWaitKeepsTheEntryUntilItIsWritten) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  ASSERT_TRUE(log->OpenDatabase());
  log->SetBusyRetry(3, 5);
  {
    // A writer: the entry's own transaction cannot begin.
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_FALSE(log->WriteEntry(Entry(u"held by a writer", 1), false));
    EXPECT_EQ(screen.notices.size(), 1u);
    EXPECT_EQ(log->UnwrittenEntries().size(), 1u);
    // One entry after another while the lock lasts: they queue in order.
    log->AddEntry(Entry(u"held by a writer, second", 2));
    EXPECT_EQ(log->UnwrittenEntries().size(), 2u);
    writer.Exec("ROLLBACK");
  }
  {
    // A reader in the middle of a query: the insert works but the commit stays busy.
    Peer reader(dbPath);
    log->AddEntry(Entry(u"before", 2));
    EXPECT_TRUE(log->UnwrittenEntries().empty());
    sqlite3_stmt* st = nullptr;
    reader.Exec("BEGIN");
    ASSERT_EQ(sqlite3_prepare_v2(reader.db, "SELECT * FROM VqxAppLog", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_FALSE(log->WriteEntry(Entry(u"held by a reader", 3), false));
    sqlite3_finalize(st);
    reader.Exec("COMMIT");
  }
  EXPECT_EQ(log->GetEntryCount(), 3);
  EXPECT_TRUE(log->WriteEntry(Entry(u"after", 4), false));
  EXPECT_TRUE(log->UnwrittenEntries().empty());
  EXPECT_EQ(log->GetEntryCount(), 5);
  {
    Peer check(dbPath);
    EXPECT_EQ(check.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 5);
    std::vector<std::string> order;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check.db, "SELECT Message, TimeStamp FROM VqxAppLog ORDER BY ID", -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
      order.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      EXPECT_NE(sqlite3_column_int64(st, 1), 0) << "each keeps its own time";
    }
    sqlite3_finalize(st);
    EXPECT_EQ(order, (std::vector<std::string>{"held by a writer", "held by a writer, second", "before",
                                               "held by a reader", "after"}));
  }

  // Still held when the log is queried, and when it closes.
  {
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    log->AddEntry(Entry(u"queried", 2));
    writer.Exec("ROLLBACK");
  }
  std::vector<SLogEntry> rows;
  log->Query(rows, nullptr, 0, std::numeric_limits<int64_t>::max(), {});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().text, CStr(u"queried"));
  {
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    log->AddEntry(Entry(u"closed", 2));
    writer.Exec("ROLLBACK");
  }
  log.reset();
  Peer check(dbPath);
  EXPECT_EQ(check.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 7);
  EXPECT_EQ(check.Text("SELECT Message FROM VqxAppLog ORDER BY ID DESC"), "closed");
}

// Another program holds the write lock through the close, so the last
// entries (the closing one among them) cannot be written before the log
// goes; the next start writes them first, in their order and with their own
// times, and finds the session closed. An entry still waiting when the
// program is killed is not lost either.
TEST_F(EventLog, EntriesALockKeepsOutThroughTheCloseAreWrittenFirstAtTheNextStart) {
  auto install = [&] {
    auto log = MakeLog();
    log->SetBusyRetry(3, 5);
    EXPECT_EQ(SetLogUI(std::move(log)), 3);
  };
  const std::string held = "held\tthrough\nthe close \\ \\t";
  install();
  LogInfo(CStr(u"before the lock"));
  {
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogInfo(CStr::FromUtf8(held));
    CloseLogUI();
    writer.Exec("ROLLBACK");
  }
  EXPECT_EQ(Peer(dbPath).Scalar("SELECT COUNT(*) FROM VqxAppLog"), 1);
  install();
  LogInfo(CStr(u"next start"));
  CloseLogUI();

  {
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install();
      LogInfo(CStr(u"waiting when killed"));
      raise(SIGKILL);
      _exit(3);
    }
    int st = 0;
    waitpid(child, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st));
    writer.Exec("ROLLBACK");
  }
  install();
  CloseLogUI();
  install();  // nothing is written twice
  CloseLogUI();

  Peer peer(dbPath);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(peer.db, "SELECT Message, Severity, TimeStamp FROM VqxAppLog ORDER BY ID", -1, &q,
                               nullptr),
            SQLITE_OK);
  std::vector<std::pair<std::string, int>> rows;
  int64_t lastTime = 0;
  while (sqlite3_step(q) == SQLITE_ROW) {
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int(q, 1));
    EXPECT_GE(sqlite3_column_int64(q, 2), lastTime) << rows.back().first;
    lastTime = sqlite3_column_int64(q, 2);
  }
  sqlite3_finalize(q);
  const std::string closed = CStr(IDS_LOG_SESSION_CLOSED).ToUtf8();
  const std::string unclosed = CStr(IDS_LOG_SESSION_NOT_CLOSED).ToUtf8();
  const std::vector<std::pair<std::string, int>> expected = {
      {"before the lock", 2}, {held, 2}, {closed, 3},  // closed under the lock
      {"next start", 2}, {closed, 3},                                 // found closed
      {"waiting when killed", 2}, {unclosed, 3}, {closed, 3},         // the killed run
      {closed, 3}};
  EXPECT_EQ(rows, expected);
}

TEST_F(EventLog, QueryOfAnotherFileIsReadOnly) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  ASSERT_TRUE(log->OpenDatabase());
  log->AddEntry(Entry(u"own", 10));

  // A file that does not exist is reported and not created.
  CStr missing = CFileSpec::FromNative(dir.File("missing.DB3")).GetFullPath();
  std::vector<SLogEntry> rows;
  log->Query(rows, &missing, 0, 100, {});
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(screen.notices.size(), 1u);
  EXPECT_FALSE(Exists(dir.File("missing.DB3")));
  EXPECT_TRUE(log->IsOpen());

  // Another event log is read and left byte for byte as it was, without a journal.
  std::string otherPath = dir.File("archive.DB3");
  {
    Peer other(otherPath);
    other.Exec("CREATE TABLE VqxAppLog (ID INTEGER PRIMARY KEY AUTOINCREMENT,TimeStamp INTEGER, UserName VARCHAR, "
               "AccountType VARCHAR, Severity INTEGER, Message VARCHAR)");
    other.Exec("INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) VALUES (5, 'u', 'a', 2, "
               "'archived')");
  }
  std::string before, after;
  plat::ReadFile(otherPath, before);
  CStr otherSpec = CFileSpec::FromNative(otherPath).GetFullPath();
  log->Query(rows, &otherSpec, 0, 100, {2});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, CStr(u"archived"));
  EXPECT_EQ(rows[0].userName, CStr(u"u"));
  plat::ReadFile(otherPath, after);
  EXPECT_EQ(before, after);
  EXPECT_FALSE(Exists(otherPath + "-journal"));

  // A database without the table is reported, not given one.
  std::string plain = dir.File("plain.DB3");
  { Peer p(plain); p.Exec("CREATE TABLE t (x)"); }
  CStr plainSpec = CFileSpec::FromNative(plain).GetFullPath();
  log->Query(rows, &plainSpec, 0, 100, {});
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(screen.notices.size(), 2u);
  Peer p(plain);
  EXPECT_EQ(p.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name='VqxAppLog'"), 0);

  log->Query(rows, nullptr, 0, 100, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, CStr(u"own"));
}

TEST_F(EventLog, UnusableFolderFailsOpen) {
  CLogUI log(CFileSpec::FromNative(dir.File("no/such/folder/zadoravo.DB3")), [] { return 0; });
  ScreenLog s;
  log.SetPresenter(std::make_unique<RecordingPresenter>(s));
  EXPECT_FALSE(log.Open());
  EXPECT_FALSE(log.IsOpen());
  ASSERT_EQ(s.notices.size(), 1u);
  EXPECT_FALSE(log.WriteEntry(Entry(u"x", 1), false));
}

TEST_F(EventLog, PendingLinesKeepTheNewestHundredAndEveryEntryIsWritten) {
  auto log = MakeLog();
  ASSERT_TRUE(log->Open());
  ASSERT_TRUE(log->OpenDatabase());
  for (int i = 0; i < 150; ++i) log->AddEntry(Entry(CStr::FromUtf8("e" + std::to_string(i)).GetString(), i, 2, i % 3));
  ASSERT_EQ(log->PendingLines().size(), 100u);
  EXPECT_EQ(log->PendingLines().front().text, CStr(u"e50"));
  EXPECT_EQ(log->PendingLines().back().text, CStr(u"e149"));
  EXPECT_EQ(screen.popups.size(), 100u);  // warnings and errors (kinds 1 and 2)
  EXPECT_EQ(log->GetEntryCount(), 150);

  screen.hasWindow = true;  // once the window exists, lines go there
  auto taken = log->TakePendingLines();
  EXPECT_EQ(taken.size(), 100u);
  log->AddEntry(Entry(u"shown", 200));
  EXPECT_TRUE(log->PendingLines().empty());
  ASSERT_EQ(screen.lines.size(), 1u);
  Peer check(dbPath);
  EXPECT_EQ(check.Scalar("SELECT COUNT(*) FROM VqxAppLog"), 151);
}

// A question asked while a box is open takes the safe answer; a plain
// message is shown once that box is closed.
TEST_F(EventLog, AQuestionWhileABoxIsOpenTakesTheSafeAnswer) {
  auto log = MakeLog();
  CLogUI* raw = log.get();
  std::vector<int32_t> nested;
  screen.onBox = [&] {
    if (screen.boxes.size() > 1) return;
    nested.push_back(raw->ShowMessage(Entry(u"Delete?", 1, 2, 4), nullptr));
    nested.push_back(raw->ShowMessage(Entry(u"Save?", 1, 2, 5), nullptr));
    nested.push_back(raw->ShowMessage(Entry(u"Go on?", 1, 2, 6), nullptr));
    nested.push_back(raw->ShowMessage(Entry(u"Note", 1, 2, 3), nullptr));
  };
  screen.boxAnswer = 0;
  EXPECT_EQ(raw->ShowMessage(Entry(u"Overwrite?", 1, 2, 4), nullptr), 0);
  // The nested questions were not shown; the note came after the box.
  ASSERT_EQ(screen.boxes.size(), 2u);
  EXPECT_EQ(screen.boxes[1].text, CStr(u"Note"));
  EXPECT_EQ(nested, (std::vector<int32_t>{1, 2, 2, 0}));
  EXPECT_FALSE(raw->IsMessageBoxBusy());
  EXPECT_EQ(raw->ShowMessage(Entry(u"info", 1, 2, 0), nullptr), 0);
  EXPECT_EQ(screen.boxes.size(), 2u);

  CLogUI headless(dbFile, [] { return 0; });  // no screen: safe answers
  EXPECT_EQ(headless.ShowMessage(Entry(u"Delete?", 1, 2, 4), nullptr), 1);
  EXPECT_EQ(headless.ShowMessage(Entry(u"Save?", 1, 2, 5), nullptr), 2);
}

namespace {

// Runs one start of the log (services/testing/EventLogStart.cpp) on the
// database, stopped before its killAt-th change of a file in the folder
// (0: not stopped). Answers the exit status, or -SIGKILL when it was killed.
// shim: further settings of the preloaded library ("ZAD_FULL_MATCH=...");
// the standard error goes to errFile when one is given.
int RunStart(const std::string& mode, const std::string& db, int entries, long killAt, const std::string& folder,
             const std::vector<std::string>& shim = {}, const std::string& errFile = "/dev/null") {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  if (killAt > 0 || !shim.empty()) {
    env.push_back(std::string("LD_PRELOAD=") + ZAD_KILL_AT_WRITE);
    env.push_back("ZAD_KILL_DIR=" + folder + "/");
    env.push_back("ZAD_KILL_AT=" + std::to_string(killAt));
    for (const std::string& s : shim) env.push_back(s);
    // A sanitizer build's runtime does not insist on coming first.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
  }
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string exe = ZAD_EVENT_LOG_START, count = std::to_string(entries);
  std::string m = mode, d = db;
  char* argv[] = {exe.data(), m.data(), d.data(), count.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1000;
  int st = 0;
  while (waitpid(pid, &st, 0) < 0) {
  }
  if (WIFSIGNALED(st)) return -WTERMSIG(st);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1000;
}

struct SRow {
  std::string text;
  int64_t time;
};

std::vector<SRow> Rows(const std::string& db) {
  std::vector<SRow> rows;
  Peer peer(db);
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(peer.db, "SELECT Message, TimeStamp FROM VqxAppLog ORDER BY ID", -1, &q, nullptr) != SQLITE_OK)
    return rows;
  while (sqlite3_step(q) == SQLITE_ROW)
    rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int64(q, 1)});
  sqlite3_finalize(q);
  return rows;
}

// A journal of n entries as a run leaves it, "journal entry i" at times
// from the given one on, one second every 1,000 entries.
std::string JournalOf(int n, bool withIdentity, int64_t from) {
  std::string data = withIdentity ? "#zadoravo journal\t0123456789abcdef0123456789abcdef\n" : "";
  for (int i = 0; i < n; ++i)
    data += std::to_string(from + i / 1000) + "\t0\t2\tlab\t\tjournal entry " + std::to_string(i) + "\n";
  return data;
}

}  // namespace

// The hand-over of the journal's entries to the log, stopped before each of
// its steps in turn (every write, flush, creation, rename and removal of a
// file in the log's folder), then started cleanly: every entry is in the
// log once, in time order, and no journal or temporary copy stays behind.
// The same for entries a lock kept out during a run and that the run's
// close wrote.
TEST_F(EventLog, AHandOverStoppedAtAnyStepIsDoneOnceOrNotAtAll) {
  struct SCase {
    const char* mode;
    int journal;
    int entries;
  };
  for (const SCase c : {SCase{"start", 300, 3}, SCase{"locked", 0, 40}}) {
    SCOPED_TRACE(c.mode);
    long killAt = 1;
    for (;; ++killAt) {
      SCOPED_TRACE(killAt);
      plat::testing::TempDir run;
      const std::string db = run.File("zadoravo.DB3");
      // A log a clean run left, and the journal of the run before.
      ASSERT_EQ(RunStart("start", db, 0, 0, run.Path()), 0);
      if (c.journal) {
        ASSERT_EQ(plat::WriteFileAtomic(db + "-unwritten", JournalOf(c.journal, true, Rows(db).back().time)), 0);
      }
      const int stopped = RunStart(c.mode, db, c.entries, killAt, run.Path());
      ASSERT_TRUE(stopped == -SIGKILL || stopped == 0) << stopped;
      ASSERT_EQ(RunStart("start", db, 0, 0, run.Path()), 0);
      const std::vector<SRow> rows = Rows(db);
      std::map<std::string, int> seen;
      int64_t last = 0;
      for (const SRow& r : rows) {
        ++seen[r.text];
        EXPECT_GE(r.time, last) << r.text;
        last = std::max(last, r.time);
      }
      for (int i = 0; i < c.journal; ++i) EXPECT_EQ(seen["journal entry " + std::to_string(i)], 1) << i;
      // A run stopped at its start may not have made all its entries;
      // those it made are in the log once.
      for (int i = 0; i < c.entries; ++i) EXPECT_LE(seen["run entry " + std::to_string(i)], 1) << i;
      if (stopped == 0) {
        for (int i = 0; i < c.entries; ++i) EXPECT_EQ(seen["run entry " + std::to_string(i)], 1) << i;
      }
      std::vector<std::string> names;
      plat::ListDir(run.Path(), names);
      for (const std::string& n : names) EXPECT_TRUE(n == "zadoravo.DB3" || n == "zadoravo.DB3-journal") << n;
      if (::testing::Test::HasFailure() || stopped == 0) break;
    }
    RecordProperty(std::string("steps_") + c.mode, static_cast<int>(killAt));
    if (!::testing::Test::HasFailure()) {
      EXPECT_GT(killAt, 5) << "the hand-over has steps to stop at";
    }
  }
}

namespace {

// A log already at its rotation threshold, as a lab's long use leaves it.
void FillToThreshold(const std::string& db) {
  ASSERT_EQ(RunStart("start", db, 0, 0, ""), 0);
  Peer peer(db);
  peer.Exec("BEGIN");
  for (int i = 0; i < 20000; ++i)
    peer.Exec(("INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) VALUES (" +
               std::to_string(i) + ", '', '', 2, 'old')").c_str());
  peer.Exec("COMMIT");
}

std::string ReadAll(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A rotation that cannot archive the full file (the disk is full for the
// copy) keeps the file and every entry after it, says so once, and does not
// try again at each entry; one whose reopen fails keeps the session's later
// entries in the journal, said once, and the next start writes them.
TEST_F(EventLog, AFailedRotationIsSaidOnceAndKeepsEveryLaterEntry) {
  {
    plat::testing::TempDir run;
    const std::string db = run.File("zadoravo.DB3");
    FillToThreshold(db);
    const std::string err = run.File("err.txt");
    ASSERT_EQ(RunStart("start", db, 30, 0, run.Path(), {"ZAD_FULL_MATCH=zadoravo-1.DB3"}, err), 0);
    const std::string said = ReadAll(err);
    EXPECT_EQ(Count(said, "zadoravo-1.DB3"), 1) << said;
    EXPECT_FALSE(Exists(run.File("zadoravo-1.DB3")));
    std::map<std::string, int> seen;
    for (const SRow& r : Rows(db)) ++seen[r.text];
    EXPECT_EQ(seen["old"], 20000);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen["run entry " + std::to_string(i)], 1) << i;
    EXPECT_EQ(seen[NLogText::FormatId(IDS_EVENTLOG_NOT_ROTATED, CFileSpec::FromNative(db).GetDisplayPath()).ToUtf8()], 1);
    // The next start archives it.
    ASSERT_EQ(RunStart("start", db, 1, 0, run.Path()), 0);
    EXPECT_TRUE(Exists(run.File("zadoravo-1.DB3")));
  }
  {
    plat::testing::TempDir run;
    const std::string db = run.File("zadoravo.DB3");
    FillToThreshold(db);
    const std::string err = run.File("err.txt");
    ASSERT_EQ(RunStart("start", db, 30, 0, run.Path(), {"ZAD_GONE_MATCH=zadoravo.DB3"}, err), 0);
    const std::string said = ReadAll(err);
    EXPECT_EQ(Count(said, CStr(IDS_EVENTLOG_CLOSED_DB).ToUtf8().substr(0, 12)), 1) << said;
    ASSERT_TRUE(Exists(run.File("zadoravo-1.DB3")));
    EXPECT_TRUE(Exists(db + "-unwritten"));
    ASSERT_EQ(RunStart("start", db, 0, 0, run.Path()), 0);
    std::map<std::string, int> seen;
    for (const SRow& r : Rows(db)) ++seen[r.text];
    for (const SRow& r : Rows(run.File("zadoravo-1.DB3"))) ++seen[r.text];
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen["run entry " + std::to_string(i)], 1) << i;
    EXPECT_EQ(seen[CStr(IDS_LOG_SESSION_CLOSED).ToUtf8()], 3);  // the fill's start, the failed run, the last start
    EXPECT_FALSE(Exists(db + "-unwritten"));
  }
}

// What lies under the journal's name is read only when it is a regular file
// of a sane size that holds the journal's lines; anything else is moved
// aside whole and said in the log, never read, waited on, or deleted. Of a
// journal with damaged lines the sound ones are written (their line ends
// taken off) and the others are kept beside it.
TEST_F(EventLog, TheJournalIsReadOnlyWhenItIsOneAndWhatCannotBeReadIsKeptAside) {
  const std::string sqliteFile = [] {
    plat::testing::TempDir d;
    sqlite3* db = nullptr;
    sqlite3_open(d.File("other.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (42);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes;
    plat::ReadFile(d.File("other.db"), bytes);
    return bytes;
  }();
  static const char kPicture[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0";
  const std::string picture(kPicture, sizeof kPicture - 1);
  struct SCase {
    const char* name;
    std::function<void(const std::string&)> make;
    unsigned why;      // the reason said, 0 for damaged lines kept beside
    std::string kept;  // the bytes kept aside ("" for a file not read)
  };
  const std::vector<SCase> cases = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, IDS_EVENTLOG_NOT_REGULAR, ""},
      {"link to the zero device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
       IDS_EVENTLOG_NOT_REGULAR, ""},
      {"folder", [](const std::string& p) { ASSERT_EQ(plat::MakeDir(p), 0); }, IDS_EVENTLOG_NOT_REGULAR, ""},
      {"file of 300 MB", [](const std::string& p) { ASSERT_EQ(truncate((std::ofstream(p), p.c_str()), 300 << 20), 0); },
       IDS_EVENTLOG_TOO_LARGE, ""},
      {"SQLite file", [&](const std::string& p) { ASSERT_EQ(plat::WriteFileAtomic(p, sqliteFile), 0); },
       IDS_EVENTLOG_NOT_A_JOURNAL, sqliteFile},
      {"picture", [&](const std::string& p) { ASSERT_EQ(plat::WriteFileAtomic(p, picture), 0); },
       IDS_EVENTLOG_NOT_A_JOURNAL, picture},
      {"damaged lines",
       [](const std::string& p) {
         ASSERT_EQ(plat::WriteFileAtomic(p, "#zadoravo journal\tfeed\r\n"
                                            "100\t0\t2\tlab\t\tfirst\r\n"
                                            "not a line of the journal\n"
                                            "101\t0\t2\tlab\t\tsecond\\r\n"
                                            "102\t0\t2\tlab\t\tcut in its te"),
                   0);
       },
       0, "not a line of the journal\n102\t0\t2\tlab\t\tcut in its te\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::TempDir run;
    const CFileSpec db = CFileSpec::FromNative(run.File("zadoravo.DB3"));
    const std::string journal = run.File("zadoravo.DB3-unwritten");
    c.make(journal);
    {
      CLogUI log(db, [] { return 20000; });
      log.SetBusyRetry(2, 1);
      ASSERT_TRUE(log.Open());
    }
    const std::vector<SRow> rows = Rows(run.File("zadoravo.DB3"));
    const std::string aside = journal + "-unread-1";
    const std::string journalShown = CFileSpec::FromNative(journal).GetDisplayPath().ToUtf8();
    const std::string asideShown = CFileSpec::FromNative(aside).GetDisplayPath().ToUtf8();
    std::vector<std::string> texts;
    for (const SRow& r : rows) texts.push_back(r.text);
    if (c.why) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], NLogText::FormatId(IDS_EVENTLOG_JOURNAL_KEPT, CStr::FromUtf8(journalShown), CStr(c.why),
                                             CStr::FromUtf8(asideShown))
                              .ToUtf8());
      struct stat ls {};
      EXPECT_EQ(lstat(aside.c_str(), &ls), 0) << "moved aside whole";
      if (!c.kept.empty()) {
        EXPECT_EQ(ReadAll(aside), c.kept);
      }
    } else {
      EXPECT_EQ(texts, (std::vector<std::string>{
                           "first", "second\r",
                           NLogText::FormatId(IDS_EVENTLOG_JOURNAL_LINES, 2, CStr::FromUtf8(journalShown),
                                              CStr::FromUtf8(asideShown))
                               .ToUtf8()}));
      EXPECT_EQ(ReadAll(aside), c.kept);
    }
    struct stat gone {};
    EXPECT_NE(lstat(journal.c_str(), &gone), 0) << "nothing is left under the journal's name";
  }
}

// Another connection holding the lock: the first entry it keeps out waits
// with the busy pointer and says what waits; the entries after it, the
// closing entry among them, go to the journal without a second wait, and
// the lock's hold is said once. The next start writes them all, once.
TEST_F(EventLog, ALockIsWaitedForOnceWithTheBusyPointerAndTheCloseDoesNotWaitAgain) {
  const std::string waitingText =
      NLogText::FormatId(IDS_EVENTLOG_WAITING, dbFile.GetDisplayPath()).ToUtf8();
  {
    auto log = MakeLog();
    log->SetBusyRetry(20, 5);
    ASSERT_EQ(SetLogUI(std::move(log)), 3);
  }
  LogInfo(CStr(u"before the lock"));
  {
    Peer writer(dbPath);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogInfo(CStr(u"kept out"));
    ASSERT_EQ(screen.waiting.size(), 2u);
    EXPECT_EQ(screen.waiting[0].ToUtf8(), waitingText);
    EXPECT_TRUE(screen.waiting[1].IsEmpty());
    EXPECT_EQ(screen.cursorOn, 1);
    EXPECT_EQ(screen.cursorOff, 1);
    LogInfo(CStr(u"kept out too"));
    CloseLogUI();
    writer.Exec("ROLLBACK");
  }
  EXPECT_EQ(screen.waiting.size(), 2u) << "no second wait";
  EXPECT_EQ(screen.cursorOn, 1);
  const std::string held =
      NLogText::FormatId(IDS_EVENTLOG_HELD, dbFile.GetDisplayPath(),
                         CFileSpec::FromNative(dbPath + "-unwritten").GetDisplayPath()).ToUtf8();
  int saidHeld = 0;
  for (const CStr& n : screen.notices) saidHeld += n.ToUtf8() == held;
  EXPECT_EQ(saidHeld, 1);
  EXPECT_EQ(screen.notices.size(), 1u);
  ASSERT_TRUE(Exists(dbPath + "-unwritten"));
  ASSERT_EQ(SetLogUI(MakeLog()), 3);
  CloseLogUI();
  std::vector<std::string> texts;
  for (const SRow& r : Rows(dbPath)) texts.push_back(r.text);
  const std::string closed = CStr(IDS_LOG_SESSION_CLOSED).ToUtf8();
  EXPECT_EQ(texts, (std::vector<std::string>{"before the lock", "kept out", "kept out too", closed, closed}));
}

// What the run logged before the log was installed comes after the entry
// about the run before it, and the times of the rows never go back.
TEST_F(EventLog, EntriesMadeBeforeTheLogAreInTimeOrderBehindTheUnclosedSession) {
  {
    auto log = MakeLog();
    ASSERT_TRUE(log->Open());
    ASSERT_TRUE(log->OpenDatabase());
    log->AddEntry(Entry(u"a run that was killed", 100));
  }
  SLogEntry early = MakeLogEntry(CStr(u"made before the log"), 0, 2);
  early.time -= 30;  // the start-up's first moments
  PostLogEntry(early);
  ASSERT_EQ(SetLogUI(MakeLog()), 3);
  CloseLogUI();
  const std::vector<SRow> rows = Rows(dbPath);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].text, CStr(IDS_LOG_SESSION_NOT_CLOSED).ToUtf8());
  EXPECT_EQ(rows[2].text, "made before the log");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].time, rows[i - 1].time) << rows[i].text;
}

// The identity on the journal's first line goes into the log's file; one
// this program did not make (here one that reads as SQL) is not taken: the
// entries are written once, the log's table stays, the journal goes.
TEST_F(EventLog, AJournalsIdentityIsTakenOnlyAsThisProgramMakesIt) {
  ASSERT_EQ(plat::WriteFileAtomic(dbPath + "-unwritten", "#zadoravo journal\tx'); DROP TABLE VqxAppLog; --\n"
                                                         "100\t0\t2\tlab\t\tkept\n"),
            0);
  for (int run = 0; run < 2; ++run) {
    CLogUI log(dbFile, [] { return 20000; });
    log.SetBusyRetry(2, 1);
    ASSERT_TRUE(log.Open());
  }
  std::vector<std::string> texts;
  for (const SRow& r : Rows(dbPath)) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(Exists(dbPath + "-unwritten"));
}
