// The BET and t-plot reports of an imported MCM-41 isotherm in the real
// program: the sample is written with both reports ticked, opened, its Report
// button pressed and the report window's document read back as text.
#include <gtest/gtest.h>

#include <cmath>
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
#include "gasads/GasAdsReportTypes.h"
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

}  // namespace
