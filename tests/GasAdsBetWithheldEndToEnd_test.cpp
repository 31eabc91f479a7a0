// A BET line that is no BET result in the real program: the shared SiO2
// isotherm fitted over 0.35-0.60, where the BET equation does not hold,
// gives a negative intercept and so a negative C. The summary and the BET
// page say why in place of an area, on the screen and in the PDF; the same
// sample fitted over 0.05-0.30 shows its area in both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gasads/reports/BETReportType.h"
#include "gasads/reports/SummaryReport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"
#include "tests/ProgramSandbox.h"

using zadtest::Text;
using zadtest::gasads::NumberAfter;

namespace {

struct SCase {
  double from, to;
  // By hand from the file (p / 1.01325 bar, n × 22.414 cm³/g STP, 0.162 nm²):
  // the plain least-squares BET line's C and area.
  double c, area;
};

class GasAdsBetWithheldEndToEnd : public ::testing::TestWithParam<SCase>,
                                  protected zadtest::gasads::CGasAdsReportRoad {};

TEST_P(GasAdsBetWithheldEndToEnd, SummaryAndBetPageSayWhyThereIsNoArea) {
  const SCase& c = GetParam();
  const std::string sample = SamplePath("silica.SMP");
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(
      box.Data(), sample, "SiO2", "SiO2_N2_77.355.csv", [&c](CGasAdsReportOpt& options) {
        options.SelectReport(CSummaryReportType::kListId);
        options.SelectReport(CBETReportType::kListId);
        auto* bet = dynamic_cast<CBETReportType*>(options.GetReportList()->FindById(CBETReportType::kListId));
        if (!bet) return false;
        bet->SetBETRange(c.from, c.to);
        bet->GetPressureRange() = CPressureRange(0, 1, 1);
        return true;
      }));
  zadtest::gasads::SReportRead r;
  Report(sample, "silica", r, false);
  const std::string reason = Text(CBETReportType::IDS_WITHHELD_C);
  const size_t summary = r.screen.find(Text(6188));
  const size_t betPage = r.screen.find(Text(CBETReportType::IDS_AREA));
  ASSERT_NE(summary, std::string::npos) << r.screen;
  ASSERT_NE(betPage, std::string::npos) << r.screen;
  const double summaryArea = NumberAfter(r.screen.substr(summary), Text(6041));
  const double pageArea = NumberAfter(r.screen, Text(CBETReportType::IDS_AREA));
  if (c.c > 0) {
    // The non-ideality correction of the reduction moves the area by a
    // few parts in 10,000.
    EXPECT_NEAR(summaryArea, c.area, c.area * 2e-3) << r.screen;
    EXPECT_NEAR(pageArea, c.area, c.area * 2e-3) << r.screen;
    EXPECT_EQ(r.screen.find(reason), std::string::npos) << r.screen;
    return;
  }
  // C stays shown on the BET page, where the checks mark it.
  EXPECT_NEAR(NumberAfter(r.screen, Text(CBETReportType::IDS_C)), c.c, std::fabs(c.c) * 0.02) << r.screen;
  // The area of such a line (about 162 m²/g) is shown nowhere as a number:
  // the summary's row and the page's row carry the reason.
  EXPECT_TRUE(std::isnan(summaryArea) || std::fabs(summaryArea - c.area) > 1) << r.screen;
  EXPECT_TRUE(std::isnan(pageArea) || std::fabs(pageArea - c.area) > 1) << r.screen;
  const size_t summaryRow = r.screen.find(Text(6041), summary);
  ASSERT_NE(summaryRow, std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find(reason, summaryRow), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find(reason, betPage), std::string::npos) << r.screen;
  // And the PDF made from the window says the same (pdftotext may break
  // the long line: its opening words).
  EXPECT_NE(r.pdfText.find(reason.substr(0, 30)), std::string::npos) << r.pdfText;
}

INSTANTIATE_TEST_SUITE_P(Ranges, GasAdsBetWithheldEndToEnd,
                         ::testing::Values(SCase{0.05, 0.30, 20.80, 216.56}, SCase{0.35, 0.60, -8.95, 162.39}));

}  // namespace
