// The event log's archive, through the real program: a log that passes the
// number of entries the settings file allows is copied to the next free
// numbered name beside it and starts again with a notice that says where its
// entries went; when that copy cannot be written (a full disk) the log keeps
// every entry, says so once, and is archived at the next start. The text
// log of an older version is taken into a new log when the user agrees.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::Slurp;

// The row's user and message, oldest first.
std::vector<std::pair<std::string, std::string>> Rows(const std::string& db) {
  std::vector<std::pair<std::string, std::string>> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT UserName, Message FROM VqxAppLog ORDER BY ID", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
          const unsigned char* t = sqlite3_column_text(st, c);
          return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        out.emplace_back(text(0), text(1));
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

std::vector<std::string> Messages(const std::string& db) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT Message FROM VqxAppLog ORDER BY ID", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

// Adds n rows as earlier sessions of the lab left them.
void Fill(const std::string& db, int n) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h,
                               "INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) "
                               "VALUES (1700000000, 'lab', '', 2, ?)",
                               -1, &st, nullptr),
            SQLITE_OK);
  for (int i = 0; i < n; ++i) {
    const std::string text = "earlier entry " + std::to_string(i);
    sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
}

int Earlier(const std::vector<std::string>& rows) {
  int n = 0;
  for (const std::string& r : rows) n += r.rfind("earlier entry ", 0) == 0;
  return n;
}

// A first session makes the log; `rows` earlier rows are added; the settings file
// sets the limit; a session then opens a sample and closes.
struct SSession {
  std::string out, db, archive;
};

SSession RunSession(CProgramSandbox& box, int rows, const std::string& logSize, const std::vector<std::string>& env) {
  SSession s;
  s.db = box.Docs() + "/zadoravo.DB3";
  s.archive = box.Docs() + "/zadoravo-1.DB3";
  const std::string first = box.File("first.out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  Fill(s.db, rows);
  if (!logSize.empty()) plat::WriteFileAtomic(box.Ini(), "[public]\nLogSize=" + logSize + "\n");
  for (const std::string& e : env) setenv(e.substr(0, e.find('=')).c_str(), e.substr(e.find('=') + 1).c_str(), 1);
  s.out = box.File("session.out");
  const int code = CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nreply no\ncommand 1003\nclose\n", s.out));
  for (const std::string& e : env) unsetenv(e.substr(0, e.find('=')).c_str());
  EXPECT_EQ(code, 0) << Slurp(s.out) << Slurp(s.out + ".err");
  return s;
}

}  // namespace

