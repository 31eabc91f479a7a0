#include "reports/crosssample/ReportLogDlg.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "services/IniSettings.h"
#include "services/LogUI.h"

using plat::testing::UiHarness;

namespace {

int64_t TodayMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

plat::DateTimePicker& Picker(plat::Dialog& d) {
  auto* p = dynamic_cast<plat::DateTimePicker*>(d.GetDlgItem(IDC_AUDIT_DATE));
  EXPECT_NE(p, nullptr);
  return *p;
}

}  // namespace

class AuditTrailDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    InstallDocumentShell(std::make_shared<CDocumentShell>());
    plat::EnsureGuiApplication();
    for (const char* name : {"zadoravo.DB3", "zadoravo-1.DB3", "zadoravo-2.DB3"}) std::ofstream(dir.File(name)) << "";
    files = ListAuditLogFiles(CFileSpec::FromNative(dir.File("zadoravo.DB3")));
  }
  void TearDown() override {
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
  }
  CStr StoredStart() {
    CIniSettings reread(CFileSpec::FromNative(dir.File("zadoravo.INI")));
    CStr v;
    reread.ReadSectionString(1, CStr(kAuditTrailStartKey), v, 512, CStr(u"absent"));
    return v;
  }

  plat::testing::TempDir dir;
  std::vector<CFileSpec> files;
  UiHarness ui;
};

TEST_F(AuditTrailDialog, UnusableStoredStartShowsTodayAndOkStoresLocalMidnight) {
  const int64_t today = TodayMidnight();
  for (const char16_t* stored : {(const char16_t*)nullptr, u"0", u"garbage", u"-86400"}) {
    CIniSettings settings(CFileSpec::FromNative(dir.File("zadoravo.INI")));
    if (stored) settings.WriteSectionString(1, CStr(kAuditTrailStartKey), CStr(stored));
    else settings.WriteSectionString(1, CStr(kAuditTrailStartKey), CStr());
    CReportDest dest;
    CReportLogDlg dlg(nullptr, IDD_REPORT_LOG, dest, IDS_AUDIT_TRAIL_TITLE, files, settings);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      EXPECT_EQ(CStr(d.GetWindowText()), CStr(IDS_AUDIT_TRAIL_TITLE));
      const plat::DateTime shown = Picker(d).GetTime();
      const CReportDateTime expected = CReportDateTime::FromTime(today);
      EXPECT_EQ(shown.year, expected.Get(CReportDateTime::kYear) + 1900);
      EXPECT_EQ(shown.month, expected.Get(CReportDateTime::kMonth) + 1);
      EXPECT_EQ(shown.day, expected.Get(CReportDateTime::kDay));
      EXPECT_EQ(dlg.GetStartTime(), 0);
      ui.Click(d, plat::IDOK);
    });
    ASSERT_TRUE(dlg.RunModal()) << (stored ? CStr(stored).ToUtf8() : "missing");
    EXPECT_EQ(dlg.GetStartTime(), today);
    EXPECT_EQ(StoredStart(), CStr::FromUtf8(std::to_string(today)));
    EXPECT_EQ(dlg.GetChosenFile().GetFullPath(), files[0].GetFullPath());
  }
}

TEST_F(AuditTrailDialog, ListsTheLogFilesRestoresAStoredDateAndChoosesAnArchive) {
  CIniSettings settings(CFileSpec::FromNative(dir.File("zadoravo.INI")));
  int64_t start = 0;
  ASSERT_EQ(AuditStartOfDate(2024, 2, 29, start), EAuditDate::kOk);
  settings.WriteSectionString(1, CStr(kAuditTrailStartKey), CStr::FromUtf8(std::to_string(start)));
  CReportDest dest;
  CReportLogDlg dlg(nullptr, IDD_REPORT_LOG, dest, IDS_AUDIT_TRAIL_TITLE, files, settings);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(Picker(d).GetTime().year, 2024);
    EXPECT_EQ(Picker(d).GetTime().month, 2);
    EXPECT_EQ(Picker(d).GetTime().day, 29);
    EXPECT_EQ(ui.Text(d, IDC_AUDIT_FILE_LIST), u"zadoravo.DB3");
    // The archives come as the folder lists them: line 2 is the second.
    ui.SelectListItem(d, IDC_AUDIT_FILE_LIST, 2);
    EXPECT_EQ(ui.Text(d, IDC_AUDIT_FILE_LIST), files[2].GetFileName().Std());
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("audit-trail-dialog.png")));
    ui.Click(d, plat::IDOK);
  });
  ASSERT_TRUE(dlg.RunModal());
  EXPECT_EQ(dlg.GetStartTime(), start);
  EXPECT_EQ(dlg.GetChosenFile().GetFullPath(), files[2].GetFullPath());
}

TEST_F(AuditTrailDialog, DateBefore1970IsRefusedAndCancelRestoresTheDestination) {
  CIniSettings settings(CFileSpec::FromNative(dir.File("zadoravo.INI")));
  CReportDest dest;
  dest.kind = CReportDest::kScreen;
  CReportLogDlg dlg(nullptr, IDD_REPORT_LOG, dest, IDS_AUDIT_TRAIL_TITLE, files, settings);
  bool stayedOpen = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ui.Click(d, CReportDestSubEditor::kReportIds.printer);
    EXPECT_EQ(dest.kind, CReportDest::kPrinter);
    Picker(d).SetTime(plat::DateTime{1969, 12, 31});
    ui.Click(d, plat::IDOK);
    stayedOpen = d.IsWindowVisible();
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dest.kind, CReportDest::kScreen);
  EXPECT_EQ(StoredStart(), CStr(u"absent"));
}
