// The summary page of an imported MCM-41 isotherm in the real program: the
// sample is written with the summary, BET, t-plot and alpha-s reports
// ticked, a pass/fail test whose lower limit on the BET area lies above the
// sample's area, and an alpha-s reference made from the LiChrospher
// Si-1000 standard isotherm; it is opened, its Report button pressed, and
// the report window's document and its PDF are read back as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/SummaryReport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

constexpr double kLowerLimit = 400;  // m2/g, above MCM-41's BET area of 359

// The alpha-s reference of the LiChrospher Si-1000 standard isotherm:
// (p/p0, n / n(0.4)), n(0.4) linear between the points around 0.4.
std::vector<CQdPoint> LiChrospherReference() {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/stdiso/LiChrospher Si-1000 silica.csv"));
  std::string line;
  std::vector<std::pair<double, double>> pts;
  bool data = false;
  while (std::getline(in, line)) {
    if (!data) {
      data = line.rfind("pressure,loading", 0) == 0;
      continue;
    }
    std::stringstream s(line);
    std::string p, q, branch;
    if (std::getline(s, p, ',') && std::getline(s, q, ',') && std::getline(s, branch) && branch.rfind("ads", 0) == 0)
      pts.emplace_back(std::stod(p), std::stod(q));
  }
  double n04 = 0;
  for (size_t i = 1; i < pts.size() && n04 == 0; ++i)
    if (pts[i].first >= 0.4)
      n04 = pts[i - 1].second +
            (0.4 - pts[i - 1].first) / (pts[i].first - pts[i - 1].first) * (pts[i].second - pts[i - 1].second);
  std::vector<CQdPoint> out;
  for (const auto& [x, n] : pts)
    if (n04 > 0 && (out.empty() || x > out.back().x)) out.emplace_back(x, n / n04);
  return out;
}

// Writes the sample as the program's records write it, outside the program.
bool WriteMcmSample(const std::string& folder, const std::string& path,
                    const std::vector<ReportID>& selected = {100, 103, 105, 116}) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (ok) {
      s->SetStatus(1);
      auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
      ok = info && data && options;
      if (ok) {
        info->SetDescription(CStr(u"MCM-41"));
        std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
        std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
        std::getline(csv, line);
        while (std::getline(csv, line)) text += line + "\n";
        std::istringstream in(text);
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == 67;
        for (ReportID id : selected) options->SelectReport(id);
        auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
        auto* alpha = dynamic_cast<CAlphaSReportType*>(options->GetReportList()->FindById(116));
        ok = ok && summary && alpha;
        if (ok) {
          CSummaryPassFail& test = summary->GetPassFail(0);
          test.SetEnabled(true);
          test.SetItem(PF_BET_AREA);
          test.SetTestLower(true);
          test.LowerLimit().SetValue(kLowerLimit);
          test.SetLowerMessage(CStr(u"Below the lot's acceptance limit"));
          alpha->reference = LiChrospherReference();
          alpha->referenceName = CStr(u"LiChrospher Si-1000 silica");
          alpha->referenceArea = 26.116;
          alpha->SetAlphaSRange(0.5, 0.9);
          ok = alpha->reference.size() > 50;
        }
        ok = ok && s->SaveAs(CFileSpec()) != 0;
      }
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The number after a label in the report text (NaN when it is missing).
double NumberAfter(const std::string& text, const std::string& label, size_t from = 0) {
  const size_t at = text.find(label, from);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(GasAdsSummaryEndToEnd, McmFortyOneSummaryEndsWithTheFailedLowerLimit) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample));

  const std::string shown = box.File("report.txt"), pdf = box.File("mcm41.PDF"), out = box.File("report.out");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  if (const char* keep = std::getenv("ZAD_SUMMARY_PDF")) plat::WriteFileAtomic(keep, Slurp(pdf));

  // The summary comes first (report-list order), its sections in order.
  const size_t summary = report.find(Text(6188));
  ASSERT_NE(summary, std::string::npos) << report;
  const size_t volume = report.find(Text(6189), summary);
  const size_t width = report.find(Text(6190), volume);
  const size_t alpha = report.find(Text(6193), width);
  const size_t passFail = report.find(Text(6163), alpha);
  ASSERT_NE(passFail, std::string::npos) << report;
  EXPECT_LT(summary, report.find(Text(5171)));
  // Single-point area, BET, t-plot, single-point total pore volume, 4V/A.
  EXPECT_NE(report.find(Text(6040).substr(0, 20), summary), std::string::npos) << report;
  const double bet = NumberAfter(report, Text(6041), summary);
  EXPECT_NEAR(bet, 359, 1) << report;
  EXPECT_NEAR(NumberAfter(report, Text(6044), summary), 340, 340 * 0.03) << report;
  EXPECT_NE(report.find(Text(6050), summary), std::string::npos);
  EXPECT_NE(report.find(Text(6061).substr(0, 20), summary), std::string::npos);
  // The alpha-s section: the reference's n(0.4) is not stored, so no area;
  // the micropore volume is there.
  EXPECT_NE(report.find(Text(8155), alpha), std::string::npos) << report;
  EXPECT_NE(report.find(Text(8154), alpha), std::string::npos);

  // The verdict with the shortfall at display precision: 400 less the area
  // as shown.
  const double shortfall = kLowerLimit - bet;
  const std::string verdict =
      FormatTextWith(CStr(6165u), DSurfaceArea(kLowerLimit).Format().ToWide(), DSurfaceArea(shortfall).Format().ToWide())
          .ToUtf8();
  const size_t at = report.find(verdict, passFail);
  EXPECT_NE(at, std::string::npos) << verdict << "\n" << report.substr(passFail);
  EXPECT_NE(report.find("Below the lot's acceptance limit", at), std::string::npos);
  EXPECT_EQ(report.find(Text(6167), passFail), std::string::npos);

  // The alpha-s pages follow the t-plot's.
  EXPECT_NE(report.find(Text(7287)), std::string::npos) << report;
  EXPECT_NE(report.find("LiChrospher Si-1000 silica"), std::string::npos);
  EXPECT_NE(report.find(Text(7290)), std::string::npos);
  EXPECT_EQ(report.find("not generated"), std::string::npos) << report;

  // The PDF carries the same verdict.
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find(DSurfaceArea(shortfall).Format().ToUtf8()), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("failed: below the lower limit"), std::string::npos) << pdfText;
}

