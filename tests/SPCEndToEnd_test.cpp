// The SPC documents in the real program: the open-SPC-files command opens a
// gas-adsorption SPC document on its own page, and its Report button puts
// the control chart of the BET area over five samples into a report window,
// from where it goes to PDF and spreadsheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "gasads/reports/GasAdsSPCOpt.h"
#include "gasads/reports/GasAdsSPCVariable.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The BET and single-point areas of the gas-adsorption family.
constexpr uint16_t kBetArea = 108;
constexpr uint16_t kSinglePointArea = 107;
constexpr uint16_t kBetConstant = 119;
// The isotherm of each sample is the MCM-41 one scaled: the BET area
// follows the scale, so the five areas are distinct and known in ratio.
constexpr double kScales[] = {0.96, 1.0, 1.02, 0.98, 1.04};

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// Writes five samples and, with spcPath given, an SPC document over them
// that follows the BET area on a control chart (centre at the mean, limits
// at 3 sigma), puts it against the single-point area on a regression and
// lists both in the table: as the program's records write them, outside
// the program.
// With fifthIsotherm given, the fifth sample holds that isotherm instead.
// With withConstant the table also lists the BET constant, which has no unit.
bool WriteSamplesAndDocument(const std::string& folder, const std::string& spcPath, bool recalculate = true,
                             const std::string& fifthIsotherm = std::string(), bool withConstant = false) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  shell->SetAppFlag(CReportTypeBase::kSpcFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  UseGasAdsSmpInfoRecord();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  ok = ok && RegisterGasAdsSPCReports(files.get());

  auto readIsotherm = [](const std::string& name) {
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + name));
    std::string line, body;
    std::getline(csv, line);
    while (std::getline(csv, line)) body += line + "\n";
    return body;
  };
  const std::string mcm = readIsotherm("MCM-41_N2_77.355.csv");
  const std::string fifth = fifthIsotherm.empty() ? mcm : readIsotherm(fifthIsotherm);
  ok = ok && !mcm.empty() && !fifth.empty();

  std::vector<CFileSpec> samples;
  for (int i = 0; ok && i < 5; ++i) {
    std::ostringstream text;
    text.precision(12);
    text << "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::istringstream rows(i == 4 ? fifth : mcm);
    for (std::string row; std::getline(rows, row);) {
      const size_t a = row.find(','), b = row.find(',', a + 1);
      text << row.substr(0, a) << "," << std::stod(row.substr(a + 1, b - a - 1)) * kScales[i] << row.substr(b) << "\n";
    }
    const std::string path = folder + "/lot" + std::to_string(i + 1) + ".SMP";
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (!ok) break;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ok = info && data;
    if (!ok) break;
    info->SetDescription(CStr::FromUtf8("MCM-41 lot " + std::to_string(i + 1)));
    std::istringstream in(text.str());
    CLogQuietScope quiet;
    const uint16_t imported = data->ImportTextIsotherm(in, nullptr);
    // The MCM-41 isotherm has 67 points; another fifth one its own count.
    ok = (i == 4 && !fifthIsotherm.empty() ? imported > 10 : imported == 67) && s->SaveAs(CFileSpec()) != 0;
    samples.push_back(s->GetFileSpec());
  }

  if (ok && !spcPath.empty()) {
    std::unique_ptr<CCoordSubset> doc(CreateGasAdsSPCOptions(CFileSpec::FromNative(spcPath), HRX_EDIT));
    auto* opt = dynamic_cast<CGasLibSPCOpt*>(doc.get());
    auto* chart = opt ? dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId)) : nullptr;
    auto* regression =
        opt ? dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId + 1)) : nullptr;
    auto* table = opt ? dynamic_cast<CSPCTabularReport*>(opt->GetReports().FindById(CSPCTabularReport::kListId)) : nullptr;
    ok = chart && regression && table;
    if (ok) {
      opt->GetVarList()->AddVariable(CGasLibSPCVariable(kSinglePointArea, 760, 0));
      opt->GetVarList()->AddVariable(CGasLibSPCVariable(kBetArea, 760, 0));
      opt->GetSampleList().SetFiles(samples);
      chart->SetCalcType(CSPCGraphSet::kControlChart);
      chart->SetSort(NSPC::kSortFile);
      chart->SetYVariable(0, kBetArea);
      chart->GetControlData(0).SetCenterKind(CSPCControlData::kCenterMean);
      chart->GetControlData(0).SetLimitKind(CSPCControlData::kLimitSigma);
      chart->GetControlData(0).SetSigmaMultiple(3);
      regression->SetCalcType(CSPCGraphSet::kRegression);
      regression->SetXVariable(kSinglePointArea);
      regression->SetYVariable(0, kBetArea);
      table->AddVariableId(kSinglePointArea);
      table->AddVariableId(kBetArea);
      if (withConstant) {
        opt->GetVarList()->AddVariable(CGasLibSPCVariable(kBetConstant, 760, 0));
        table->AddVariableId(kBetConstant);
      }
      table->SetSort(NSPC::kSortFile);
      opt->SetRecalculateAlways(recalculate);
      CLogQuietScope quiet;
      ok = opt->SelectReport(CSPCTabularReport::kListId) && opt->SelectReport(CSPCGraphSet::kFirstListId) &&
           opt->SelectReport(CSPCGraphSet::kFirstListId + 1) && opt->SaveAs(CFileSpec()) != 0;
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

// The text after a label up to the end of its line or cell (the text
// export pads its cells with spaces).
std::string TextAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::string();
  const size_t from = at + label.size();
  const size_t end = std::min(text.find_first_of("\t\r\n", from), text.find("  ", from));
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The control chart's points as the report text lists them: rows
// "<sample number>\t<value>" with sample numbers 1 to 5.
std::vector<double> ChartValues(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row.find('\t', tab + 1) != std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(row.c_str(), &end);
    if (end != row.c_str() + tab || x != std::floor(x) || x < 1 || x > 5) continue;
    const char* y = row.c_str() + tab + 1;
    const double v = std::strtod(y, &end);
    if (end == y || *end != '\0') continue;
    if (static_cast<size_t>(x) == out.size() + 1) out.push_back(v);
  }
  return out;
}

