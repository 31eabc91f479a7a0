#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An event log that records what it is given and answers questions from a script.
struct Recorder {
  std::vector<SLogEntry> added, shown;
  bool openOk = true, dbOk = true, lastNotClosed = false;
  int32_t answer = 0;
};

class CRecordingLog : public CLogUIInterface {
 public:
  explicit CRecordingLog(Recorder& r) : r_(r) {}
  bool Open() override { return r_.openOk; }
  bool OpenDatabase() override { return r_.dbOk; }
  void Query(std::vector<SLogEntry>& out, const CStr*, int64_t, int64_t, const std::vector<int32_t>& sev) override {
    for (const auto& e : r_.added)
      for (int s : sev)
        if (e.severity == s) out.push_back(e);
  }
  bool LastSessionNotClosed() override { return r_.lastNotClosed; }
  void AddEntry(const SLogEntry& e) override { r_.added.push_back(e); }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    r_.shown.push_back(e);
    return r_.answer;
  }

 private:
  Recorder& r_;
};

class LogFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  void TearDown() override { ResetLogFrontEndForTests(); }
};

}  // namespace

TEST_F(LogFrontEnd, QueueBeforeInstallAndReplay) {
  LogWarning(CStr(u"  early warning "));
  LogInfo(CStr(u"   "));  // blank: nothing
  EXPECT_EQ(LogYesNoCancel(CStr(u"Overwrite?")), 2);
  EXPECT_EQ(LogYesNo(CStr(u"Delete?")), 1);
  EXPECT_EQ(LogYesNo(CStr(u" ")), 3);
  ASSERT_EQ(LogStartupQueue().size(), 3u);
  int64_t firstTime = LogStartupQueue()[0].time;

  Recorder r;
  r.lastNotClosed = true;
  EXPECT_EQ(InstallLogUI(std::make_unique<CRecordingLog>(r)), 3);
  EXPECT_TRUE(IsLogUIReady());
  ASSERT_EQ(r.added.size(), 4u);
  EXPECT_EQ(r.added[0].text, CStr(10361u));  // previous session not closed
  EXPECT_EQ(r.added[0].severity, 3);
  EXPECT_EQ(r.added[1].kind, 1);
  EXPECT_EQ(r.added[1].text, CStr(u"early warning"));
  EXPECT_EQ(r.added[1].time, firstTime);
  EXPECT_EQ(r.added[2].kind, 0);  // questions are replayed as information
  EXPECT_EQ(r.added[2].text, CStr(u"Overwrite?"));
  EXPECT_TRUE(r.shown.empty());
  EXPECT_TRUE(LogStartupQueue().empty());

  CloseLogUI();
  EXPECT_EQ(r.added.back().text, CStr(10360u));
  LogInfo(CStr(u"after close"));
  EXPECT_EQ(LogStartupQueue().size(), 1u);
}

TEST_F(LogFrontEnd, QuestionsAreShownAndAnswersLogged) {
  Recorder r;
  InstallLogUI(std::make_unique<CRecordingLog>(r));
  SetLogSource(CStr(u"lab"), CStr(u"Analyst"));
  r.answer = 1;
  EXPECT_TRUE(LogYesNoCancel(CStr(u"Save changes?")).IsNo());
  ASSERT_EQ(r.shown.size(), 1u);
  EXPECT_EQ(r.added.back().text, CStr(u"Save changes? - ") + CStr(10349u));
  EXPECT_EQ(r.added.back().userName, CStr(u"lab"));
  EXPECT_EQ(r.added.back().accountType, CStr(u"Analyst"));
  r.answer = 0;
  EXPECT_TRUE(LogOkCancel(CStr(u"Continue?")).IsYes());
  EXPECT_EQ(r.added.back().text, CStr(u"Continue? - ") + CStr(10351u));
  r.answer = 2;
  LogOkCancel(CStr(u"Again?"));
  EXPECT_EQ(r.added.back().text, CStr(u"Again? - ") + CStr(10350u));
  size_t n = r.added.size();
  LogMessageBox(CStr(u"Done."));
  EXPECT_EQ(r.added.size(), n + 1);
  EXPECT_EQ(r.added.back().kind, 3);
  // Empty ids pass through untested but an installed log drops empty texts.
  LogErrorId(4000000000u);
  EXPECT_EQ(r.added.size(), n + 1);
}

TEST_F(LogFrontEnd, SystemErrors) {
  Recorder r;
  InstallLogUI(std::make_unique<CRecordingLog>(r));
  LogSystemError(2, CStr(u"Opening run1.smp"));
  ASSERT_EQ(r.added.size(), 1u);
  EXPECT_EQ(r.added[0].kind, 2);
  EXPECT_NE(r.added[0].text.Find(CStr(u"Opening run1.smp")), -1);
  EXPECT_NE(r.added[0].text.Find(CStr::FromUtf8(std::strerror(2))), -1);
  LogSystemError(10061, CStr(u"Connecting"));
  EXPECT_NE(r.added[1].text.Find(CStr(19425u)), -1);
  EXPECT_FALSE(CStr(19425u).IsEmpty());
  LogSystemError(5, CStr());
  EXPECT_EQ(r.added.size(), 2u);
}

TEST_F(LogFrontEnd, FailedInstallKeepsTheQueue) {
  LogError(CStr(u"queued"));
  Recorder r;
  r.openOk = false;
  EXPECT_EQ(InstallLogUI(std::make_unique<CRecordingLog>(r)), 1);
  EXPECT_EQ(LogStartupQueue().size(), 1u);
  EXPECT_FALSE(IsLogUIReady());

  ResetLogFrontEndForTests();
  LogError(CStr(u"queued"));
  Recorder r2;
  r2.dbOk = false;
  EXPECT_EQ(InstallLogUI(std::make_unique<CRecordingLog>(r2)), 1);
  ASSERT_EQ(r2.added.size(), 1u);  // the not-ready error goes to the log itself
  EXPECT_EQ(r2.added[0].kind, 2);
  EXPECT_FALSE(r2.added[0].text.IsEmpty());
  EXPECT_EQ(LogStartupQueue().size(), 1u);
}

TEST_F(LogFrontEnd, QueryGoesToTheInstalledLog) {
  EXPECT_TRUE(QueryLogEntries(nullptr, 0, 1).empty());
  Recorder r;
  InstallLogUI(std::make_unique<CRecordingLog>(r));
  LogInfo(CStr(u"a"), 2);
  LogInfo(CStr(u"b"), 1);
  EXPECT_EQ(QueryLogEntries(nullptr, 0, INT64_MAX).size(), 1u);
}
