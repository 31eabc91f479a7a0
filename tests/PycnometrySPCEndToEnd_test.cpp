// A pycnometry SPC document in the real program: five samples the program
// made, analysed (their runs written as the instrument writes them), feed a
// document that follows the mean sample volume on a control chart. The user
// opens it with File > Open SPC Files, ticks the mean density in the
// variables dialog behind the page's Variables button (the standard
// series' dialog: no foam pages), and reports it on screen, to PDF and to a
// spreadsheet; the chart's points are the samples' mean volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportTypeBase.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "tests/ProgramSandbox.h"
#include "tests/SPCDocumentRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::spc::ChartValues;
using zadtest::spc::Shell;

namespace {

constexpr uint16_t kMass = 100, kMeanVolume = 116, kMeanDensity = 119, kDensityDeviation = 120, kMeanPorosity = 131;

// The runs of sample s: P2 a little higher from sample to sample.
float P2Of(size_t s, size_t run) { return 10.2f + 0.02f * static_cast<float>(s) + 0.001f * static_cast<float>(run); }

// The instrument's runs into a sample the program made; its mean volume.
// A failed sample's second pressures leave every run a volume below zero.
double Analyse(const std::string& path, size_t s, bool failed = false) {
  std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_EDIT));
  auto* sample = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
  if (!sample || !sample->IsValid()) return NAN;
  NPyc::CCollectedDataZiri& c = *sample->GetPycCollectedData();
  c.SetInsert(0, {CStr(u"Medium"), 12.0, 8.0});
  c.SetInsertChoice(0, 1);
  for (uint16_t i = 0; i < 4; ++i)
    c.SetExpansionCycle(19.5f, failed ? 12.5f : P2Of(s, i), 0, 22.0f, 22.0f, 60u * (i + 1), 0, i);
  sample->SetStatus(1);
  const std::vector<double> v = sample->GetCycleVolumes();
  if (!sample->SaveAs(CFileSpec())) return NAN;
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? NAN : sum / static_cast<double>(v.size());
}

// The SPC document over the samples, as the family's records write it: the
// mass and the mean volume, a control chart of the mean volume.
bool WriteDocument(const std::string& folder, const std::string& spcPath, const std::vector<CFileSpec>& samples,
                   const std::vector<uint16_t>& moreVariables = {},
                   const std::vector<uint16_t>& tabulated = {kMass, kMeanVolume}) {
  return zadtest::spc::WriteSPCDocument(
      folder, samples,
      [&spcPath](CFileSubsystem& files) -> std::unique_ptr<CCoordSubset> {
        CFileManager::Get()->RegisterAppName(NPyc::CSPCOpt::kTypeId, CStr(u"Zadoravo Pycnometry"));
        if (!NPyc::CreatePycSPCPrototypes(&files)) return nullptr;
        return std::unique_ptr<CCoordSubset>(NPyc::CreatePycSPCOptions(CFileSpec::FromNative(spcPath), HRX_EDIT));
      },
      [&moreVariables](CSPCReportOpt& opt) {
        for (uint16_t id : {kMass, kMeanVolume, kMeanPorosity}) opt.GetVarList()->AddVariable(NPyc::CSPCVariable(id));
        for (uint16_t id : moreVariables) opt.GetVarList()->AddVariable(NPyc::CSPCVariable(id));
      },
      kMeanVolume, tabulated);
}

// The program makes n samples (File > New Sample of the family, the id and
// mass typed on the main page, saved) and the instrument's runs go into
// each: their files, and their mean volumes into means. Empty after a
// failure, which it reports.
std::vector<CFileSpec> MakeAnalysedSamples(CProgramSandbox& box, size_t n, std::vector<double>& means,
                                           size_t failedSample = SIZE_MAX) {
  const std::string data = box.Data();
  plat::MakeDirs(data);
  std::string make;
  for (size_t s = 0; s < n; ++s)
    make += "family 1401\ncommand 1293\ntype 1012 Glass lot " + std::to_string(s + 1) + "\ntype 1111 12.5\nsaveas " + data +
            "/lot" + std::to_string(s + 1) + ".SMP\ncommand 1003\n";
  make += "close\n";
  const std::string made = box.File("make.out");
  if (CProgramSandbox::Wait(box.Start(make, made), 180) != 0) {
    ADD_FAILURE() << Slurp(made) << Slurp(made + ".err");
    return {};
  }
  std::vector<CFileSpec> samples;
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  for (size_t s = 0; s < n; ++s) {
    const std::string path = data + "/lot" + std::to_string(s + 1) + ".SMP";
    means.push_back(Analyse(path, s, s == failedSample));
    if (std::isnan(means.back())) {
      ADD_FAILURE() << path << Slurp(made);
      samples.clear();
      break;
    }
    samples.push_back(CFileSpec::FromNative(path));
  }
  CFileManager::Destroy();
  return samples;
}

}  // namespace

