// The Horvath-Kawazoe and MP-method reports of the shared Takeda 5A and
// UiO-66(Zr) isotherms in the real program: each sample is written with both
// reports ticked (slit pores on "Carbon-Graphite (HK)"), opened, its Report
// button pressed, and the report read back from the screen, as PDF, as a
// spreadsheet and as XML.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/reports/MPMethodReportType.h"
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

constexpr int kCarbonGraphiteHK = 3;

// The sample of a shared isotherm with both reports chosen (slit pores on
// "Carbon-Graphite (HK)", the cylinder model's overlay, the MP tables and
// graphs); more, when given, changes the sample's report options before
// the save.
bool WriteSample(const std::string& folder, const std::string& path, const std::string& description,
                 const std::string& file, const std::function<bool(CGasAdsReportOpt&)>& more = {}) {
  return zadtest::gasads::WriteIsothermSample(folder, path, description, file, [&more](CGasAdsReportOpt& options) {
    options.SelectReport(CHKReportType::kListId);
    options.SelectReport(CMPMethodReportType::kListId);
    auto* hk = dynamic_cast<CHKReportType*>(options.GetReportList()->FindById(CHKReportType::kListId));
    auto* mp = dynamic_cast<CMPMethodReportType*>(options.GetReportList()->FindById(CMPMethodReportType::kListId));
    if (!hk || !mp) return false;
    hk->physParams->Select(kCarbonGraphiteHK);
    hk->plots[HKPlot1].overlay = HKOverlayCylinderModel;
    mp->outputs = {1, 1, 1, 0, 0, 0};
    return !more || more(options);
  });
}

struct SCase {
  const char* file;
  const char* description;
  double poreVolume;  // cm3/g, the largest cumulative volume below P/P0 0.18
};

class HKMPReportsEndToEnd : public ::testing::TestWithParam<SCase>, protected zadtest::gasads::CGasAdsReportRoad {};

TEST_P(HKMPReportsEndToEnd, ScreenPdfAndSpreadsheet) {
  const SCase& c = GetParam();
  const std::string sample = SamplePath("micro.SMP");
  ASSERT_TRUE(WriteSample(box.Data(), sample, c.description, c.file));
  zadtest::gasads::SReportRead read;
  ASSERT_NO_FATAL_FAILURE(Report(sample, "micro", read));
  const std::string& report = read.screen;

  // Both reports made their pages, with no messages page.
  EXPECT_NE(report.find(CStr(5870u).ToUtf8()), std::string::npos) << report.substr(0, 3000);
  EXPECT_NE(report.find(CStr(5920u).ToUtf8()), std::string::npos);
  EXPECT_NE(report.find(CStr(5921u).ToUtf8()), std::string::npos);
  EXPECT_NE(report.find(CStr(5825u).ToUtf8()), std::string::npos);  // the cylinder overlay's curve
  EXPECT_NE(report.find(CStr(6002u).ToUtf8()), std::string::npos);  // the MP tabular page
  EXPECT_EQ(report.find(CStr(5930u).ToUtf8()), std::string::npos);
  EXPECT_EQ(report.find(CStr(5966u).ToUtf8()), std::string::npos);
  const std::string volumeLabel = CStr(5871u).ToUtf8();
  const double volume = NumberAfter(report, volumeLabel);
  EXPECT_NEAR(volume, c.poreVolume, c.poreVolume * 0.05) << report.substr(0, 3000);
  const std::string volumeText = TextAfter(report, volumeLabel);
  ASSERT_FALSE(volumeText.empty());
  EXPECT_GT(NumberAfter(report, CStr(6002u).ToUtf8()), 0);

  const std::string& pdfText = read.pdfText;
  EXPECT_NE(pdfText.find(volumeText), std::string::npos) << volumeText << "\n" << pdfText.substr(0, 3000);
  EXPECT_NE(pdfText.find("Horvath-Kawazoe"), std::string::npos);
  EXPECT_NE(pdfText.find("MP-Method"), std::string::npos);

  const std::string& cells = read.cells;
  // The volume is a number cell with its unit apart: a cell holds the value shown.
  const double shownValue = std::strtod(volumeText.c_str(), nullptr);
  bool asNumber = false;
  std::istringstream cellLines(cells);
  for (std::string line; std::getline(cellLines, line);) {
    char* end = nullptr;
    const double v = std::strtod(line.c_str(), &end);
    if (end != line.c_str() && *end == '\0' && std::fabs(v - shownValue) <= 1e-3 * std::max(1e-9, std::fabs(shownValue))) asNumber = true;
  }
  EXPECT_TRUE(asNumber) << volumeText << "\n" << cells.substr(0, 2000);

}