// The limit comes from the settings file ("LogSize" of its public section,
// never below 20,000): a log within it takes the session's entries; a log
// that passes it is archived whole under the first free number and the new
// log begins with the notice, and no entry is lost or written twice.
TEST(EventLogRotationEndToEnd, ALogPastTheLimitOfTheSettingsFileIsArchivedWithEveryEntry) {
  struct SCase {
    const char* name;
    std::string logSize;
    int rows;
    bool archived;
    int limit;
  };
  const std::vector<SCase> cases = {
      {"within a limit of 25000", "25000", 20010, false, 25000},
      {"at a limit of 25000", "25000", 25000, true, 25000},
      {"past the smallest limit, without a setting", "", 20000, true, 20000},
      {"a limit below the smallest is the smallest", "5000", 20000, true, 20000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    const SSession s = RunSession(box, c.rows, c.logSize, {});
    const std::vector<std::string> now = Messages(s.db), archived = Messages(s.archive);
    EXPECT_EQ(CFileSpec::FromNative(s.archive).FileExists(), c.archived) << Slurp(s.out);
    EXPECT_FALSE(CFileSpec::FromNative(box.Docs() + "/zadoravo-2.DB3").FileExists());
    // Every earlier row once, in one of the two files.
    EXPECT_EQ(Earlier(now) + Earlier(archived), c.rows);
    if (!c.archived) {
      EXPECT_EQ(Earlier(now), c.rows);
      continue;
    }
    EXPECT_EQ(Earlier(archived), c.rows);
    // The archive is the full log: past its limit by the entry that crossed it.
    EXPECT_GT(static_cast<int>(archived.size()), c.limit) << archived.size();
    ASSERT_FALSE(now.empty());
    const std::string notice = now.front();
    // The notice is signed with the user of the entry that crossed the limit.
    const passwd* pw = getpwuid(getuid());
    EXPECT_EQ(Rows(s.db).front().first, pw && pw->pw_name ? pw->pw_name : "") << notice;
    EXPECT_NE(notice.find(std::to_string(c.limit)), std::string::npos) << notice;
    EXPECT_NE(notice.find("zadoravo-1.DB3"), std::string::npos) << notice;
    // The session went on in the new log and closed there.
    EXPECT_EQ(now.back(), zadtest::Text(10360));
    EXPECT_EQ(Earlier(now), 0);
  }
}

// The archive copy fails (the disk is full where it is written): the log is
// kept with every entry, earlier and new, the failure is said once however
// many entries follow, nothing half-written is left beside it; the next
// start, with room on the disk, archives it.
TEST(EventLogRotationEndToEnd, AFailedArchiveCopyKeepsEveryEntrySaysItOnceAndArchivesAtTheNextStart) {
  CProgramSandbox box;
  const std::string preload = std::string("LD_PRELOAD=") + ZAD_KILL_AT_WRITE;
  const SSession s = RunSession(box, 20000, "", {preload, "ZAD_FULL_MATCH=zadoravo-1.DB3",
                                                 "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
  const std::string said = Slurp(s.out);
  EXPECT_FALSE(CFileSpec::FromNative(s.archive).FileExists()) << said;
  std::vector<std::string> names;
  plat::ListDir(box.Docs(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find("zadoravo-1.DB3"), std::string::npos) << n;
  const std::vector<std::string> kept = Messages(s.db);
  EXPECT_EQ(Earlier(kept), 20000);
  int notArchived = 0, saidBoxes = 0;
  const std::string text = zadtest::Text(27402).substr(0, zadtest::Text(27402).find("%s"));
  for (const std::string& m : kept) notArchived += m.rfind(text, 0) == 0;
  EXPECT_EQ(notArchived, 1) << said;
  for (const std::string& line : zadtest::LinesStarting(said, "box: ")) saidBoxes += line.find("zadoravo-1.DB3") != std::string::npos;
  EXPECT_LE(saidBoxes, 1) << said;
  // The session's own entries after the failure are all there, its close last.
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), zadtest::Text(10360));

  const std::string next = box.File("next.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  const std::vector<std::string> archived = Messages(s.archive), now = Messages(s.db);
  EXPECT_EQ(Earlier(archived), 20000) << Slurp(next);
  EXPECT_EQ(Earlier(now), 0);
  // What the failed session wrote went into the archive with the rest, once.
  ASSERT_GT(archived.size(), kept.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), archived.begin()));
  int notArchivedAfter = 0;
  for (const std::string& m : archived) notArchivedAfter += m.rfind(text, 0) == 0;
  EXPECT_EQ(notArchivedAfter, 1);
}

// With a hundred archives beside the log, the next one gets number 101 and
// the user is told, once, that the archives pile up.
TEST(EventLogRotationEndToEnd, TheHundredAndFirstArchiveIsSaidOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Docs());
  for (int i = 1; i <= 100; ++i)
    ASSERT_EQ(plat::WriteFileAtomic(box.Docs() + "/zadoravo-" + std::to_string(i) + ".DB3", "archive"), 0);
  const SSession s = RunSession(box, 20000, "", {});
  const std::string said = Slurp(s.out);
  EXPECT_TRUE(CFileSpec::FromNative(box.Docs() + "/zadoravo-101.DB3").FileExists()) << said;
  EXPECT_EQ(Earlier(Messages(box.Docs() + "/zadoravo-101.DB3")), 20000);
  int told = 0;
  for (const std::string& line : zadtest::LinesStarting(said, "box: ")) told += line.find("zadoravo-101.DB3") != std::string::npos;
  EXPECT_EQ(told, 1) << said;
  // The earlier archives are left as they were.
  EXPECT_EQ(Slurp(box.Docs() + "/zadoravo-1.DB3"), "archive");
}

// The text log an older version kept beside its settings, met by the first
// start that makes the event log: taken in, entry by entry with its own time,
// and removed, when the user agrees; kept, and the log says so, when not.
TEST(EventLogRotationEndToEnd, AnOldTextLogIsTakenIntoTheNewLogWhenTheUserAgrees) {
  std::u16string old = u"\xFEFF" u"3/5/19 1:02:03 PM Analysis started\r\nport 2\r\n12/31/2020 11:59:58 AM Analysis stopped\r\n";
  const std::string bytes(reinterpret_cast<const char*>(old.data()), old.size() * 2);
  for (const bool agree : {true, false}) {
    SCOPED_TRACE(agree ? "agreed" : "cancelled");
    CProgramSandbox box;
    const std::string oldLog = box.Docs() + "/zadoravo.LOG";
    ASSERT_EQ(plat::WriteFileAtomic(oldLog, bytes), 0);
    const std::string out = box.File("first.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(std::string(agree ? "reply ok\n" : "") + "close\n", out)), 0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    EXPECT_NE(said.find("box: " + zadtest::Text(3756).substr(0, 10)), std::string::npos) << said;
    const std::vector<std::string> rows = Messages(box.Docs() + "/zadoravo.DB3");
    int started = 0, stopped = 0, kept = 0;
    for (const std::string& r : rows) {
      started += r == "Analysis started\r\nport 2\r\n";
      stopped += r == "Analysis stopped\r\n";
      kept += r.find("zadoravo.LOG") != std::string::npos;
    }
    EXPECT_EQ(started, agree ? 1 : 0) << said;
    EXPECT_EQ(stopped, agree ? 1 : 0) << said;
    EXPECT_EQ(kept, agree ? 0 : 1) << said;
    EXPECT_EQ(CFileSpec::FromNative(oldLog).FileExists(), !agree);
  }
}
