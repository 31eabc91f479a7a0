// Gas-adsorption samples in the real program: File > Export with some of
// the dialog's boxes unticked leaves those sections out (PDF read back with
// pdftotext, the spreadsheet with xlrd); the Report button shows its report
// on screen after the batch reports were last sent to files; the page
// header lists the user texts from the first; two samples whose names
// differ only in case are two files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatSample.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr const char* kLogEntry = "Outgassed overnight at 300 C";

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

struct SSampleText {
  std::string description, comment;
  std::vector<std::pair<std::string, std::string>> userTexts;  // label, text of texts 2, 3 and 4
};

// The record's setter leaves user text 4 alone; the information page
// reaches it as this does.
struct InfoMembers : CSampleInformationBase {
  static CStr& Text(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::userText_))[n - 1]; }
};

// Writes gas-adsorption samples as the program's records write them.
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

  bool Write(const std::string& path, const SSampleText& t) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    if (!s || !s->IsValid()) return false;
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    if (!info || !data || !options) return false;
    info->SetDescription(CStr::FromUtf8(t.description));
    info->SetUserTextLabel(1, CStr(u"Sample"));
    info->SetComment(CStr::FromUtf8(t.comment));
    for (size_t i = 0; i < t.userTexts.size(); ++i) {
      const int n = static_cast<int>(i) + 2;
      info->SetUserTextLabel(n, CStr::FromUtf8(t.userTexts[i].first));
      InfoMembers::Text(*info, n) = CStr::FromUtf8(t.userTexts[i].second);
      info->SetUserTextOption(n, 0);
    }
    std::istringstream in("Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
    CLogQuietScope quiet;
    if (data->ImportTextIsotherm(in, nullptr) != 4) return false;
    options->SelectReport(102);
    if (std::shared_ptr<CSampleLog> log = s->GetSampleLog()) {
      CTimeDate when;
      when.SetNow();
      log->AddEntry(when, CStr::FromUtf8(kLogEntry));
    }
    return s->SaveAs(CFileSpec()) != 0;
  }

 private:
  std::shared_ptr<CDataShell> shell_;
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string Cells(const std::string& xls) {
  return Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
               "for s in b.sheets():\n  for r in range(s.nrows):\n    print('|'.join(str(c.value) for c in s.row(r)))\" '" +
               xls + "'");
}

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names, out;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(CStr::FromUtf8(extension)) == 0)
      out.push_back(folder + "/" + n);
  return out;
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class GasAdsExportEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    data = box.Data();
    plat::MakeDirs(data);
    sample = data + "/alumina.SMP";
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(sample, {"Alumina 7", "calcined", {{"Lot", "L-2231"}, {"Operator", "Ines"}, {"Bench", "B-04"}}}));
  }
  std::string Run(const std::string& script) {
    const std::string out = box.File("run.out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }
  CProgramSandbox box;
  std::string data, sample;
};

struct SCase {
  const char* what;
  std::vector<int> untick;
  bool headings, log, settings, data;
};

}  // namespace

TEST_F(GasAdsExportEndToEnd, UntickedBoxesLeaveTheirSectionsOut) {
  // Headings (125), sample log (124), settings records (120), collected
  // data (122 and 123).
  const SCase cases[] = {
      {"all ticked", {}, true, true, true, true},
      {"headings unticked", {125}, false, true, true, true},
      {"log unticked", {124}, true, false, true, true},
      {"settings unticked", {120}, true, true, false, true},
      {"data unticked", {122, 123}, true, true, true, false},
  };
  const std::string infoHeading = zadtest::Text(CGasAdsSample::IDS_HEAD_INFO);
  const std::string conditionsHeading = zadtest::Text(CGasAdsSample::IDS_HEAD_ANALYSIS);
  const std::string dataHeading = zadtest::Text(CGasAdsSample::IDS_HEAD_COLLECTED_DATA);
  int run = 0;
  for (const SCase& c : cases) {
    for (const char* type : {"3", "1"}) {
      const bool pdf = std::string(type) == "3";
      SCOPED_TRACE(std::string(c.what) + (pdf ? " PDF" : " XLS"));
      const std::string folder = box.File("export-" + std::to_string(run++));
      plat::MakeDirs(folder);
      plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x3f) + "\nExportDest=2\nExportType=" +
                                           type + "\nExportDirectory=" + folder + "/\n");
      std::string script = "answer \"" + sample + "\"\ncommand 1016\n";
      for (int id : c.untick) script += "check " + std::to_string(id) + " off\n";
      script += "press 1\nclose\n";
      const std::string output = Run(script);
      for (const char* bad : {"box:", "greyed:", "no control"}) EXPECT_FALSE(Has(output, bad)) << bad << "\n" << output;
      const std::vector<std::string> written = FilesEndingIn(folder, pdf ? ".PDF" : ".XLS");
      ASSERT_EQ(written.size(), 1u) << output;
      const std::string text = pdf ? Shell("pdftotext -layout '" + written[0] + "' -") : Cells(written[0]);
      const std::string shown = text.substr(0, 6000);
      EXPECT_EQ(Has(text, infoHeading), c.headings && c.settings) << shown;
      EXPECT_EQ(Has(text, conditionsHeading), c.headings && c.settings) << shown;
      EXPECT_EQ(Has(text, "Alumina 7"), c.settings) << shown;
      EXPECT_EQ(Has(text, kLogEntry), c.log) << shown;
      EXPECT_EQ(Has(text, dataHeading), c.headings && c.data) << shown;
    }
  }
  // The choices are kept for the next export.
  EXPECT_TRUE(Has(Slurp(box.Ini()), "CExportFlags=" + std::to_string(0x3f & ~(8 | 16)))) << Slurp(box.Ini());
}