// Three samples' mean densities and their deviations in the table: the
// screen shows each value with the digits of its quantity, as the PDF and
// the spreadsheet of the same report do.
TEST(PycnometrySPCEndToEnd, TheTableOnTheScreenShowsTheDigitsOfThePrintedOne) {
  CProgramSandbox box;
  const std::string data = box.Data();
  std::vector<double> means;
  const std::vector<CFileSpec> samples = MakeAnalysedSamples(box, 3, means);
  ASSERT_EQ(samples.size(), 3u);
  const std::string spc = data + "/Density.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, samples, {kMeanDensity, kDensityDeviation}, {kMeanDensity, kDensityDeviation}));
  const std::string pdf = box.File("table.PDF"), xls = box.File("table.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                  "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  // Per sample the last two words of its row on the screen and in the PDF,
  // and the two cells of its spreadsheet row.
  auto words = [](const std::string& text, const std::string& lot) {
    std::vector<std::string> w;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(lot + ".SMP") == std::string::npos) continue;
      std::istringstream split(line);
      for (std::string word; split >> word;) w.push_back(word);
      if (w.size() >= 2) return std::vector<std::string>(w.end() - 2, w.end());
    }
    return w;
  };
  for (size_t s = 0; s < 3; ++s) {
    const std::string lot = "lot" + std::to_string(s + 1);
    SCOPED_TRACE(lot);
    const std::vector<std::string> screen = words(report, lot), printed = words(pdfText, lot);
    ASSERT_EQ(screen.size(), 2u) << report;
    EXPECT_EQ(screen, printed) << report << pdfText;
    std::vector<std::string> row;
    std::istringstream lines(cells);
    for (std::string line; std::getline(lines, line) && row.empty();)
      if (line.find("'" + lot + ".SMP'") != std::string::npos) {
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) row.push_back(cell);
      }
    ASSERT_GE(row.size(), 7u) << cells;
    for (size_t k = 0; k < 2; ++k) {
      // The quantity's four decimals of the spreadsheet's whole value.
      char want[32];
      std::snprintf(want, sizeof want, "%.4f", std::atof(row[5 + k].c_str()));
      EXPECT_EQ(screen[k], want) << k;
    }
  }
}