// The regression's points as the report text lists them: rows
// "<single-point area>\t<BET area>" (both far above any sample number).
std::vector<std::pair<double, double>> RegressionPoints(const std::string& text) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row.find('\t', tab + 1) != std::string::npos) continue;
    char* end = nullptr;
    const double x = std::strtod(row.c_str(), &end);
    if (end != row.c_str() + tab || x < 100) continue;
    const char* y = row.c_str() + tab + 1;
    const double v = std::strtod(y, &end);
    if (end == y || *end != '\0') continue;
    out.emplace_back(x, v);
  }
  return out;
}

TEST(SPCEndToEnd, ControlChartOfTheBetAreaOverFiveSamplesOnScreenPdfAndSpreadsheet) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string spc = data + "/Quality.SPC";
  ASSERT_TRUE(WriteSamplesAndDocument(data, spc));

  const std::string pdf = box.File("chart.PDF"), xls = box.File("chart.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  // File > Open SPC Files... chooses the document; its page's Report
  // button (1343) runs the SPC report; the report bar's PDF (100) and
  // spreadsheet (101) buttons write the files.
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +                 //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  EXPECT_EQ(output.find("greyed: 1343"), std::string::npos) << output;
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;

  // The five BET areas in file order, each the MCM-41 area (about 359 m2/g)
  // times its isotherm's scale.
  const std::vector<double> values = ChartValues(report);
  ASSERT_EQ(values.size(), 5u) << report;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(values[i], 359 * kScales[i], 5) << i;
    EXPECT_NEAR(values[i] / values[1], kScales[i] / kScales[1], 2e-3) << i;
  }

  // Mean and sample standard deviation (n - 1) of the values shown, and the
  // centre line and limits they give.
  double mean = 0;
  for (double v : values) mean += v;
  mean /= 5;
  double ss = 0;
  for (double v : values) ss += (v - mean) * (v - mean);
  const double sigma = std::sqrt(ss / 4);
  const std::string meanText = TextAfter(report, "Mean: ");
  const std::string sigmaText = TextAfter(report, "Standard deviation: ");
  ASSERT_FALSE(meanText.empty()) << report;
  ASSERT_FALSE(sigmaText.empty()) << report;
  const double shownMean = std::stod(meanText), shownSigma = std::stod(sigmaText);
  EXPECT_NEAR(shownMean, mean, 0.01 * sigma) << report;
  EXPECT_NEAR(shownSigma, sigma, 0.01 * sigma) << report;
  EXPECT_EQ(TextAfter(report, "N: "), "5") << report;
  // The limits lie on either side of every value: the five are one lot
  // series without an outlier.
  for (double v : values) {
    EXPECT_LT(v, shownMean + 3 * shownSigma);
    EXPECT_GT(v, shownMean - 3 * shownSigma);
  }

  // The regression of the BET area on the single-point area: both follow
  // the isotherm's scale, so the points lie on a line; slope, intercept and
  // r as a least-squares fit of the points shown gives them.
  const auto points = RegressionPoints(report);
  ASSERT_EQ(points.size(), 5u) << report;
  double mx = 0, my = 0;
  for (const auto& [x, y] : points) mx += x / 5, my += y / 5;
  double sxx = 0, sxy = 0, syy = 0;
  for (const auto& [x, y] : points) {
    sxx += (x - mx) * (x - mx);
    sxy += (x - mx) * (y - my);
    syy += (y - my) * (y - my);
  }
  const double slope = sxy / sxx, intercept = my - slope * mx, r = sxy / std::sqrt(sxx * syy);
  const std::string slopeText = TextAfter(report, "Slope: "), interceptText = TextAfter(report, "Intercept: ");
  const std::string rText = TextAfter(report, "Correlation coefficient: ");
  ASSERT_FALSE(slopeText.empty() || interceptText.empty() || rText.empty()) << report;
  EXPECT_NEAR(std::stod(slopeText), slope, 1e-4 * std::fabs(slope)) << report;
  EXPECT_NEAR(std::stod(interceptText), intercept, 1e-3 * my) << report;
  EXPECT_NEAR(std::stod(rText), r, 1e-5) << report;
  EXPECT_GT(r, 0.999);
  // The table names the five sample files.
  for (int i = 1; i <= 5; ++i) EXPECT_NE(report.find("lot" + std::to_string(i)), std::string::npos) << i;

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("Mean: " + meanText), std::string::npos) << meanText << "\n" << pdfText;
  EXPECT_NE(pdfText.find(" vs. "), std::string::npos) << pdfText;

  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(c.value)\" '" + xls + "' 2>&1");
  EXPECT_NE(cells.find("Mean: " + meanText), std::string::npos) << meanText << "\n" << cells.substr(0, 3000);
}

