// The isotherm, options and sample-log reports in the real program: the
// MCM-41 isotherm imported into a sample, NaY and SiO2 as overlays, the
// Report button pressed and the report window's document read back as text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
#include "gasads/GasAdsSample.h"
#include "gasads/reports/IsothermReport.h"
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

// The MCM-41 sample with NaY and SiO2 as overlays; its path.
std::string WriteSamples(const std::string& data) {
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  CSampleWriter writer(data);
  EXPECT_TRUE(writer.Ready());
  EXPECT_EQ(writer.Write(data + "/nay.SMP", "NaY", Isotherm("NaY_N2_77.355.csv", true), {}), 102);
  EXPECT_EQ(writer.Write(data + "/silica.SMP", "SiO2", Isotherm("SiO2_N2_77.355.csv", true), {}), 42);
  EXPECT_EQ(writer.Write(sample, "MCM-41", Isotherm("MCM-41_N2_77.355.csv", false), {"nay.SMP", "silica.SMP"}), 67);
  return sample;
}

TEST(GasAdsIsothermReportEndToEnd, IsothermOptionsAndSampleLogReportsOfAnImportedSample) {
  CProgramSandbox box;
  const std::string sample = WriteSamples(box.Data());
  ASSERT_FALSE(::testing::Test::HasFailure());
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

// The same report as PDF and spreadsheet through the report window's
// buttons, read back with a lab's tools.
TEST(GasAdsIsothermReportEndToEnd, PdfAndSpreadsheetOfTheIsothermReport) {
  CProgramSandbox box;
  const std::string sample = WriteSamples(box.Data());
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::string pdf = box.File("mcm41.PDF"), xls = box.File("mcm41.XLS");
  const std::string out = box.File("files.out");
  const std::string script = "open " + sample + "\nclick 1428\n" +                          //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +  //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\n" +  //
                             "command 1019\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");

  const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  for (unsigned title : {5489u, 7615u, 7616u, 8122u, 8124u, 8123u})
    EXPECT_NE(text.find(CStr(title).ToUtf8()), std::string::npos) << title << text.substr(0, 3000);
  EXPECT_NE(text.find("MCM-41"), std::string::npos);
  EXPECT_NE(text.find("0.38935"), std::string::npos);
  EXPECT_NE(text.find("0.204613991"), std::string::npos);

  // The spreadsheet holds the quantities as numbers at display precision.
  const std::string found = Shell(
      "/usr/bin/python3 -c \"import sys, xlrd\n"
      "b = xlrd.open_workbook(sys.argv[1])\n"
      "hits = [c.value for s in b.sheets() for r in range(s.nrows) for c in s.row(r)"
      " if c.ctype == xlrd.XL_CELL_NUMBER and abs(c.value - 0.38935) < 5e-6]\n"
      "print(len(hits))\" '" + xls + "' 2>&1");
  EXPECT_GE(std::atoi(found.c_str()), 1) << found;

  // LibreOffice, as a lab opens the file, reads the same quantities as numbers:
  // converted to CSV, a cell holds the first point's quantity at display
  // precision. It gets a profile of its own in the sandbox.
  const std::string csvDir = box.File("csv");
  plat::MakeDirs(csvDir);
  Shell("HOME='" + box.File("lo-home") + "' soffice --headless --norestore -env:UserInstallation=file://" +
        box.File("lo-profile") + " --convert-to csv --outdir '" + csvDir + "' '" + xls + "' >/dev/null 2>&1");
  const std::string csv = Slurp(csvDir + "/mcm41.csv");
  ASSERT_FALSE(csv.empty()) << "LibreOffice wrote no CSV";
  const std::string numbers = Shell(
      "/usr/bin/python3 -c \"import sys, csv\n"
      "def num(t):\n"
      " try: return float(t)\n"
      " except ValueError: return None\n"
      "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', errors='replace')))\n"
      "vals = [num(c) for r in rows for c in r]\n"
      "print(sum(1 for v in vals if v is not None and abs(v - 0.38935) < 5e-6), sum(1 for v in vals if v is not None))\" '" +
      csvDir + "/mcm41.csv' 2>&1");
  int hits = 0, total = 0;
  std::istringstream(numbers) >> hits >> total;
  EXPECT_GE(hits, 1) << numbers << csv.substr(0, 2000);
  EXPECT_GE(total, 67 * 2) << "the quantities and pressures read as numbers";
}

// The report as XML through the user's report destination (a file of the
// XML kind, chosen in the settings, so without a folder: the file goes beside
// the sample): a well-formed file whose isotherm curve of the sample holds
// one point per collected point.
TEST(GasAdsIsothermReportEndToEnd, XmlOfTheIsothermReportThroughTheDestination) {
  CProgramSandbox box;
  const std::string sample = WriteSamples(box.Data());
  ASSERT_FALSE(::testing::Test::HasFailure());
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=2\n");
  const std::string xml = box.Data() + "/mcm41.XML";
  const std::string out = box.File("xml.out");
  // The Report button shows its report; the batch report run sends it to the destination.
  const std::string script = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\nwait " + xml + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  ASSERT_FALSE(Slurp(xml).empty()) << Slurp(out);
  EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1"), "");
  // Per graph: the points of the sample's curve and of the desorption curve
  // that follows it (x values); every curve's title and size for the message.
  const std::string counts = Shell(
      "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "for g in r.iter('graph'):\n"
      " cs = g.findall('curve')\n"
      " size = lambda c: len(c.findall('curvedata')[0].findall('number')) if c.findall('curvedata') else 0\n"
      " for c in cs: sys.stderr.write(repr(c.findtext('title')) + ' ' + str(size(c)) + chr(10))\n"
      " i = [k for k, c in enumerate(cs) if 'MCM-41' in (c.findtext('title') or '')]\n"
      " print(size(cs[i[0]]) if i else -1, size(cs[i[0] + 1]) if i and i[0] + 1 < len(cs) else -1)\" '" +
      xml + "' 2>" + box.File("curves.txt"));
  std::istringstream lines(counts);
  std::vector<std::pair<int, int>> perGraph;
  for (int a, d; lines >> a >> d;) perGraph.emplace_back(a, d);
  ASSERT_EQ(perGraph.size(), 5u) << counts << Slurp(box.File("curves.txt"));
  // 67 collected points: 41 on the adsorption branch, 26 on the desorption
  // branch, which is drawn from the turning point (the last adsorption point).
  for (const auto& [ads, des] : perGraph) {
    EXPECT_EQ(ads, 41) << Slurp(box.File("curves.txt"));
    EXPECT_EQ(des, 26 + 1) << Slurp(box.File("curves.txt"));
  }
  EXPECT_NE(Slurp(xml).find("MCM-41"), std::string::npos);
}

}  // namespace
