#include "reports/crosssample/AuditTrailReport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "services/LogUI.h"

namespace {

std::vector<CReportPageData*> Pages(const CReportModel& m) {
  std::vector<CReportPageData*> r;
  for (auto it = m.GetPagesBegin(); it != m.GetPagesEnd(); ++it) r.push_back(it->get());
  return r;
}

CReportTableData* TableOf(CReportPageData* page) {
  for (size_t i = 0; i < page->GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page->GetItem(i))) return t;
  return nullptr;
}

std::vector<CStr> Column(CReportPageData* page, size_t c) {
  std::vector<CStr> r;
  CReportTableData* t = TableOf(page);
  if (!t) return r;
  for (const auto& text : t->GetColumn(c)->GetData()->GetTexts()) r.push_back(text.GetText());
  return r;
}

size_t LinesOf(CReportPageData* page) { return Column(page, 1).size(); }

SLogEntry Entry(const CStr& text, int64_t time, int32_t severity = 2) {
  SLogEntry e;
  e.time = time;
  e.text = text;
  e.severity = severity;
  e.userName = CStr(u"lab1");
  e.accountType = CStr(u"Analyst");
  return e;
}

// A message of n lines "L1" ... "Ln".
CStr Lines(int n) {
  CStr s;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) s += u"\r\n";
    s += CStr::FromUtf8("L" + std::to_string(i));
  }
  return s;
}

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(AuditTrailFiles, CurrentDatabaseThenItsArchivesAsTheFolderListsThem) {
  plat::testing::TempDir dir;
  for (const char* name : {"zadoravo-10.DB3", "zadoravo-2.DB3", "zadoravo-1.DB3", "zadoravo.DB3", "zadoravo-1.txt",
                           "other-1.DB3", "zadoravo.INI"})
    std::ofstream(dir.File(name)) << "x";
  const CFileSpec current = CFileSpec::FromNative(dir.File("zadoravo.DB3"));
  const auto files = ListAuditLogFiles(current);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].GetFullPath(), current.GetFullPath());
  // The archives in the folder's own order.
  std::vector<CStr> listed;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("zadoravo-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".DB3") == 0)
      listed.emplace_back(CStr::FromUtf8(name));
  }
  ASSERT_EQ(listed.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(files[i + 1].GetFileName(), listed[i]);
    EXPECT_EQ(files[i + 1].GetFolder(), current.GetFolder());
  }

  plat::testing::TempDir alone;
  EXPECT_EQ(ListAuditLogFiles(CFileSpec::FromNative(alone.File("zadoravo.DB3"))).size(), 1u);
}

TEST(AuditTrailStart, StoredSettingAndDateRules) {
  for (const auto& [text, expected] : std::vector<std::pair<const char16_t*, int64_t>>{
           {u"", 0}, {u"0", 0}, {u"garbage", 0}, {u"-5", 0}, {u"1700000000", 1700000000}, {u"99999999999999999999", 0}})
    EXPECT_EQ(ParseAuditStartSetting(CStr(text)), expected) << CStr(text).ToUtf8();

  struct Case {
    const char* tz;
    int y, m, d;
    EAuditDate result;
    int64_t start;
  };
  const Case cases[] = {
      {"UTC", 1969, 12, 31, EAuditDate::kOutOfRange, 0},
      {"UTC", 2020, 0, 1, EAuditDate::kOutOfRange, 0},
      {"UTC", 2020, 13, 1, EAuditDate::kOutOfRange, 0},
      {"UTC", 2020, 1, 32, EAuditDate::kOutOfRange, 0},
      {"UTC", 1970, 1, 1, EAuditDate::kOk, 0},
      {"Asia/Tokyo", 1970, 1, 1, EAuditDate::kNotConvertible, 0},
      {"Asia/Tokyo", 1970, 1, 2, EAuditDate::kOk, 86400 - 9 * 3600},
      {"UTC", 2026, 12, 17, EAuditDate::kOk, 1797465600},
  };
  for (const Case& c : cases) {
    ScopedTz tz(c.tz);
    int64_t start = -7;
    EXPECT_EQ(AuditStartOfDate(c.y, c.m, c.d, start), c.result) << c.tz << " " << c.y << "-" << c.m << "-" << c.d;
    if (c.result == EAuditDate::kOk) { EXPECT_EQ(start, c.start); }
  }
}