// A sample whose runs all failed (every volume below zero) has no mean: it
// is left out of the table, the spreadsheet and the chart with its reason,
// as a failed run is left out of a sample's statistics, instead of
// standing in them as 0 cm³ and 0 g/cm³. The others keep their values.
TEST(PycnometrySPCEndToEnd, ASampleWhoseRunsAllFailedIsLeftOutWithItsReason) {
  CProgramSandbox box;
  const std::string data = box.Data();
  std::vector<double> means;
  const std::vector<CFileSpec> samples = MakeAnalysedSamples(box, 3, means, 1);
  ASSERT_EQ(samples.size(), 3u);
  ASSERT_LT(means[1], 0.0) << "every run of lot 2 failed";
  const std::string spc = data + "/Failed.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, samples, {kMeanDensity}, {kMeanVolume, kMeanDensity}));
  const std::string pdf = box.File("table.PDF"), xls = box.File("table.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  const std::string script = "answer " + spc + "\ncommand 1085\nclick 1343\nreporttext " + shown + "\n" +
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                  "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "' 2>&1");
  auto line = [](const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
      if (l.find(needle) != std::string::npos) return l;
    return std::string();
  };
  for (const std::string* text : {&report, &pdfText}) {
    const std::string row = line(*text, "lot2.SMP");
    ASSERT_FALSE(row.empty()) << *text;
    EXPECT_EQ(row.find("0.0000"), std::string::npos) << row;
    EXPECT_EQ(row.find("-"), std::string::npos) << row;
    // The reason, for each variable left out.
    EXPECT_NE(text->find("no. 2, lot2.SMP (" + zadtest::Text(27000) + ")"), std::string::npos) << *text;
    // The others keep their mean volumes (cm³, four decimals).
    for (size_t s : {0u, 2u}) {
      char want[32];
      std::snprintf(want, sizeof want, "%.4f", means[s]);
      EXPECT_NE(line(*text, "lot" + std::to_string(s + 1) + ".SMP").find(want), std::string::npos) << s << *text;
    }
  }
  // The spreadsheet's row of lot 2 holds no number for either variable.
  const std::string sheetRow = line(cells, "'lot2.SMP'");
  ASSERT_FALSE(sheetRow.empty()) << cells;
  std::vector<std::string> row;
  std::istringstream split(sheetRow);
  for (std::string cell; std::getline(split, cell, '\t');) row.push_back(cell);
  ASSERT_GE(row.size(), 7u) << sheetRow;
  EXPECT_EQ(row[5], "''") << sheetRow;
  EXPECT_EQ(row[6], "''") << sheetRow;
  EXPECT_NE(cells.find("lot2.SMP (" + zadtest::Text(27000) + ")"), std::string::npos) << cells;

  // The control chart of the mean volume on the same report: two points.
  EXPECT_NE(report.find("N: 2"), std::string::npos) << report;
  std::vector<double> xs;
  const std::vector<double> values = ChartValues(report, 3, &xs);
  ASSERT_EQ(values.size(), 2u) << report;
  EXPECT_EQ(xs, (std::vector<double>{1, 3})) << report;
  EXPECT_NEAR(values[0], means[0], 5e-4) << report;
  EXPECT_NEAR(values[1], means[2], 5e-4) << report;
}

TEST(PycnometrySPCEndToEnd, MeanVolumesOfFiveSamplesOnAControlChart) {
  CProgramSandbox box;
  const std::string data = box.Data();
  std::vector<double> means;
  const std::vector<CFileSpec> samples = MakeAnalysedSamples(box, 5, means);
  ASSERT_EQ(samples.size(), 5u);
  const std::string spc = data + "/Glass.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, samples));

  const std::string pdf = box.File("chart.PDF"), xls = box.File("chart.XLS");
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  // Boxes 1200 + id: 1316 the mean volume, 1319 the mean density.
  // The user tries the foam series and declines to lose the porosity (a
  // standard series' variable): the series stays standard.
  const std::string script = "answer " + spc + "\ncommand 1085\nread 100\nread 101\npress 101\nreply no\nread 100\n"
                             "press 1218\nread 1316\nread 1390\n"
                             "check 1319 on\ngrab " + box.File("variables.png") + "\npress 1\ngrab " + box.File("page.png") +
                             "\ncommand 1002\nclick 1343\nreportshown\nreporttext " + shown + "\n" +
                             "answer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +
                             "answer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  for (const char* bad : {"greyed:", "no document window"})
    EXPECT_EQ(output.find(bad), std::string::npos) << bad << "\n" << output;
  // The only control not there: the foam pages' buttons.
  EXPECT_EQ(output.find("no control"), output.find("no control 1390")) << output;
  // A standard series: its type chosen on the page, no foam pages offered.
  EXPECT_NE(output.find("read: 100 | enabled | on"), std::string::npos) << output;
  EXPECT_NE(output.find("read: 101 | enabled | off"), std::string::npos) << output;
  EXPECT_NE(output.find("box: " + zadtest::Text(23682)), std::string::npos) << output;
  const size_t afterQuestion = output.find("read: 100", output.find("step: press 101"));
  EXPECT_EQ(output.compare(afterQuestion, 24, "read: 100 | enabled | on"), 0) << output;
  EXPECT_NE(output.find("read: 1316 | enabled | on"), std::string::npos) << output;
  EXPECT_NE(output.find("read: no control 1390"), std::string::npos) << output;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (const char* name : {"variables.png", "page.png"})
      plat::WriteFileAtomic(std::string(keep) + "/pyc-spc-" + name, Slurp(box.File(name)));
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;
  const std::vector<double> values = ChartValues(report, 5);
  ASSERT_EQ(values.size(), 5u) << report;
  for (size_t s = 0; s < 5; ++s) EXPECT_NEAR(values[s], means[s], 5e-4) << s << "\n" << report;
  EXPECT_NE(report.find("N: 5"), std::string::npos) << report;
  for (size_t s = 0; s < 5; ++s) EXPECT_NE(report.find("Glass lot " + std::to_string(s + 1)), std::string::npos) << report;

  // The density ticked in the program is kept with the document.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSPCOptions(CFileSpec::FromNative(spc), HRX_READER));
    auto* opt = dynamic_cast<NPyc::CSPCOpt*>(doc.get());
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMeanDensity)) << output;
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMeanVolume));
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMeanPorosity));
    EXPECT_FALSE(opt->GetPycVarList()->IsFoam());
  }
  CFileManager::Destroy();

  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  EXPECT_NE(pdfText.find("N: 5"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("Glass lot 3"), std::string::npos) << pdfText;
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                                  "      print(c.value)\" '" + xls + "' 2>&1");
  EXPECT_NE(cells.find("N: 5"), std::string::npos) << cells.substr(0, 3000);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    Shell("pdftoppm -r 60 -png -f 1 -l 2 '" + pdf + "' '" + std::string(keep) + "/pyc-spc'");
}

