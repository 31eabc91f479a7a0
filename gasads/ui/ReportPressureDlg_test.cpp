#include "gasads/ui/ReportPressureDlg.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "core/ProgramLocale.h"

#include "forms/QdNumericEditField.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/PressureData.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"

using plat::testing::UiHarness;
using Values = std::vector<double>;

namespace {

struct SReports {
  CReportListBase list;
  SReports() {
    list.SetOwnsItems(1);
    list.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    list.Add(new CTPlotReportType(static_cast<CCoordSubset*>(nullptr)));
  }
};

Values Relative(const CPressureTableBase& t) {
  Values v;
  for (uint16_t i = 0; i < t.GetCount(); ++i) v.push_back(t.GetRow(i).Value(1));
  return v;
}

void Fill(CPressureTableBase& t, const Values& values) {
  for (double v : values) {
    CPressureData row;
    row.ValueRef(1) = v;
    t.Add(row);
  }
}

}  // namespace

TEST(ReportPressures, StandardPointsGoIntoTheRisingRun) {
  struct Case {
    Values table;
    uint16_t choice;
    Values want;
  } cases[] = {
      {{1e-9}, 3, {0.06, 0.08, 0.12, 0.16, 0.2}},
      {{0.05, 0.1, 0.3}, 2, {0.05, 0.08, 0.1, 0.14, 0.2, 0.3}},
      {{0.1, 0.3}, 1, {0.1, 0.3}},
      {{0.1, 0.2, 0.15}, 1, {0.1, 0.2, 0.3, 0.15}},
      {{}, 4, {0.01, 0.03, 0.06, 0.08, 0.1}},
      {{0.1, 0.2}, 0, {0.1, 0.2}},
      {{0.5}, 2, {0.08, 0.14, 0.2, 0.5}},
  };
  SReports reports;
  for (const Case& c : cases) {
    CPressureTable t(&reports.list);
    Fill(t, c.table);
    NReportPressures::GenerateStandardPoints(t, c.choice);
    EXPECT_EQ(Relative(t), c.want) << c.table.size() << " rows, choice " << c.choice;
  }
}

namespace {

struct PointsFixture : ::testing::Test {
  SReports reports;
  CPressureTable points{&reports.list};
  CPressureRange range{0.05, 0.3, 1};
  void SetUp() override {
    plat::EnsureGuiApplication();
    Fill(points, {0.05, 0.1, 0.2, 0.3});
    points.GetRow(2).SetFlag(1, true);  // the t-plot leaves row 2 out
  }
};

}  // namespace