TEST(AuditTrailLines, MessagesSplitAtRunsOfSeparators) {
  EXPECT_EQ(SplitAuditMessage(CStr(u"a\r\n\r\nb")), (std::vector<CStr>{CStr(u"a"), CStr(u"b")}));
  EXPECT_EQ(SplitAuditMessage(CStr(u"\na\rb\n")), (std::vector<CStr>{CStr(u"a"), CStr(u"b")}));
  EXPECT_EQ(SplitAuditMessage(CStr(u"\r\n")), (std::vector<CStr>{CStr()}));
}

TEST(AuditTrailPages, ScreenPagesBreakAfter800Lines) {
  struct Case {
    const char* name;
    std::vector<int> entryLines;  // lines of each entry
    bool paginate;
    std::vector<size_t> pageLines;
  };
  const Case cases[] = {
      {"empty report", {}, true, {0}},
      // A page filled by the last entry is followed by an empty one.
      {"exactly one page", std::vector<int>(800, 1), true, {800, 0}},
      {"1600 single lines", std::vector<int>(1600, 1), true, {800, 800, 0}},
      {"one more line", std::vector<int>(801, 1), true, {800, 1}},
      // Lines 795 to 801 stay on the page, the last three open the next.
      {"10 lines from line 795", [] { std::vector<int> v(794, 1); v.push_back(10); return v; }(), true, {801, 3}},
      {"entry longer than a page", {1700}, true, {801, 801, 98}},
      {"a page left at 799", [] { std::vector<int> v(797, 1); v.push_back(2); v.push_back(1); return v; }(), true,
       {800, 0}},
      {"printer: one page", std::vector<int>(1600, 1), false, {1600}},
  };
  for (const Case& c : cases) {
    std::vector<SLogEntry> entries;
    for (int n : c.entryLines) entries.push_back(Entry(Lines(n), 1000));
    auto model = MakeReportModel(CStr(IDS_AUDIT_TRAIL_TITLE));
    SAuditTrailContext ctx;
    ctx.model = model.get();
    ctx.paginate = c.paginate;
    FillAuditTrailEntries(entries, ctx);
    std::vector<size_t> got;
    for (auto* p : Pages(*model)) got.push_back(LinesOf(p));
    EXPECT_EQ(got, c.pageLines) << c.name;
  }
  // The split entry: its first seven lines close page 1, the rest open page
  // 2, each with the entry's date.
  std::vector<SLogEntry> entries(794, Entry(CStr(u"x"), 1000));
  entries.push_back(Entry(Lines(10), 1000));
  auto model = MakeReportModel(CStr(u"t"));
  SAuditTrailContext ctx{model.get(), true};
  FillAuditTrailEntries(entries, ctx);
  auto pages = Pages(*model);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Column(pages[0], 1).back(), CStr(u"L7"));
  EXPECT_EQ(Column(pages[1], 1).front(), CStr(u"L8"));
  EXPECT_EQ(Column(pages[1], 0).front(), CReportDateTime::FromTime(1000).Format() + u" lab1 Analyst");
  EXPECT_EQ(Column(pages[1], 0).front(), Column(pages[0], 0).back());
  EXPECT_EQ(pages[1]->GetTitle(), CStr(IDS_AUDIT_TRAIL_TITLE) + u" - 2");
  ASSERT_NE(pages[1]->GetHeader(), nullptr);
}

TEST(AuditTrailPages, CellsOfUsersSystemEntriesAndEmptyMessages) {
  SLogEntry system = Entry(CStr(u"started"), 86400 * 365);
  system.userName.Empty();
  std::vector<SLogEntry> entries{Entry(CStr(u"first\r\n\r\nsecond"), 86400 * 365), system,
                                 Entry(CStr(), 86400 * 365)};
  auto model = MakeReportModel(CStr(u"t"));
  SAuditTrailContext ctx{model.get(), false, CStr(u"/tmp/zadoravo-1.DB3"), false};
  FillAuditTrailEntries(entries, ctx);
  auto pages = Pages(*model);
  ASSERT_EQ(pages.size(), 1u);
  const CStr when = CReportDateTime::FromTime(86400 * 365).Format();
  EXPECT_EQ(Column(pages[0], 0),
            (std::vector<CStr>{when + u" lab1 Analyst", when + u" lab1 Analyst", when}));
  EXPECT_EQ(Column(pages[0], 1), (std::vector<CStr>{CStr(u"first"), CStr(u"second"), CStr(u"started")}));
  EXPECT_EQ(pages[0]->GetTitle(), CStr(IDS_AUDIT_TRAIL_TITLE) + u" - /tmp/zadoravo-1.DB3");
  CReportTableData* t = TableOf(pages[0]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetColumn(0)->width, 200);
  EXPECT_EQ(t->GetColumn(1)->width, 370);
  EXPECT_EQ(t->GetColumn(0)->GetTitleText(false), CStr(IDS_AUDIT_WHEN_COLUMN));
}