// The report as XML through the user's report destination (a file of the
// XML kind): a well-formed file that names both reports and the sample.
TEST_P(HKMPReportsEndToEnd, XmlThroughTheDestination) {
  const SCase& c = GetParam();
  const std::string sample = SamplePath("micro.SMP");
  ASSERT_TRUE(WriteSample(box.Data(), sample, c.description, c.file));
  std::string xmlText;
  ASSERT_NO_FATAL_FAILURE(XmlThroughTheDestination(sample, xmlText));
  EXPECT_NE(xmlText.find("Horvath-Kawazoe"), std::string::npos);
  EXPECT_NE(xmlText.find(c.description), std::string::npos);
}

// Two pore distributions brought in from outside laid over the MP volume
// plots: the program imports them into the sample's report options, and the
// report, on screen and as PDF, draws them beside the sample's curve.
class MPImportedPoreDataEndToEnd : public ::testing::Test, protected zadtest::gasads::CGasAdsReportRoad {};

TEST_F(MPImportedPoreDataEndToEnd, VolumePlotsShowTheImportedSets) {
  const std::string sample = SamplePath("micro.SMP");
  ASSERT_TRUE(WriteSample(box.Data(), sample, "Takeda 5A", "Takeda5A_N2_77.355.csv", [](CGasAdsReportOpt& options) {
    std::istringstream text(
        "Lab reference (nm, cm3/g, Cumulative)\n0.4 0.22\n0.6 0.15\n0.8 0.08\n1.0 0.03\n1.4 0.01\n\n"
        "Second lab (A, cm3/g, Incremental)\n14 0.02\n10 0.05\n8 0.08\n6 0.1\n5 0.04\n");
    CImportedPoreDataSetList list;
    CStr message;
    if (CImportedPoreDataSetList::ImportFromStream(text, list, message, CStr(u"lab.TXT")) != 2) return false;
    auto* mp = dynamic_cast<CMPMethodReportType*>(options.GetReportList()->FindById(CMPMethodReportType::kListId));
    if (!mp) return false;
    mp->outputs = {0, 1, 1, 0, 0, 0};
    mp->plots[0].overlay = MPOverlayImportedData;
    mp->plots[1].overlay = MPOverlayImportedData;
    options.DeselectReport(CHKReportType::kListId);
    return WriteImportedPoreData(options, list);
  }));

  zadtest::gasads::SReportRead read;
  ASSERT_NO_FATAL_FAILURE(Report(sample, "micro", read, false, "mp.out"));
  const std::string& report = read.screen, &pdf = read.pdf;
  // Each volume plot: the sample's curve under the page's name, then the
  // two sets under theirs, each with points.
  const std::string cumulative = CStr(5951u).ToUtf8() + " " + CStr(5961u).ToUtf8();
  const std::string differential = CStr(5951u).ToUtf8() + " " + CStr(5962u).ToUtf8();
  const size_t first = report.find(cumulative + "\n"), second = report.find(differential + "\n", first);
  ASSERT_NE(first, std::string::npos) << report.substr(0, 3000);
  ASSERT_NE(second, std::string::npos) << report.substr(0, 3000);
  for (const std::string& graph : {report.substr(first, second - first), report.substr(second)}) {
    // The page's title line, then the sample's curve titled the same.
    EXPECT_EQ(graph.find(graph.substr(0, graph.find('\n')) + "\n", 1) != std::string::npos, true) << graph.substr(0, 600);
    const size_t lab = graph.find("Lab reference\n");
    ASSERT_NE(lab, std::string::npos) << graph.substr(0, 2000);
    EXPECT_NE(graph.find("Second lab\n"), std::string::npos) << graph.substr(0, 2000);
    EXPECT_NE(graph.find('\t', lab), std::string::npos) << graph.substr(lab, 400);
  }

  // The cumulative page as a picture (the printed graphs carry no legend),
  // kept for a look when asked.
  const std::string pdfText = Shell("pdftotext -f 1 -l 1 -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find(cumulative), std::string::npos) << pdfText.substr(0, 3000);
  const std::string png = box.File("mpimported");
  Shell("pdftoppm -r 60 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + png + "'");
  const std::string picture = Slurp(png + ".png");
  EXPECT_GT(picture.size(), 2000u);
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    std::ofstream(std::string(keep) + "/mp_imported.png", std::ios::binary) << picture;
}

INSTANTIATE_TEST_SUITE_P(SharedIsotherms, HKMPReportsEndToEnd,
                         ::testing::Values(SCase{"Takeda5A_N2_77.355.csv", "Takeda 5A", 0.4508},
                                           SCase{"UiO-66Zr_N2_77.355.csv", "UiO-66(Zr)", 0.4792}));

}  // namespace
