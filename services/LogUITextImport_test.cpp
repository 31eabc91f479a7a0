#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <fstream>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/LogUI.h"
#include "services/testing/Utf16Bytes.h"

namespace {

class Screen : public ILogPresenter {
 public:
  bool answer = true;
  int asked = 0;
  std::vector<CStr> notices;
  std::function<void()> onAsk;
  void ShowPopup(const SLogEntry&) override {}
  bool AppendWindowLine(const SLogEntry&) override { return false; }
  int32_t ShowMessageBox(const SLogEntry&, plat::Window*) override { return 0; }
  void ShowNotice(const CStr& t) override { notices.push_back(t); }
  bool AskOkCancel(const CStr&) override {
    ++asked;
    if (onAsk) onAsk();
    return answer;
  }
};

struct Row {
  int64_t time;
  int severity;
  std::u16string text;
  std::u16string user;
};

std::string Utf16Le(const std::u16string& s) { return "\xFF\xFE" + zadtest::Utf16Bytes(s); }
std::string Utf16Be(const std::u16string& s) { return zadtest::Utf16Bytes(s, true); }

int64_t Local(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

class TextLogImport : public ::testing::Test {
 protected:
  void SetUp() override {
    dbPath = dir.File("zadoravo.DB3");
    logPath = dir.File("zadoravo.LOG");
  }
  void WriteOldLog(const std::string& bytes) { std::ofstream(logPath, std::ios::binary) << bytes; }
  // Prepares a new database the way start-up does, answering the import question.
  bool OpenWith(Screen* screen) {
    log = std::make_unique<CLogUI>(CFileSpec::FromNative(dbPath), [] { return 0; });
    log->SetBusyRetry(0, 0);
    if (screen) log->SetPresenter(std::unique_ptr<ILogPresenter>(screen));
    return log->Open();
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT TimeStamp, Severity, Message, UserName FROM VqxAppLog ORDER BY ID", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int c) {
        const void* p = sqlite3_column_text16(st, c);
        return p ? std::u16string(static_cast<const char16_t*>(p), sqlite3_column_bytes16(st, c) / 2)
                 : std::u16string();
      };
      rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1), text(2), text(3)});
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }
  bool OldLogExists() {
    plat::FileStat st;
    return plat::Stat(logPath, st) == 0 && st.exists;
  }

  plat::testing::TempDir dir;
  std::string dbPath, logPath;
  std::unique_ptr<CLogUI> log;
};

}  // namespace

TEST_F(TextLogImport, StampedEntriesWithContinuationLines) {
  WriteOldLog(Utf16Le(u"3/5/19 1:02:03 PM Started\r\ndetails\r\n12/31/2020 11:59:58 AM Stopped\r\n"
                      u"1/2/2021 7:08:09 plain\r\n"));
  auto* screen = new Screen;
  ASSERT_TRUE(OpenWith(screen));
  EXPECT_EQ(screen->asked, 1);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].time, Local(2019, 3, 5, 13, 2, 3));
  EXPECT_EQ(rows[0].severity, 0);
  EXPECT_EQ(rows[0].text, u"Started\r\ndetails\r\n");
  EXPECT_EQ(rows[0].user, u"");  // imported rows name no user
  EXPECT_EQ(rows[1].time, Local(2020, 12, 31, 11, 59, 58));  // AM keeps the hour
  EXPECT_EQ(rows[1].text, u"Stopped\r\n");
  EXPECT_EQ(rows[2].time, Local(2021, 1, 2, 7, 8, 9));
  EXPECT_FALSE(OldLogExists());
  EXPECT_EQ(log->GetEntryCount(), 3);
}

TEST_F(TextLogImport, EdgeCasesOfTheOldFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int64_t, std::u16string>> expected;
  } cases[] = {
      {"no stamp", Utf16Le(u"just text\nmore"), {{0, u"just text\nmore\n"}}},
      {"empty", Utf16Le(u""), {}},
      {"big-endian without mark", Utf16Be(u"1/2/2021 01:02:03 x\n"), {{Local(2021, 1, 2, 1, 2, 3), u"x\r\n"}}},
      {"12 PM stays 12", Utf16Le(u"6/7/2022 12:00:00 PM noon\n"), {{Local(2022, 6, 7, 12, 0, 0), u"noon\r\n"}}},
      {"unreadable stamp dropped",
       Utf16Le(u"before\n13/40/2020 10:00:00 bad\nafter\n2/2/2020 1:00:00 AM good\n"),
       {{0, u"before\n"}, {0, u"after\n"}, {Local(2020, 2, 2, 1, 0, 0), u"good\r\n"}}},
      {"a line of 30,000 characters", Utf16Le(u"2/2/2020 1:00:00 AM " + std::u16string(30000, u'w') + u"\n"),
       {{Local(2020, 2, 2, 1, 0, 0), std::u16string(30000, u'w') + u"\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(dbPath.c_str());
    WriteOldLog(c.bytes);
    ASSERT_TRUE(OpenWith(new Screen));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), c.expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].time, c.expected[i].first) << i;
      EXPECT_EQ(rows[i].text, c.expected[i].second) << i;
      EXPECT_EQ(rows[i].severity, 0);
    }
    EXPECT_FALSE(OldLogExists());  // also an empty one is deleted
  }
}

