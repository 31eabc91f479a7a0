// The isotherm, options and sample-log reports in the real program: the
// MCM-41 isotherm imported into a sample, NaY and SiO2 as overlays, the
// Report button pressed and the report window's document read back as text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
#include "gasads/IsothermReport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// A shared isotherm under the import's own header; bar becomes kPa.
std::string Isotherm(const std::string& name, bool bar) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + name), std::ios::binary);
  std::string line;
  std::getline(in, line);
  std::string out = bar ? "Absolute pressure (kPa), Quantity adsorbed (mmol/g), branch\n"
                        : "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  while (std::getline(in, line)) {
    if (bar) {
      const size_t comma = line.find(',');
      std::ostringstream v;
      v.precision(17);
      v << std::stod(line.substr(0, comma)) * 100;
      line = v.str() + line.substr(comma);
    }
    out += line + "\n";
  }
  return out;
}

class CSampleWriter {
 public:
  explicit CSampleWriter(const std::string& folder) {
    ResetLogFrontEndForTests();
    shell_ = std::make_shared<CDataShell>();
    shell_->dataDir = CFileSpec::FromNative(folder + "/");
    shell_->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell_);
    files_ = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ok_ = RegisterGasAdsReportTypes(*files_, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  ~CSampleWriter() {
    ResetGasAdsRecordFactories();
    files_.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  bool Ready() const { return ok_; }

  // The number of points imported, or -1.
  int Write(const std::string& path, const std::string& description, const std::string& isotherm,
            const std::vector<std::string>& overlays) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    if (!s || !s->IsValid()) return -1;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    if (!info || !data || !options) return -1;
    info->SetDescription(CStr::FromUtf8(description));
    std::istringstream in(isotherm);
    CLogQuietScope quiet;
    const int n = data->ImportTextIsotherm(in, nullptr);
    for (ReportID id : {102, 101, 112}) options->SelectReport(id);
    if (auto* iso = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(102)))
      iso->plots[0].SetFlag(kPlotAllDataSets, 1);
    for (size_t i = 0; i < overlays.size(); ++i)
      options->GetOverlayList()->SetFile(static_cast<int>(i), CStr::FromUtf8(overlays[i]));
    return s->SaveAs(CFileSpec()) != 0 ? n : -1;
  }

 private:
  std::shared_ptr<CDataShell> shell_;
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GasAdsIsothermReportEndToEnd, IsothermOptionsAndSampleLogReportsOfAnImportedSample) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_EQ(writer.Write(data + "/nay.SMP", "NaY", Isotherm("NaY_N2_77.355.csv", true), {}), 102);
    ASSERT_EQ(writer.Write(data + "/silica.SMP", "SiO2", Isotherm("SiO2_N2_77.355.csv", true), {}), 42);
    ASSERT_EQ(writer.Write(sample, "MCM-41", Isotherm("MCM-41_N2_77.355.csv", false), {"nay.SMP", "silica.SMP"}),
              67);
  }
  const std::string out = box.File("report.out");
  const std::string text = box.File("report.txt");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(text);
  ASSERT_FALSE(report.empty()) << Slurp(out);

  // The tabular page: its title, its column titles, the first and the last
  // point's quantity (in the program's default unit, mmol/g).
  const size_t table = report.find(CStr(5489u).ToUtf8());
  ASSERT_NE(table, std::string::npos) << report;
  EXPECT_NE(report.find("Quantity Adsorbed", table), std::string::npos);
  EXPECT_NE(report.find("0.38935", table), std::string::npos) << report.substr(table, 2000);
  // One row per collected point (67), with its relative pressure first:
  // the rows between the dashed line under the titles and the blank line.
  const size_t dashes = report.find("----", table);
  ASSERT_NE(dashes, std::string::npos);
  std::istringstream lines(report.substr(report.find('\n', dashes) + 1));
  std::string line, rows;
  size_t count = 0;
  while (std::getline(lines, line) && line.find_first_not_of(" \r") != std::string::npos) {
    rows += line + "\n";
    ++count;
  }
  EXPECT_EQ(count, 67u) << rows;
  EXPECT_EQ(rows.find("0.000007017"), rows.find_first_not_of(' '));
  EXPECT_NE(rows.rfind("0.204613991"), std::string::npos);
  // Five graphs, each with the sample's and both overlays' isotherms.
  EXPECT_EQ(Count(report, "mcm41 : MCM-41"), 5u);
  EXPECT_EQ(Count(report, "nay : NaY"), 5u);
  EXPECT_EQ(Count(report, "silica : SiO2"), 5u);
  EXPECT_NE(report.find(CStr(8123u).ToUtf8()), std::string::npos);
  // The sample-log page.
  EXPECT_NE(report.find(CStr(3313u).ToUtf8()), std::string::npos);
  // Every page starts with the header naming the sample file.
  EXPECT_GE(Count(report, "mcm41.SMP"), 3u);
  // The options report lists the sample's settings; the holders are gone.
  EXPECT_EQ(report.find("CIsothermReportType"), std::string::npos);
  EXPECT_EQ(report.find("COptionsReportType"), std::string::npos);
}

}  // namespace
