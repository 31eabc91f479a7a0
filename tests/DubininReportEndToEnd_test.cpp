// The Dubinin-Radushkevich and Dubinin-Astakhov reports of the shared Takeda 5A
// and UiO-66(Zr) isotherms in the real program: each sample is written with
// both methods fitted over the whole adsorption branch, opened, its Report
// button pressed, and the report read back from the screen, as PDF, as a
// spreadsheet and as XML.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/SummaryReport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::gasads::NumberAfter;
using zadtest::gasads::Shell;
using zadtest::gasads::TextAfter;

namespace {

// The sample of a shared isotherm with the Dubinin report and the summary
// (every item on: its Dubinin sections) chosen: both methods with the
// exponent search, their tables and graphs, each fitted over the whole
// adsorption branch.
bool WriteSample(const std::string& folder, const std::string& path, const std::string& description,
                 const std::string& file) {
  return zadtest::gasads::WriteIsothermSample(folder, path, description, file, [](CGasAdsReportOpt& options) {
    options.SelectReport(CDubininReportType::kListId);
    options.SelectReport(CSummaryReportType::kListId);
    auto* dub = dynamic_cast<CDubininReportType*>(options.GetReportList()->FindById(CDubininReportType::kListId));
    if (!dub) return false;
    dub->MethodFlags = {1, 1, 1};
    dub->ReportFlags = {1, 1, 1, 0};
    dub->SetFitRange(0, 1e-12, 1.0);
    dub->SetFitRange(1, 1e-12, 1.0);
    return true;
  });
}

struct SCase {
  const char* file;
  const char* description;
  double drVolume;  // cm3/g over the whole adsorption branch, 0 where no published figure is checked
  double betaE0;    // kJ/mol, likewise
};

// A page title without the exponent its format carries.
std::string Title(unsigned id) {
  const std::string t = CStr(id).ToUtf8();
  return t.substr(0, t.find(" ("));
}

// The text of the first page titled `title`, up to the next page among `others`.
std::string PageText(const std::string& report, unsigned title, std::initializer_list<unsigned> others) {
  const size_t at = report.find(Title(title));
  if (at == std::string::npos) return std::string();
  size_t end = report.size();
  for (unsigned o : others) {
    const size_t next = report.find(Title(o), at + 1);
    if (next != std::string::npos && next < end) end = next;
  }
  return report.substr(at, end - at);
}

class DubininReportEndToEnd : public ::testing::TestWithParam<SCase>, protected zadtest::gasads::CGasAdsReportRoad {};

TEST_P(DubininReportEndToEnd, ScreenPdfAndSpreadsheet) {
  const SCase& c = GetParam();
  const std::string sample = SamplePath("dubinin.SMP");
  ASSERT_TRUE(WriteSample(box.Data(), sample, c.description, c.file));
  zadtest::gasads::SReportRead read;
  ASSERT_NO_FATAL_FAILURE(Report(sample, "dubinin", read));
  const std::string& report = read.screen;

  using D = CDubininReportType;
  // Both tables, both transformed-isotherm graphs and the distribution, and
  // no messages page (every data set computed).
  for (unsigned page : {D::IDS_PAGE_DR_TABLE, D::IDS_PAGE_DA_TABLE, D::IDS_PAGE_DR_GRAPH, D::IDS_PAGE_DA_GRAPH,
                        D::IDS_PAGE_DISTRIBUTION})
    EXPECT_NE(report.find(Title(page)), std::string::npos) << page << "\n" << report.substr(0, 3000);
  EXPECT_EQ(report.find(CStr(static_cast<unsigned>(D::IDS_PAGE_ERRORS)).ToUtf8()), std::string::npos);

  const std::initializer_list<unsigned> pages = {D::IDS_PAGE_DR_TABLE, D::IDS_PAGE_DA_TABLE, D::IDS_PAGE_DR_GRAPH,
                                                 D::IDS_PAGE_DA_GRAPH, D::IDS_PAGE_DISTRIBUTION};
  const std::string dr = PageText(report, D::IDS_PAGE_DR_TABLE, pages);
  const std::string da = PageText(report, D::IDS_PAGE_DA_TABLE, pages);
  ASSERT_FALSE(dr.empty());
  ASSERT_FALSE(da.empty());
  const std::string volumeLabel = CStr(static_cast<unsigned>(D::IDS_VOLUME)).ToUtf8();
  const std::string energyLabel = CStr(static_cast<unsigned>(D::IDS_E0)).ToUtf8();
  const double drVolume = NumberAfter(dr, volumeLabel), daVolume = NumberAfter(da, volumeLabel);
  const double drEnergy = NumberAfter(dr, energyLabel), beta = NumberAfter(dr, CStr(static_cast<unsigned>(D::IDS_BETA)).ToUtf8());
  ASSERT_TRUE(std::isfinite(drVolume)) << dr;
  ASSERT_TRUE(std::isfinite(daVolume)) << da;
  if (c.drVolume > 0) {
    EXPECT_NEAR(drVolume, c.drVolume, c.drVolume * 0.10) << dr;
    EXPECT_NEAR(drEnergy * beta, c.betaE0, c.betaE0 * 0.10) << dr;
  } else {
    EXPECT_GT(drVolume, 0.05) << dr;
    EXPECT_LT(drVolume, 2.0) << dr;
  }
  // A microporous solid: the Astakhov fit finds a volume of the same order.
  EXPECT_GT(daVolume, 0.5 * drVolume) << da;
  EXPECT_LT(daVolume, 2.0 * drVolume) << da;
  EXPECT_GT(NumberAfter(da, CStr(static_cast<unsigned>(D::IDS_EXPONENT)).ToUtf8()), 0) << da;

  // The summary page shows both methods' results from this report.
  const size_t summaryAt = report.find(CStr(static_cast<unsigned>(CSummaryReportType::IDS_REPORT_NAME)).ToUtf8());
  ASSERT_NE(summaryAt, std::string::npos) << report.substr(0, 3000);
  const size_t firstPage = report.find(Title(D::IDS_PAGE_DR_TABLE));
  ASSERT_LT(summaryAt, firstPage);
  const std::string summary = report.substr(summaryAt, firstPage - summaryAt);
  const std::string drTitle = CStr(static_cast<unsigned>(CSummaryReportType::IDS_SECTION_DUBININ_2)).ToUtf8();
  const std::string daTitle = CStr(static_cast<unsigned>(CSummaryReportType::IDS_SECTION_DUBININ_1)).ToUtf8();
  ASSERT_NE(summary.find(drTitle), std::string::npos) << summary;
  ASSERT_NE(summary.find(daTitle), std::string::npos) << summary;
  const std::string summaryDA = summary.substr(summary.find(daTitle));
  EXPECT_NEAR(NumberAfter(summaryDA, CStr(static_cast<unsigned>(CSummaryReportType::IDS_DUBININ_VOLUME)).ToUtf8()),
              daVolume, 1e-3)
      << summaryDA;

  const std::string volumeText = TextAfter(dr, volumeLabel);
  ASSERT_FALSE(volumeText.empty());
  const std::string& pdfText = read.pdfText;
  EXPECT_NE(pdfText.find(volumeText), std::string::npos) << volumeText << "\n" << pdfText.substr(0, 3000);
  EXPECT_NE(pdfText.find("Dubinin-Radushkevich"), std::string::npos);
  EXPECT_NE(pdfText.find("Dubinin-Astakhov"), std::string::npos);
  EXPECT_NE(pdfText.find(c.description), std::string::npos);

  const std::string& cells = read.cells;
  // The volume's cell is the text the page shows: the value shown, then
  // its unit.
  const double shownValue = std::strtod(volumeText.c_str(), nullptr);
  bool asText = false;
  std::istringstream cellLines(cells);
  for (std::string line; std::getline(cellLines, line);) {
    if (line.size() < 2 || line[0] != '\'') continue;
    char* end = nullptr;
    const double v = std::strtod(line.c_str() + 1, &end);
    if (end != line.c_str() + 1 && *end == ' ' && std::fabs(v - shownValue) <= 1e-3 * std::max(1e-9, std::fabs(shownValue))) asText = true;
  }
  EXPECT_TRUE(asText) << volumeText << "\n" << cells.substr(0, 2000);
  EXPECT_NE(cells.find("Dubinin-Astakhov"), std::string::npos);
}

// The report as XML through the user's report destination (a file of the
// XML kind): a well-formed file that names both methods and the sample.
TEST_P(DubininReportEndToEnd, XmlThroughTheDestination) {
  const SCase& c = GetParam();
  const std::string sample = SamplePath("dubinin.SMP");
  ASSERT_TRUE(WriteSample(box.Data(), sample, c.description, c.file));
  std::string text;
  ASSERT_NO_FATAL_FAILURE(XmlThroughTheDestination(sample, text));
  EXPECT_NE(text.find("Dubinin-Radushkevich"), std::string::npos);
  EXPECT_NE(text.find("Dubinin-Astakhov"), std::string::npos);
  EXPECT_NE(text.find(c.description), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SharedIsotherms, DubininReportEndToEnd,
                         ::testing::Values(SCase{"Takeda5A_N2_77.355.csv", "Takeda 5A", 0.484, 5.84},
                                           SCase{"UiO-66Zr_N2_77.355.csv", "UiO-66(Zr)", 0, 0}));

}  // namespace