TEST_F(TextLogImport, CancelOrNoScreenKeepsTheOldLog) {
  const std::string bytes = Utf16Le(u"3/5/19 1:02:03 PM Started\n");
  WriteOldLog(bytes);
  auto* screen = new Screen;
  screen->answer = false;
  ASSERT_TRUE(OpenWith(screen));
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);  // only the note that the old log was kept
  EXPECT_EQ(rows[0].severity, 3);
  EXPECT_NE(rows[0].text.find(u"zadoravo.LOG"), std::u16string::npos);
  ASSERT_TRUE(OldLogExists());
  std::string now;
  plat::ReadFile(logPath, now);
  EXPECT_EQ(now, bytes);

  // The old log is offered again with the next new table, and with no screen
  // to ask on it is left alone as well.
  std::remove(dbPath.c_str());
  ASSERT_TRUE(OpenWith(nullptr));
  EXPECT_TRUE(OldLogExists());
  // An existing table is never offered the import.
  auto* again = new Screen;
  ASSERT_TRUE(OpenWith(again));
  EXPECT_EQ(again->asked, 0);
}

TEST_F(TextLogImport, AFailedWriteKeepsTheOldLog) {
  WriteOldLog(Utf16Le(u"1/1/2020 1:00:00 one\n1/1/2020 2:00:00 two\n"));
  auto* screen = new Screen;
  sqlite3* peer = nullptr;
  // While the user is asked, another program takes the write lock and keeps it
  // for the import: the rows cannot be written.
  screen->onAsk = [&] {
    sqlite3_open(dbPath.c_str(), &peer);
    sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  };
  ASSERT_TRUE(OpenWith(screen));
  EXPECT_FALSE(screen->notices.empty());  // the failed writes were reported
  sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(peer);
  EXPECT_TRUE(OldLogExists());
}

// An import of which one entry failed keeps only that entry in the old log:
// offered again (a new database), nothing is written a second time.
TEST_F(TextLogImport, APartlyFailedImportIsOfferedAgainWithOnlyWhatIsMissing) {
  WriteOldLog(Utf16Le(u"1/1/2020 1:00:00 one\n1/1/2020 2:00:00 two\ncontinued\n1/1/2020 3:00:00 three\n"));
  auto* screen = new Screen;
  // Another program refuses the second entry while the user is asked.
  screen->onAsk = [&] {
    sqlite3* peer = nullptr;
    sqlite3_open(dbPath.c_str(), &peer);
    sqlite3_exec(peer,
                 "CREATE TRIGGER refuse BEFORE INSERT ON VqxAppLog WHEN NEW.Message LIKE 'two%' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(peer);
  };
  ASSERT_TRUE(OpenWith(screen));
  log.reset();
  std::vector<Row> first = Rows();
  auto count = [](const std::vector<Row>& rows, const std::u16string& word) {
    int n = 0;
    for (const Row& r : rows) n += r.text.rfind(word, 0) == 0;
    return n;
  };
  EXPECT_EQ(count(first, u"one"), 1);
  EXPECT_EQ(count(first, u"three"), 1);
  EXPECT_EQ(count(first, u"two"), 0);
  ASSERT_TRUE(OldLogExists());

  // A new database: the old log is offered again and adds the missing entry only.
  ASSERT_EQ(plat::RemoveFile(dbPath), 0);
  ASSERT_TRUE(OpenWith(new Screen));
  log.reset();
  std::vector<Row> again = Rows();
  EXPECT_EQ(count(again, u"one"), 0);
  EXPECT_EQ(count(again, u"three"), 0);
  ASSERT_EQ(count(again, u"two"), 1);
  for (const Row& r : again)
    if (r.text.rfind(u"two", 0) == 0) { EXPECT_NE(r.text.find(u"continued"), std::u16string::npos); }
  EXPECT_FALSE(OldLogExists());
}
