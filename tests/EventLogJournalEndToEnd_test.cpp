// The journal of entries waiting for the event log, through the real
// program: a start killed while it writes a long journal into the log, and
// started again, leaves every entry in the log once, in time order, and no
// journal or temporary copy behind; a start finds under the journal's name a
// FIFO, a link to the zero device or another program's file, goes on without
// waiting, keeps the file aside and says so in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

struct SRow {
  std::string text;
  int64_t time;
};

std::vector<SRow> LogRows(const std::string& db) {
  std::vector<SRow> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT Message, TimeStamp FROM VqxAppLog ORDER BY ID", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.push_back({t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_int64(st, 1)});
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

// The journal a run under another program's lock leaves: n entries made
// in the second given.
std::string Journal(int n, int64_t from, bool withIdentity) {
  std::string data = withIdentity ? "#zadoravo journal\tfedcba9876543210fedcba9876543210\n" : "";
  for (int i = 0; i < n; ++i)
    data += std::to_string(from) + "\t0\t2\tlab\t\tmeasured while the log was held, entry " +
            std::to_string(i) + "\n";
  return data;
}

// Every journal entry once, the times never going back, nothing left beside the log.
void ExpectOnceInOrder(const CProgramSandbox& box, int n) {
  const std::vector<SRow> rows = LogRows(box.Docs() + "/zadoravo.DB3");
  std::map<std::string, int> seen;
  int64_t last = 0;
  for (const SRow& r : rows) {
    ++seen[r.text];
    EXPECT_GE(r.time, last) << r.text;
    last = std::max(last, r.time);
  }
  int missing = 0, doubled = 0;
  for (int i = 0; i < n; ++i) {
    const int k = seen["measured while the log was held, entry " + std::to_string(i)];
    missing += k == 0;
    doubled += k > 1;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(doubled, 0);
  std::vector<std::string> names;
  plat::ListDir(box.Docs(), names);
  for (const std::string& name : names)
    EXPECT_EQ(name.find("zadoravo.DB3-unwritten"), std::string::npos) << name;
}

}  // namespace

// A 5,000-line journal and the start killed at moments spread over the
// program's start (the hand-over among them), then a clean start.
TEST(EventLogJournalEndToEnd, AStartKilledWhileItWritesTheJournalWritesEachEntryOnce) {
  int handedOverWhenKilled = 0;
  for (int delayMs : {0, 10, 25, 50, 75, 100, 150, 200, 300, 450, 700, 1000}) {
    SCOPED_TRACE(delayMs);
    CProgramSandbox box;
    const std::string first = box.File("first.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
    const std::string db = box.Docs() + "/zadoravo.DB3";
    const bool withIdentity = delayMs % 20 == 0;  // and journals of the version before
    ASSERT_EQ(plat::WriteFileAtomic(db + "-unwritten", Journal(5000, LogRows(db).back().time, withIdentity)), 0);
    const std::string killed = box.File("killed.out");
    pid_t pid = box.Start("wait " + box.File("never") + "\n", killed);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, SIGKILL);
    CProgramSandbox::Wait(pid);
    handedOverWhenKilled += !CFileSpec::FromNative(db + "-unwritten").FileExists();
    const std::string next = box.File("next.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
    ExpectOnceInOrder(box, 5000);
    if (::testing::Test::HasFailure()) break;
  }
  // Some kills came before the hand-over and some after it.
  EXPECT_GT(handedOverWhenKilled, 0);
  EXPECT_LT(handedOverWhenKilled, 12);
}

// The start stopped before each change it makes to a file of the documents
// folder, up to the journal's removal, then started cleanly.
TEST(EventLogJournalEndToEnd, AStartStoppedBeforeEachStepOfItsFilesWritesEachEntryOnce) {
  for (long killAt = 1;; ++killAt) {
    SCOPED_TRACE(killAt);
    CProgramSandbox box;
    const std::string first = box.File("first.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
    const std::string db = box.Docs() + "/zadoravo.DB3";
    ASSERT_EQ(plat::WriteFileAtomic(db + "-unwritten", Journal(5000, LogRows(db).back().time, true)), 0);
    setenv("LD_PRELOAD", ZAD_KILL_AT_WRITE, 1);
    setenv("ZAD_KILL_DIR", (box.Docs() + "/").c_str(), 1);
    setenv("ZAD_KILL_AT", std::to_string(killAt).c_str(), 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    const std::string killed = box.File("killed.out");
    const int stopped = CProgramSandbox::Wait(box.Start("close\n", killed));
    unsetenv("LD_PRELOAD");
    unsetenv("ZAD_KILL_DIR");
    unsetenv("ZAD_KILL_AT");
    unsetenv("ASAN_OPTIONS");
    ASSERT_TRUE(stopped == 128 + SIGKILL || stopped == 0) << stopped << Slurp(killed + ".err");
    const bool handedOver = !CFileSpec::FromNative(db + "-unwritten").FileExists();
    const std::string next = box.File("next.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
    ExpectOnceInOrder(box, 5000);
    if (::testing::Test::HasFailure() || handedOver || stopped == 0) break;
  }
}

// What lies under the journal's name and is no journal: the start goes on
// at once, the thing is kept aside whole and the log says where.
TEST(EventLogJournalEndToEnd, AStartKeepsAsideWhatIsNoJournalAndSaysSo) {
  struct SCase {
    const char* name;
    void (*make)(const std::string&);
    unsigned why;
  };
  const SCase cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 27406},
      {"link to the zero device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, 27406},
      {"SQLite file",
       [](const std::string& p) {
         sqlite3* h = nullptr;
         sqlite3_open(p.c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE kept (x); INSERT INTO kept VALUES (7);", nullptr, nullptr, nullptr);
         sqlite3_close(h);
       },
       27408},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    const std::string first = box.File("first.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first);
    const std::string journal = box.Docs() + "/zadoravo.DB3-unwritten";
    c.make(journal);
    struct stat before {};
    ASSERT_EQ(lstat(journal.c_str(), &before), 0);
    const std::string next = box.File("next.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", next), 30), 0) << Slurp(next) << Slurp(next + ".err");
    struct stat aside {};
    ASSERT_EQ(lstat((journal + "-unread-1").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino) << "the same file, moved aside whole";
    EXPECT_NE(lstat(journal.c_str(), &aside), 0);
    bool said = false;
    for (const std::string& m : box.LogMessages())
      said = said || (m.find(Text(c.why)) != std::string::npos && m.find("zadoravo.DB3-unwritten-unread-1") != std::string::npos);
    EXPECT_TRUE(said);
  }
}

// Another program holds the log's lock as the program starts: the start
// says what it waits for, and once the lock goes every entry is written.
TEST(EventLogJournalEndToEnd, AStartWaitingForAnotherProgramsLockSaysWhatWaits) {
  CProgramSandbox box;
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first);
  const std::string db = box.Docs() + "/zadoravo.DB3";
  sqlite3* peer = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &peer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string out = box.File("held.out");
  pid_t pid = box.Start("close\n", out);
  const bool said = CProgramSandbox::WaitForText(out, "waiting: ", 30);
  sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(peer);
  EXPECT_TRUE(said) << Slurp(out);
  EXPECT_EQ(CProgramSandbox::Wait(pid), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string printed = Slurp(out);
  EXPECT_EQ(zadtest::LinesStarting(printed, "waiting: ").size(), 1u) << printed;
  EXPECT_NE(printed.find("zadoravo.DB3"), std::string::npos) << printed;
  const std::vector<std::string> messages = box.LogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10362)), 2);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10360)), 2);
}