// A sample whose BET line has a negative C gives no BET area: the chart and
// the table leave it out, and each says under it which sample that is and
// why.
TEST(SPCEndToEnd, ASampleWithANegativeBetConstantIsNamedWhereItIsLeftOut) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string spc = data + "/Mixed.SPC";
  // The zeolite's points over the BET range give a negative intercept.
  ASSERT_TRUE(WriteSamplesAndDocument(data, spc, true, "NaY_N2_77.355.csv"));
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  // Four points on the chart, N 4.
  EXPECT_EQ(ChartValues(report).size(), 4u) << report;
  EXPECT_EQ(TextAfter(report, "N: "), "4") << report;
  // The chart, the regression and the table each name the fifth sample.
  const std::string note = "Left out of BET Surface Area: no. 5, lot5.SMP (BET constant C is negative)";
  size_t count = 0;
  for (size_t at = report.find(note); at != std::string::npos; at = report.find(note, at + 1)) ++count;
  EXPECT_EQ(count, 3u) << report;
  EXPECT_EQ(report.find("no. 4, lot4.SMP"), std::string::npos) << report;
}

// The BET constant has no unit: its column is titled without an empty pair
// of brackets on screen and in the PDF, and lists the five constants.
TEST(SPCEndToEnd, TheBetConstantsColumnHasNoEmptyUnitBrackets) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string spc = data + "/Constant.SPC";
  ASSERT_TRUE(WriteSamplesAndDocument(data, spc, true, std::string(), true));
  const std::string shown = box.File("shown.txt"), pdf = box.File("constant.PDF"), out = box.File("spc.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  // (The table wraps its titles: "BET" and "Constant" stand on lines of
  // their own.)
  for (const std::string* text : {&report, &pdfText}) {
    EXPECT_NE(text->find("Constant"), std::string::npos) << *text;
    EXPECT_EQ(text->find("()"), std::string::npos) << *text;
  }
  // The published MCM-41 isotherm's C over 0.05-0.30 (numpy: 127.025451;
  // the data folder's README: 127), the same for every lot.
  EXPECT_NE(report.find("127.025451"), std::string::npos) << report;
  // The area keeps its unit.
  EXPECT_NE(report.find("BET Surface Area (m"), std::string::npos) << report;
}

