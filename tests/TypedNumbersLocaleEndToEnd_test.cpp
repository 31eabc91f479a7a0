// Numbers typed by a user of a decimal-comma desktop (LC_ALL=de_DE.UTF-8)
// in the real program: the BET editor's Report Pressures dialog takes
// "0,001" and "0,35" as a German user means them, and refuses "0.001" and
// "0.35" (the English habit) with the field's own message instead of
// reading them as 1 and 35; the sample then keeps its range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "gasads/reports/BETReportType.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

// The MCM-41 isotherm with the BET report ticked; answers the BET view's
// name.
bool WriteSample(const std::string& folder, const std::string& path, std::string& viewName) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, false) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, CBETReportType::kListId) : nullptr;
  if (!bet || zadtest::CGasAdsRecordScope::ImportMcm41(*s) < 10) return false;
  viewName = bet->GetInteractiveViewName(0).ToUtf8();
  s->SetStatus(1);
  dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(CBETReportType::kListId);
  return s->SaveAs(CFileSpec()) != 0;
}

// The BET report's pressure range as the file holds it.
std::pair<double, double> StoredRange(const std::string& folder, const std::string& path) {
  zadtest::CGasAdsRecordScope records(folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, true) : nullptr;
  auto* bet = s ? records.ReportOf<CBETReportType>(*s, CBETReportType::kListId) : nullptr;
  if (!bet) return {-1, -1};
  return {bet->GetPressureRange().GetLower(), bet->GetPressureRange().GetUpper()};
}

TEST(TypedNumbersLocaleEndToEnd, ReportPressuresTypedWithAPointOrAComma) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/mcm41.SMP";
  std::string view;
  ASSERT_TRUE(WriteSample(box.Data(), sample, view));
  const std::pair<double, double> before = StoredRange(box.Data(), sample);
  ASSERT_GT(before.second, before.first);
  box.SetLocale("de_DE.UTF-8");
  auto typed = [&](const std::string& from, const std::string& to, const std::string& name) {
    const std::string out = box.File(name + ".out");
    const std::string script = "open " + sample + "\nview " + view + "\npress 11017\ntype 12921 " + from +
                               "\ntype 12923 " + to + "\nread 12921\nread 12923\npress 1\ncommand 1002\nclose\n";
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };

  // The English habit: the fields refuse their texts, OK stays greyed and
  // the file keeps its range rather than taking 1 to 35.
  std::string run = typed("0.001", "0.35", "point");
  EXPECT_EQ(run.find("no control"), std::string::npos) << run;
  EXPECT_NE(run.find("greyed: press 1"), std::string::npos) << run;
  const std::pair<double, double> kept = StoredRange(box.Data(), sample);
  EXPECT_EQ(kept, before) << "typed 0.001 to 0.35 under de_DE, stored " << kept.first << " to " << kept.second;

  // Decimal commas are what a German user types: 0.001 to 0.35 stored.
  run = typed("0,001", "0,35", "comma");
  EXPECT_EQ(run.find("greyed:"), std::string::npos) << run;
  const std::pair<double, double> taken = StoredRange(box.Data(), sample);
  EXPECT_NEAR(taken.first, 0.001, 1e-12) << run;
  EXPECT_NEAR(taken.second, 0.35, 1e-12) << run;
}

}  // namespace
