// The audit trail of a real event log of 1,600 entries: two screen pages of
// 800 lines, and as a PDF file one report page read back with pdftotext.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>

#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/crosssample/AuditTrailReport.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportPrintTestSupport.h"
#include "services/LogUI.h"

namespace {

class AuditTrailOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    ResetLogFrontEndForTests();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File("zadoravo.DB3")), [] { return 20000; });
    ASSERT_TRUE(log->Open());
    // 1,600 entries of categories 2 and 3 and 100 of category 1, written at once.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("zadoravo.DB3").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < 1700; ++i) {
      const std::string sql = "INSERT INTO VqxAppLog (TimeStamp, UserName, AccountType, Severity, Message) VALUES (" +
                              std::to_string(now - 2000 + i) + ", 'lab1', 'Analyst', " +
                              std::to_string(i < 100 ? 1 : 2 + i % 2) + ", 'entry " + std::to_string(i) + "')";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  void TearDown() override {
    CloseAllReportFrames();
    ui.Process();
    plat::SetMainWindow(nullptr);
    log.reset();
    ResetLogFrontEndForTests();
  }
  CStr Current() const { return log->GetDatabaseFile().GetFullPath(); }

  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<CLogUI> log;
};

}  // namespace

TEST_F(AuditTrailOutput, ScreenPagesAndPdfFile) {
  auto model = MakeReportModel(CStr(IDS_AUDIT_TRAIL_TITLE));
  FillAuditTrail(CReportDateTime(), Current(), true, model);
  EXPECT_EQ(model->GetPageCount(), 3u);  // the second page, full, is followed by an empty one

  CReportDest dest;
  dest.kind = CReportDest::kFile;
  dest.exportType = CReportDest::kPdf;
  dest.SetFileSpec(CFileSpec::FromNative(dir.File("out/*.PDF")));
  plat::MakeDirs(dir.File("out"));
  OutputAuditTrail(dest, CReportDateTime(), Current(), CFileSpec::FromNative(dir.File("docs/")));
  ui.Process();
  const std::string pdf = dir.File("out/audit-trail.PDF");
  ASSERT_TRUE(printtest::Exists(pdf));
  const auto text = printtest::RunTool("pdftotext -layout " + printtest::Quoted(pdf) + " -");
  EXPECT_NE(text.out.find("entry 1699"), std::string::npos);
  EXPECT_NE(text.out.find("entry 100"), std::string::npos);
  EXPECT_EQ(text.out.find("entry 99\n"), std::string::npos);  // category 1 left out
  EXPECT_NE(text.out.find(" lab1"), std::string::npos);  // the user after the date and time
  // One report page: its title carries no page number.
  EXPECT_EQ(text.out.find("Audit Trail - 1"), std::string::npos);
}
