// The BET and t-plot reports of an imported MCM-41 isotherm in the real
// program: the sample is written with both reports ticked, opened, its Report
// button pressed and the report window's document read back as text.
#include <gtest/gtest.h>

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
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// Writes the sample as the program's records write it, outside the program.
bool WriteMcmSample(const std::string& folder, const std::string& path) {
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
        options->SelectReport(103);
        options->SelectReport(105);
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
double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return std::strtod(text.c_str() + p, nullptr);
}

TEST(GasAdsBetReportEndToEnd, McmFortyOneBetAndTPlotOnTheReportWindow) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample));

  const std::string out = box.File("report.out");
  const std::string text = box.File("report.txt");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);

  // The BET results as the screen shows them: 359 m2/g from the 11 points
  // of 0.05-0.30. The program's reduction corrects the imported quantities
  // for non-ideality (a few parts in 10,000), which moves C from the plain
  // fit's 127 by about two.
  const double area = NumberAfter(report, CStr(5171u).ToUtf8());
  EXPECT_NEAR(area, 359, 1) << report;
  EXPECT_NEAR(NumberAfter(report, CStr(5176u).ToUtf8()), 127, 3);
  EXPECT_NE(report.find("0.286422855"), std::string::npos);
  EXPECT_NE(report.find(CStr(5202u).ToUtf8()), std::string::npos);
  EXPECT_NE(report.find(CStr(5180u).ToUtf8()), std::string::npos);
  // The t-plot results page.
  EXPECT_NEAR(NumberAfter(report, CStr(5545u).ToUtf8()), 340, 340 * 0.03) << report;
  EXPECT_NE(report.find(CStr(5612u).ToUtf8()), std::string::npos);
  EXPECT_EQ(report.find("not generated"), std::string::npos) << report;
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

// The same report leaves the program as PDF, spreadsheet and text, and each
// file carries the BET area as the screen shows it.
TEST(GasAdsBetReportEndToEnd, TheBetAreaReachesEveryFileKind) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteMcmSample(data, sample));
  const std::string pdf = box.File("mcm41.PDF"), xls = box.File("mcm41.XLS"), txt = box.File("mcm41.TXT");
  const std::string shown = box.File("shown.txt"), out = box.File("files.out");
  // The report window's PDF (100), spreadsheet (101) and text (103) buttons.
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +       //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\n" +       //
                             "answer " + txt + "\nreportbutton 103\nwait " + txt + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const double area = NumberAfter(report, CStr(5171u).ToUtf8());
  ASSERT_NEAR(area, 359, 1) << report;
  // The area as the screen writes it, e.g. "359.3523".
  const size_t at = report.find(CStr(5171u).ToUtf8());
  size_t p = at + CStr(5171u).ToUtf8().size();
  while (p < report.size() && (report[p] == ' ' || report[p] == '\t')) ++p;
  const std::string areaText = report.substr(p, report.find_first_not_of("0123456789.", p) - p);
  ASSERT_FALSE(areaText.empty());

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find(areaText), std::string::npos) << areaText << "\n" << pdfText;

  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(repr(c.value))\" '" + xls + "' 2>&1");
  EXPECT_NE(cells.find(areaText), std::string::npos) << areaText << "\n" << cells.substr(0, 2000);

  // UTF-16 with its byte-order mark: the area's digits as UTF-16 code units.
  const std::string text = Slurp(txt);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(0, 2), std::string("\xFF\xFE", 2));
  std::string wide;
  for (char c : areaText) wide += std::string{c, '\0'};
  EXPECT_NE(text.find(wide), std::string::npos) << areaText;

}

}  // namespace