TEST_F(GasAdsExportEndToEnd, ReportButtonShowsItsReportAfterBatchReportsWentToFiles) {
  // What File > Batch Reports leaves in the settings after a run to PDF.
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\n");
  const std::string text = box.File("report.txt");
  const std::string output = Run("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + text)) << output;
  const std::string report = Slurp(text);
  EXPECT_TRUE(Has(report, "Alumina 7")) << report;
  EXPECT_TRUE(FilesEndingIn(data, ".PDF").empty()) << "the Report button wrote a file instead of showing the report";
  // The header lists the user texts from the first, each once, in order.
  const size_t first = report.find("Alumina 7"), lot = report.find("L-2231"), op = report.find("Ines"),
               bench = report.find("B-04");
  ASSERT_NE(lot, std::string::npos) << report;
  ASSERT_NE(op, std::string::npos) << report;
  ASSERT_NE(bench, std::string::npos) << "the fourth user text is printed" << report;
  EXPECT_LT(first, lot) << report;
  EXPECT_LT(lot, op) << report;
  EXPECT_LT(op, bench) << report;
}

TEST_F(GasAdsExportEndToEnd, NamesThatDifferOnlyInCaseAreTwoFiles) {
  const std::string upper = data + "/ALUMINA.SMP";
  {
    CSampleWriter writer(data);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Write(upper, {"Zirconia 3", "", {}}));
  }
  const std::string lowerText = box.File("lower.txt"), upperText = box.File("upper.txt");
  // Both open at once, and the one opened last reports its own record.
  std::string output = Run("open " + sample + "\nopen " + upper + "\nclick 1428\nreporttext " + upperText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + upperText)) << output;
  output = Run("open " + upper + "\nopen " + sample + "\nclick 1428\nreporttext " + lowerText + "\nclose\n");
  ASSERT_TRUE(Has(output, "reporttext: " + lowerText)) << output;
  const std::string u = Slurp(upperText), l = Slurp(lowerText);
  EXPECT_TRUE(Has(u, "Zirconia 3")) << u;
  EXPECT_FALSE(Has(u, "Alumina 7")) << u;
  EXPECT_TRUE(Has(l, "Alumina 7")) << l;
  EXPECT_FALSE(Has(l, "Zirconia 3")) << l;
}

// The static-chemisorption sample's export follows the same three boxes:
// headers (125), sample log (124) and the settings records (120).
TEST_F(GasAdsExportEndToEnd, StaticChemisorptionExportFollowsTheBoxes) {
  const std::string chemi = data + "/platinum.SMP";
  {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Chemi"));
    std::unique_ptr<CChemStatSample> s(
        static_cast<CChemStatSample*>(CreateChemStatSample(CFileSpec::FromNative(chemi), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->GetSampleInfo()->SetDescription(CStr(u"Platinum on alumina 3"));
    if (std::shared_ptr<CSampleLog> log = s->GetSampleLog()) {
      CTimeDate when;
      when.SetNow();
      log->AddEntry(when, CStr::FromUtf8(kLogEntry));
    }
    ASSERT_NE(s->SaveAs(CFileSpec()), 0);
    s.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  const SCase cases[] = {
      {"all ticked", {}, true, true, true, true},
      {"headers unticked", {125}, false, true, true, true},
      {"log unticked", {124}, true, false, true, true},
      {"records unticked", {120}, true, true, false, true},
  };
  const std::string infoHeading = zadtest::Text(1821), conditionsHeading = zadtest::Text(1835);
  int run = 0;
  for (const SCase& c : cases) {
    for (const char* type : {"3", "1"}) {
      const bool pdf = std::string(type) == "3";
      SCOPED_TRACE(std::string(c.what) + (pdf ? " PDF" : " XLS"));
      const std::string folder = box.File("chemi-" + std::to_string(run++));
      plat::MakeDirs(folder);
      plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(0x3f) + "\nExportDest=2\nExportType=" +
                                           type + "\nExportDirectory=" + folder + "/\n");
      std::string script = "answer \"" + chemi + "\"\ncommand 1016\n";
      for (int id : c.untick) script += "check " + std::to_string(id) + " off\n";
      script += "press 1\nclose\n";
      const std::string output = Run(script);
      for (const char* bad : {"box:", "greyed:", "no control"}) EXPECT_FALSE(Has(output, bad)) << bad << "\n" << output;
      const std::vector<std::string> written = FilesEndingIn(folder, pdf ? ".PDF" : ".XLS");
      ASSERT_EQ(written.size(), 1u) << output;
      const std::string text = pdf ? Shell("pdftotext -layout '" + written[0] + "' -") : Cells(written[0]);
      const std::string shown = text.substr(0, 6000);
      EXPECT_EQ(Has(text, infoHeading), c.headings && c.settings) << shown;
      EXPECT_EQ(Has(text, conditionsHeading), c.headings && c.settings) << shown;
      EXPECT_EQ(Has(text, "Platinum on alumina 3"), c.settings) << shown;
      EXPECT_EQ(Has(text, kLogEntry), c.log) << shown;
    }
  }
}
