// The Langmuir, Temkin, Freundlich and validation reports of an imported
// MCM-41 isotherm in the real program: the sample is written with the
// reports ticked, opened, its Report button pressed, and the report window's
// document read back as text, as PDF, spreadsheet and text files, and as XML
// through the report destination.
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
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/ValidationReportType.h"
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

// Writes the sample as the program's records write it, outside the program:
// Langmuir, Freundlich, Temkin and the validation report (checking BET,
// Langmuir, Freundlich and Temkin) ticked.
// isotherm, when given, holds the rows (relative pressure, mmol/g, branch)
// in place of the MCM-41 isotherm's.
bool WriteSample(const std::string& folder, const std::string& path, const std::string& isotherm = "") {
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
        int rows = 0;
        if (isotherm.empty()) {
          while (std::getline(csv, line)) text += line + "\n";
          rows = 67;
        } else {
          text += isotherm;
          rows = static_cast<int>(std::count(isotherm.begin(), isotherm.end(), '\n'));
        }
        std::istringstream in(text);
        CLogQuietScope quiet;
        ok = data->ImportTextIsotherm(in, nullptr) == rows;
        for (ReportID id : {104, 113, 114, 122}) options->SelectReport(id);
        auto* validation = dynamic_cast<CValidationReportType*>(options->GetReportList()->FindById(122));
        ok = ok && validation;
        if (validation)
          for (int e : {CValidationReportType::SelLangmuir, CValidationReportType::SelFreundlich,
                        CValidationReportType::SelTemkin})
            validation->selection[static_cast<size_t>(e)] = 1;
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

// The text right after a label (the number as written), "" when missing.
std::string NumberTextAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return "";
  size_t p = at + label.size();
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  return text.substr(p, text.find_first_not_of("-0123456789.", p) - p);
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

TEST(GasAdsModelReportsEndToEnd, ScreenPdfSpreadsheetAndText) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteSample(data, sample));
  const std::string pdf = box.File("mcm41.PDF"), xls = box.File("mcm41.XLS"), txt = box.File("mcm41.TXT");
  const std::string shown = box.File("shown.txt"), out = box.File("files.out");
  const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\n" +  //
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +       //
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\n" +       //
                             "answer " + txt + "\nreportbutton 103\nwait " + txt + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << Slurp(out);
  EXPECT_EQ(report.find("not generated"), std::string::npos) << report;

  // Every report made its results page; the validation page lists the
  // checked types.
  for (unsigned id : {5100u, 7212u, 7242u, 7989u}) EXPECT_NE(report.find(CStr(id).ToUtf8()), std::string::npos) << id;
  const std::string area = NumberTextAfter(report, CStr(static_cast<unsigned>(CLangmuirReportType::IDS_AREA)).ToUtf8());
  ASSERT_FALSE(area.empty()) << report;
  EXPECT_GT(std::strtod(area.c_str(), nullptr), 0) << report;
  // The line in display units: its slope is 1 / Qm as the page shows Qm.
  const double slope = std::strtod(
      NumberTextAfter(report, CStr(static_cast<unsigned>(CLangmuirReportType::IDS_SLOPE)).ToUtf8()).c_str(), nullptr);
  const double qm = std::strtod(
      NumberTextAfter(report, CStr(static_cast<unsigned>(CLangmuirReportType::IDS_MONOLAYER)).ToUtf8()).c_str(), nullptr);
  ASSERT_GT(qm, 0) << report;
  EXPECT_NEAR(slope, 1 / qm, 1e-5) << report;
  CStr langmuirName(static_cast<unsigned>(CLangmuirReportType::IDS_LIST_NAME));
  EXPECT_NE(report.find((langmuirName + CStr(u":")).ToUtf8()), std::string::npos) << report;

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find(area), std::string::npos) << area << "\n" << pdfText.substr(0, 3000);
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(repr(c.value))\" '" + xls + "' 2>&1");
  EXPECT_NE(cells.find(area), std::string::npos) << area << "\n" << cells.substr(0, 2000);
  const std::string text = Slurp(txt);
  ASSERT_GE(text.size(), 2u);
  std::string wide;
  for (char c : area) wide += std::string{c, '\0'};
  EXPECT_NE(text.find(wide), std::string::npos) << area;
}

// The Temkin page says once what became of a point it could not use, also
// with the validation report checking Temkin (which computes the sample
// again before the messages page is laid out): a point at zero pressure is
// left out with its note, and a sample left with one point fails with the
// failure's text.
TEST(GasAdsModelReportsEndToEnd, TemkinSaysEachMessageOnce) {
  const std::string zeroNote = CStr(7259u).ToUtf8(), failure = CStr(7273u).ToUtf8();
  struct SCase {
    const char* what;
    std::string rows;
    bool fails;
  } cases[] = {
      {"a point at zero pressure", "0,0.0,ads\n0.05,3.1,ads\n0.1,3.6,ads\n0.15,3.9,ads\n0.2,4.1,ads\n0.25,4.3,ads\n", false},
      {"one point above zero", "0,0.0,ads\n0.1,3.6,ads\n", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProgramSandbox box;
    const std::string data = box.Data();
    plat::MakeDirs(data);
    const std::string sample = data + "/temkin.SMP";
    ASSERT_TRUE(WriteSample(data, sample, c.rows));
    const std::string shown = box.File("shown.txt"), out = box.File("run.out");
    const std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string report = Slurp(shown);
    ASSERT_FALSE(report.empty()) << Slurp(out);
    auto count = [&report](const std::string& text) {
      size_t n = 0;
      for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + text.size())) ++n;
      return n;
    };
    EXPECT_EQ(count(c.fails ? failure : zeroNote), 1u) << report;
    EXPECT_EQ(count(c.fails ? zeroNote : failure), 0u) << report;
    // The left-out point costs the sample nothing else: its results page is there.
    if (!c.fails) { EXPECT_NE(report.find(CStr(7242u).ToUtf8()), std::string::npos) << report; }
  }
}

TEST(GasAdsModelReportsEndToEnd, XmlThroughTheDestination) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  ASSERT_TRUE(WriteSample(data, sample));
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=2\n");
  const std::string xml = data + "/mcm41.XML";
  const std::string out = box.File("xml.out");
  const std::string script = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\nwait " + xml + "\nclose\n";  // through the batch report run
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string body = Slurp(xml);
  ASSERT_FALSE(body.empty()) << Slurp(out);
  EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1"), "");
  // The Langmuir transform, Temkin and Freundlich plots each hold a curve
  // with the sample's points.
  const std::string titles = Shell(
      "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "for g in r.iter('graph'):\n"
      " n = max([len(c.findall('curvedata')[0].findall('number')) if c.findall('curvedata') else 0"
      " for c in g.findall('curve')] or [0])\n"
      " print(repr(g.findtext('title')), n)\" '" + xml + "' 2>&1");
  for (unsigned id : {5132u, 7243u, 7213u})
    EXPECT_NE(titles.find(CStr(id).ToUtf8()), std::string::npos) << id << "\n" << titles;
  EXPECT_EQ(titles.find(" 0\n"), std::string::npos) << titles;
}

}  // namespace