class AuditTrailLog : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  void TearDown() override { ResetLogFrontEndForTests(); }
  std::unique_ptr<CLogUI> OpenLog(const std::string& name) {
    auto log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File(name)), [] { return 20000; });
    log->SetBusyRetry(500, 10);
    EXPECT_TRUE(log->Open());
    EXPECT_TRUE(log->OpenDatabase());
    return log;
  }
  plat::testing::TempDir dir;
};

TEST_F(AuditTrailLog, CurrentDatabaseAndArchiveFromRealLogFiles) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  {
    auto archive = OpenLog("zadoravo-1.DB3");
    archive->AddEntry(Entry(CStr(u"archived"), now - 100, 3));
  }
  auto log = OpenLog("zadoravo.DB3");
  log->AddEntry(Entry(CStr(u"old"), now - 50, 2));
  log->AddEntry(Entry(CStr(u"info, not audited"), now - 40, 1));
  log->AddEntry(Entry(CStr(u"two\r\n\r\nlines"), now - 30, 3));
  log->AddEntry(Entry(CStr(u"category 0"), now - 20, 0));

  const CStr current = log->GetDatabaseFile().GetFullPath();
  auto model = MakeReportModel(CStr(IDS_AUDIT_TRAIL_TITLE));
  FillAuditTrail(CReportDateTime(), current, true, model);
  auto pages = Pages(*model);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Column(pages[0], 1), (std::vector<CStr>{CStr(u"two"), CStr(u"lines"), CStr(u"old")}));
  EXPECT_EQ(pages[0]->GetTitle(), CStr(IDS_AUDIT_TRAIL_TITLE) + u" - 1");

  // Logged after the start of the report's period and up to its build: included.
  log->AddEntry(Entry(CStr(u"just now"), now, 2));
  model = MakeReportModel(CStr(u"t"));
  FillAuditTrail(CReportDateTime::FromTime(now - 35), current, false, model);
  EXPECT_EQ(Column(Pages(*model)[0], 1), (std::vector<CStr>{CStr(u"just now"), CStr(u"two"), CStr(u"lines")}));

  const auto files = ListAuditLogFiles(log->GetDatabaseFile());
  ASSERT_EQ(files.size(), 2u);
  model = MakeReportModel(CStr(u"t"));
  FillAuditTrail(CReportDateTime(), files[1].GetFullPath(), true, model);
  pages = Pages(*model);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Column(pages[0], 1), (std::vector<CStr>{CStr(u"archived")}));
  EXPECT_EQ(pages[0]->GetTitle(), CStr(IDS_AUDIT_TRAIL_TITLE) + u" - 1 - " + files[1].GetDisplayPath());
}

TEST_F(AuditTrailLog, MissingDatabaseOrNoLogGivesOneEmptyPage) {
  auto model = MakeReportModel(CStr(u"t"));
  FillAuditTrail(CReportDateTime(), CStr::FromUtf8(dir.File("none.DB3")), true, model);  // no log installed
  ASSERT_EQ(model->GetPageCount(), 1u);
  EXPECT_EQ(LinesOf(Pages(*model)[0]), 0u);

  auto log = OpenLog("zadoravo.DB3");
  model = MakeReportModel(CStr(u"t"));
  FillAuditTrail(CReportDateTime(), CStr::FromUtf8(dir.File("zadoravo-9.DB3")), true, model);
  ASSERT_EQ(model->GetPageCount(), 1u);
  EXPECT_EQ(LinesOf(Pages(*model)[0]), 0u);
}