// The user parameters of the default sample name the variables dialog's
// parameter boxes: a parameter whose "Show" box on the default sample's page
// is clear (its flag set, as a new parameter's is) is not offered, and OK drops
// it from a list that followed it; the others are offered under the names
// typed for them.
TEST(PycnometrySPCEndToEnd, FlaggedUserParametersOfTheDefaultSampleAreNotOffered) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  // File > Edit Default Sample: the three parameters shown and named, then
  // the second's box cleared again.
  const std::string edit = box.File("edit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 1401\ncommand 1033\nwindow\nview Edit\ntab Sample Information\n"
                                             "read 2191\ncheck 2190 on\ncheck 2191 on\ncheck 2192 on\n"
                                             "type 2184 Sieve residue\ntype 2185 Lot number\ntype 2186 Moisture\n"
                                             "check 2191 off\ncommand 1002\ncommand 1003\nclose\n",
                                             edit),
                                   180),
            0)
      << Slurp(edit) << Slurp(edit + ".err");
  const std::string edited = Slurp(edit);
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered"})
    EXPECT_EQ(edited.find(bad), std::string::npos) << bad << "\n" << edited;
  EXPECT_NE(edited.find("read: 2191 | enabled | off"), std::string::npos) << edited;
  // A document whose list follows the three parameters (105 to 107).
  CFileManager::Create(CStr(u"Zadoravo"));
  const std::string spc = data + "/Parameters.SPC";
  ASSERT_TRUE(WriteDocument(data, spc, {}, {105, 106, 107}));
  CFileManager::Destroy();
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  const std::string out = box.File("spc.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + spc + "\ncommand 1085\npress 1218\nread 1305\nread 1306\n"
                                             "read 1307\npress 1\ncommand 1002\nclose\n",
                                             out),
                                   180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  EXPECT_NE(output.find("read: 1305 | enabled | on | text: Sieve residue"), std::string::npos) << output;
  EXPECT_NE(output.find("read: 1307 | enabled | on | text: Moisture"), std::string::npos) << output;
  // The flagged parameter's box (hidden) is cleared and does not take its name.
  EXPECT_NE(output.find("read: 1306 | enabled | off"), std::string::npos) << output;
  EXPECT_EQ(output.find("Lot number"), std::string::npos) << output;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSPCOptions(CFileSpec::FromNative(spc), HRX_READER));
    auto* opt = dynamic_cast<NPyc::CSPCOpt*>(doc.get());
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->GetVarList()->FindVariable(105)) << output;
    EXPECT_FALSE(opt->GetVarList()->FindVariable(106)) << output;
    EXPECT_TRUE(opt->GetVarList()->FindVariable(107)) << output;
    EXPECT_TRUE(opt->GetVarList()->FindVariable(kMeanVolume)) << output;
  }
  CFileManager::Destroy();
}