// The single-point total pore volume's line names the Kelvin width at its
// pressure, whichever reports the sample has selected: the width comes from
// the BJH settings of the list, not from a BJH report that ran.
TEST(GasAdsSummaryEndToEnd, TheSinglePointVolumeLineNamesItsWidthWhateverIsSelected) {
  // Nitrogen at 0.95: Kelvin radius 9.53 A / ln(1/x) plus the Harkins-Jura
  // thickness (13.99 / (0.034 - log x))^0.5, doubled.
  const double x = 0.95;
  const double hand = 2 * (9.53 / std::log(1 / x) + std::sqrt(13.99 / (0.034 - std::log10(x))));
  std::vector<ReportID> every;
  for (const SGasAdsReportRow& row : GasAdsReportRows()) every.push_back(row.listId);
  const struct {
    const char* what;
    std::vector<ReportID> selected;
  } cases[] = {{"summary and BET only", {100, 103}}, {"every report", every}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CProgramSandbox box;
    const std::string data = box.Data();
    plat::MakeDirs(data);
    const std::string sample = data + "/mcm41.SMP";
    ASSERT_TRUE(WriteMcmSample(data, sample, c.selected));
    const std::string shown = box.File("report.txt"), out = box.File("report.out");
    const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string report = Slurp(shown);
    const size_t summary = report.find(Text(6188));
    ASSERT_NE(summary, std::string::npos) << report.substr(0, 3000);
    const size_t line = report.find("less than ", summary);
    ASSERT_NE(line, std::string::npos) << report.substr(summary, 3000);
    const std::string rest = report.substr(line, report.find('\n', line) - line);
    EXPECT_EQ(rest.find("not available"), std::string::npos) << rest;
    EXPECT_NEAR(NumberAfter(report, "less than ", summary), hand, 0.01) << rest;
  }
}

}  // namespace
