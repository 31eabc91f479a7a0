// Results that are no result, in the real program. A BET line that is no
// BET result: the shared SiO2 isotherm fitted over 0.35-0.60, where the BET
// equation does not hold, gives a negative intercept and so a negative C.
// The summary says why in place of an area and the BET page says why beside
// it, on the screen and in the PDF; the same sample fitted over 0.05-0.30
// shows its area in both. A t-plot whose intercept is negative gives no
// micropore volume and says so beside the number; a bath at 0 °C, where
// nitrogen has no liquid density, gives no pore volume at all. BJH
// desorption without a desorption branch says the branch is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::Text;
using zadtest::gasads::NumberAfter;

namespace {

constexpr uint16_t kBjhDesorption = 107;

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
  // A copy of the sample for a look in the program's own window.
  if (const char* keep = std::getenv("ZAD_KEEP_SAMPLE"))
    plat::WriteFileAtomic(std::string(keep) + "/silica-" + std::to_string(static_cast<int>(c.from * 100)) + ".SMP",
                          zadtest::Slurp(sample));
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
  // The area of such a line (about 162 m²/g) is no result on the summary:
  // its row carries the reason. The BET page keeps the number beside its
  // slope and intercept, with the reason below it.
  EXPECT_TRUE(std::isnan(summaryArea) || std::fabs(summaryArea - c.area) > 1) << r.screen;
  EXPECT_NEAR(pageArea, c.area, c.area * 0.02) << r.screen;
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

// The SiO2 isotherm's Harkins-Jura t-plot over 3.5-5 Å: by hand (p / 1.01325
// bar, n × 22.414 cm³/g STP, the eight points inside), intercept -32.398
// cm³/g STP, micropore volume -32.398 × 0.0015468 = -0.050114 cm³/g.
struct SVolumeCase {
  double bathKelvin;  // 0: as imported (77.3 K)
  bool noted, notAvailable;
};

class GasAdsNoMicroporeVolumeEndToEnd : public ::testing::TestWithParam<SVolumeCase>,
                                        protected zadtest::gasads::CGasAdsReportRoad {};

TEST_P(GasAdsNoMicroporeVolumeEndToEnd, TheVolumeSaysWhyItIsNone) {
  const SVolumeCase& c = GetParam();
  const std::string sample = SamplePath("silica.SMP");
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(
      box.Data(), sample, "SiO2", "SiO2_N2_77.355.csv", [](CGasAdsReportOpt& options) {
        options.SelectReport(CSummaryReportType::kListId);
        options.SelectReport(CTPlotReportType::kListId);
        return true;
      }));
  if (c.bathKelvin > 0) {
    // The bath changed in the saved sample as its Po-and-T tab stores it.
    zadtest::CGasAdsRecordScope records(box.Data());
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(sample, false) : nullptr;
    ASSERT_TRUE(s);
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data);
    data->GetPoAndT().BathTemperature.SetValue(c.bathKelvin);
    ASSERT_NE(s->SaveAs(CFileSpec()), 0);
  }
  zadtest::gasads::SReportRead r;
  Report(sample, "silica", r, false);
  const std::string note = Text(26604), none = Text(26603);
  const size_t page = r.screen.find(Text(CTPlotReportType::IDS_MICRO_VOLUME));
  ASSERT_NE(page, std::string::npos) << r.screen;
  const size_t summary = r.screen.find(Text(6056));
  ASSERT_NE(summary, std::string::npos) << r.screen;
  if (c.notAvailable) {
    EXPECT_NE(r.screen.find(none, page), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find(none, summary), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("0.000000 cm"), std::string::npos) << r.screen;
    return;
  }
  EXPECT_NEAR(NumberAfter(r.screen.substr(page), Text(CTPlotReportType::IDS_MICRO_VOLUME)), -0.050114, 0.0015)
      << r.screen;
  // Beside the number, on the t-plot page and on the summary, and in the PDF.
  const size_t pageLine = r.screen.find('\n', page);
  EXPECT_NE(r.screen.substr(page, pageLine - page).find(note), std::string::npos) << r.screen;
  const size_t summaryEnd = r.screen.find('\n', r.screen.find("cm", summary));
  EXPECT_NE(r.screen.substr(summary, summaryEnd - summary + 200).find(note), std::string::npos) << r.screen;
  EXPECT_NE(r.pdfText.find(note.substr(0, 25)), std::string::npos) << r.pdfText;
}

INSTANTIATE_TEST_SUITE_P(Baths, GasAdsNoMicroporeVolumeEndToEnd,
                         ::testing::Values(SVolumeCase{0, true, false}, SVolumeCase{273.15, false, true}));

// BJH desorption on an isotherm measured without a desorption branch (the
// SiO2 isotherm's adsorption points alone): the report says that the
// branch is missing instead of drawing empty graphs.
TEST(GasAdsBjhWithoutDesorptionEndToEnd, TheReportSaysTheBranchIsMissing) {
  struct SRoad : zadtest::gasads::CGasAdsReportRoad {
    using CGasAdsReportRoad::box;
    using CGasAdsReportRoad::Report;
    using CGasAdsReportRoad::SamplePath;
  } road;
  const std::string sample = road.SamplePath("adsonly.SMP");
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(
      road.box.Data(), sample, "SiO2 adsorption", "SiO2_N2_77.355.csv",
      [](CGasAdsReportOpt& options) {
        options.SelectReport(kBjhDesorption);
        return true;
      },
      true));
  zadtest::gasads::SReportRead r;
  road.Report(sample, "adsonly", r, false);
  if (const char* keep = std::getenv("ZAD_BJH_REPORT")) plat::WriteFileAtomic(keep, r.screen);
  const std::string missing = Text(CBJHBaseReportType::IDS_NO_DESORPTION_BRANCH);
  EXPECT_NE(r.screen.find(missing), std::string::npos) << r.screen;
  EXPECT_NE(r.pdfText.find(missing.substr(0, 30)), std::string::npos) << r.pdfText;
}

}  // namespace