// "Exclude all" touches only the edited report's bit; Cancel restores the
// range, the interpolation table and the use flag.
TEST_F(PointsFixture, ExcludeAllChangesOnlyTheEditedReport) {
  UiHarness ui;
  CReportPressuresDialog dlg(nullptr, CReportPressuresDialog::IDD_PLAIN, &points, CBETReportType::kListId,
                             CStr(u"BET"), &range);
  ui.OnNextModal([&](plat::Dialog& d) {
    ASSERT_NE(dlg.GetCurrentField(), nullptr);
    EXPECT_EQ(dlg.GetCurrentField()->GetControlId(), CReportPressuresDialog::IDC_POINTS) << "the cursor starts in the points";
    ui.Click(d, CReportPressuresDialog::IDC_EXCLUDE_ALL);
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  for (uint16_t i = 0; i < points.GetCount(); ++i) {
    EXPECT_TRUE(points.GetRow(i).TestFlag(0)) << i;
    EXPECT_EQ(points.GetRow(i).TestFlag(1), i == 2) << i;
  }
  EXPECT_NE(dlg.GetTitleText().Find(CStr(u"BET")), -1);
}

TEST_F(PointsFixture, CancelRestoresRangeTableAndUseFlag) {
  CPressureTable table(&reports.list);
  Fill(table, {0.1, 0.2});
  uint16_t use = 1;
  UiHarness ui;
  CReportPressuresDialogBET dlg(nullptr, &points, CBETReportType::kListId, CStr(u"BET"), &range, &table, &use);
  ui.OnNextModal([&](plat::Dialog& d) {
    ASSERT_NE(dlg.GetCurrentField(), nullptr);
    EXPECT_EQ(dlg.GetCurrentField()->GetControlId(), CReportPressuresDialog::IDC_TABLE) << "the cursor starts in the table";
    EXPECT_TRUE(ui.IsVisible(d, CReportPressuresDialog::IDC_GENERATE)) << "a relative range offers standard points";
    ui.OnNextModal([&](plat::Dialog& choose) { ui.Click(choose, 1); });
    ui.Click(d, CReportPressuresDialog::IDC_GENERATE);
    EXPECT_EQ(Relative(table), (Values{0.06, 0.08, 0.1, 0.12, 0.16, 0.2}));
    ui.Click(d, CReportPressuresDialog::IDC_USE_TABLE);
    EXPECT_EQ(use, 0);
    EXPECT_FALSE(ui.IsEnabled(d, CReportPressuresDialog::IDC_APPEND));
    EXPECT_FALSE(ui.IsEnabled(d, CReportPressuresDialog::IDC_GENERATE));
    range.Set(0.1, 0.2, 1);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(Relative(table), (Values{0.1, 0.2}));
  EXPECT_EQ(use, 1);
  EXPECT_DOUBLE_EQ(range.GetLower(), 0.05);
  EXPECT_DOUBLE_EQ(range.GetUpper(), 0.3);
}

TEST_F(PointsFixture, AbsoluteRangeHidesStandardPoints) {
  CPressureTable table(&reports.list);
  uint16_t use = 0;
  range.Set(38, 228, 0);
  UiHarness ui;
  CReportPressuresDialogBET dlg(nullptr, &points, CBETReportType::kListId, CStr(u"BET"), &range, &table, &use);
  EXPECT_EQ(dlg.GetTableKind(), NGasAds::CPTable::kAbsoluteInterp);
  ui.OnNextModal([&](plat::Dialog& d) {
    ASSERT_NE(dlg.GetCurrentField(), nullptr);
    EXPECT_EQ(dlg.GetCurrentField()->GetControlId(), CReportPressuresDialog::IDC_POINTS) << "a table not in use is passed over";
    EXPECT_FALSE(ui.IsVisible(d, CReportPressuresDialog::IDC_GENERATE));
    EXPECT_FALSE(ui.IsEnabled(d, CReportPressuresDialog::IDC_INSERT));
    ui.Click(d, 2);
  });
  dlg.RunModal();
}

namespace {

// The program and C locales of a German desktop, for one test.
class GermanDesktop {
 public:
  GermanDesktop() : saved_(ProgramLocale()) {
    ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (ok_) SetProgramLocale(std::locale("de_DE.UTF-8"));
  }
  ~GermanDesktop() {
    SetProgramLocale(saved_);
    std::setlocale(LC_ALL, "C");
  }
  bool ok() const { return ok_; }

 private:
  std::locale saved_;
  bool ok_ = false;
};

}  // namespace

// The range fields limit nothing but the order of the two bounds: the
// status bar says so instead of writing the largest double out in full;
// under a German desktop "0.35" is refused as no number (the field's own
// message, the range left as it was) and "0,35" taken.
TEST_F(PointsFixture, RangeFieldsSayTheirLimitsAndReadAsTheLocaleWrites) {
  GermanDesktop de;
  if (!de.ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  UiHarness ui;
  CReportPressuresDialog dlg(nullptr, CReportPressuresDialog::IDD_PLAIN, &points, CBETReportType::kListId,
                             CStr(u"BET"), &range);
  std::u16string lowerStatus, upperStatus, refused, refusedText;
  int refusedCode = -1;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Focus(d, CReportPressuresDialog::IDC_LOWER);
    lowerStatus = dlg.GetStatusBar().GetSimpleText();
    ui.Focus(d, CReportPressuresDialog::IDC_UPPER);
    upperStatus = dlg.GetStatusBar().GetSimpleText();
    ui.ClearText(d, CReportPressuresDialog::IDC_UPPER);
    ui.Type(d, CReportPressuresDialog::IDC_UPPER, u"0.35");
    refusedText = ui.Text(d, CReportPressuresDialog::IDC_UPPER);
    refused = dlg.GetStatusBar().GetSimpleText();
    if (CQdField* f = dlg.GetCurrentField()) refusedCode = f->GetErrorCode();
    EXPECT_FALSE(ui.IsEnabled(d, 1)) << "OK refused while a field is in error";
    ui.ClearText(d, CReportPressuresDialog::IDC_UPPER);
    ui.Type(d, CReportPressuresDialog::IDC_UPPER, u"0,35");
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  for (const std::u16string* status : {&lowerStatus, &upperStatus}) {
    EXPECT_EQ(status->find(u"179"), std::u16string::npos) << CStr(*status).ToUtf8();
    EXPECT_EQ(CStr(*status), CStr(IDS_NUMERIC_RANGE_ANY)) << CStr(*status).ToUtf8();
  }
  EXPECT_EQ(refusedText, u"0.35");
  EXPECT_EQ(refusedCode, 4);
  EXPECT_EQ(CStr(refused), CStr(CQdField::ErrorMessageId(4)));
  EXPECT_DOUBLE_EQ(range.GetUpper(), 0.35);
  EXPECT_DOUBLE_EQ(range.GetLower(), 0.05);
}