// Without recalculation the document keeps its records: saved with them
// (the settings say to write them without asking), it reports the same
// values once the sample files are gone.
TEST(SPCEndToEnd, SavedRecordsReportTheSameValuesWithoutTheSampleFiles) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string spc = data + "/Kept.SPC";
  ASSERT_TRUE(WriteSamplesAndDocument(data, spc, false));
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\nWriteSPCRecalc=1\n");
  const std::string first = box.File("first.txt"), second = box.File("second.txt");
  const std::string out1 = box.File("save.out"), out2 = box.File("again.out");
  // The report computes the records; with the report windows closed (1019)
  // the label-points box ticked on and off again (1219) makes an edit, and
  // the save command (1002) writes them.
  const std::string save = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + first +
                           "\ncommand 1019\nclick 1219\nclick 1219\ncommand 1002\n" +
                           "reply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(save, out1)), 0) << Slurp(out1) << Slurp(out1 + ".err");
  const std::vector<double> computed = ChartValues(Slurp(first));
  ASSERT_EQ(computed.size(), 5u) << Slurp(first) << Slurp(out1);

  for (int i = 1; i <= 5; ++i) ASSERT_EQ(std::remove((data + "/lot" + std::to_string(i) + ".SMP").c_str()), 0);
  const std::string again = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + second + "\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(again, out2)), 0) << Slurp(out2) << Slurp(out2 + ".err");
  const std::vector<double> stored = ChartValues(Slurp(second));
  ASSERT_EQ(stored.size(), 5u) << Slurp(second) << Slurp(out1) << Slurp(out2);
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(stored[i], computed[i]) << i;
  // The settings file still says to write the records without asking.
  const std::string ini = Slurp(box.Ini());
  EXPECT_NE(ini.find("AskAboutSPCWrite=0"), std::string::npos) << ini;
}

// A new SPC document made with the command opens on its page: the page's
// sample-files button brings up its dialog, which only that page has.
TEST(SPCEndToEnd, ANewDocumentOpensOnTheSPCPage) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  ASSERT_TRUE(WriteSamplesAndDocument(data, std::string()));
  const std::string spc = data + "/Fresh.SPC";
  const std::string out = box.File("new.out");
  // The question whether to create the new file is answered OK, and the
  // choice among the SPC document types with the gas-adsorption one; the
  // new document is not kept.
  const std::string script = "answer " + spc + "\nreply ok\nfamily 580\ncommand 1085\nclick 1238\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  EXPECT_EQ(output.find("greyed: 1238"), std::string::npos) << output;
  const size_t click = output.find("step: click 1238");
  ASSERT_NE(click, std::string::npos) << output;
  EXPECT_NE(output.find("dialog: ", click), std::string::npos) << output;
}

}  // namespace
