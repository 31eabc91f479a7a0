// Intrusion data brought into a porosimetry sample in the real program: a
// new sample made by File > New Sample takes a text table by File > Import
// Intrusion Data, is saved, reopened, and its Report shows the pore graph
// of the imported points. A table without a header is refused with one
// message and leaves the sample's points and its window unchanged; a table
// longer than a run can hold is cut at 65535 points with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/MercuryProperties.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunHgImportScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 180);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectNoHgImportFault(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

struct SHgStored {
  size_t points = 0;
  double firstPressure = 0, lastPressure = 0, lastVolume = 0;
};

void OpenHgFiles() {
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
}

SHgStored ReadHgStored(const std::string& path) {
  SHgStored s;
  OpenHgFiles();
  {
    std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
    if (sample && sample->IsValid() && sample->GetJaxtilCollectedData()) {
      CJaxtilCollectedData& c = *sample->GetJaxtilCollectedData();
      const SPenConstants pen = c.GetPenetrometerProp()->GetConstants();
      const CIntrusionData& d = c.IntrusionData;
      s.points = d.Points.size();
      if (s.points) {
        s.firstPressure = d.Points.front().Pressure;
        s.lastPressure = d.Points.back().Pressure;
        s.lastVolume = d.GetVolume(static_cast<uint16_t>(s.points - 1), pen);
      }
    }
  }
  CFileManager::Destroy();
  return s;
}

// What a new sample holds before the user weighs anything: its
// penetrometer and its mercury.
struct SHgSetUp {
  double penVolume = 0, penMass = 0, hgDensity = 0;
};

SHgSetUp ReadHgSetUp(const std::string& path) {
  SHgSetUp s;
  OpenHgFiles();
  {
    std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
    if (sample && sample->IsValid() && sample->GetPenetrometerProp() && sample->GetAnalysisCond()) {
      s.penVolume = sample->GetPenetrometerProp()->PenVolume.GetValue();
      s.penMass = sample->GetPenetrometerProp()->AssemblyMass.GetValue();
      s.hgDensity = sample->GetAnalysisCond()->MercuryProperties->Density.GetValue();
    }
  }
  CFileManager::Destroy();
  return s;
}

std::string HgShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::map<std::string, double> HgImportOracle(const std::string& table, double mass, const SHgSetUp& s,
                                             double assembly) {
  std::ostringstream args;
  args.precision(17);
  args << mass << ' ' << s.penVolume << ' ' << s.penMass << ' ' << assembly << ' ' << s.hgDensity;
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porosimetry_import_oracle.py");
  std::map<std::string, double> out;
  std::istringstream lines(HgShell("/usr/bin/python3 '" + script + "' '" + table + "' " + args.str()));
  for (std::string name; lines >> name;) lines >> out[name];
  return out;
}

// The number that ends the line beginning with label; NaN when the line is
// not on the page.
double HgValueAfter(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(label);
    if (at == std::string::npos) continue;
    static const std::regex number(R"((-?[0-9][0-9,]*\.?[0-9]*)\s*[^\s0-9]*\s*$)");
    std::smatch m;
    const std::string tail = line.substr(at + label.size());
    if (std::regex_search(tail, m, number)) {
      std::string digits = m[1];
      digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
      return std::stod(digits);
    }
  }
  return std::nan("");
}

}  // namespace

// A porous alumina of 0.8123 g whose table gives 0.75 mL/g: imported as
// volumes per gram, or as the same volumes of the whole sample in mL, the
// summary reports 0.75 mL/g and the densities and porosity that the
// table itself gives (tests/porosimetry_import_oracle.py). The user weighs
// the assembly as soon as the data are chosen as entered.
TEST(HgPoroImportEndToEnd, TablesPerGramAndOfTheWholeSampleReportTheSameIntrusion) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string base = box.Data() + "/base.SMP";
  ExpectNoHgImportFault(
      RunHgImportScript(box, "family 625\ncommand 1293\nsaveas " + base + "\ncommand 1003\nclose\n", "base.out"));
  const SHgSetUp setUp = ReadHgSetUp(base);
  const double mass = 0.8123;
  // Bulk volume 0.854 mL: a bulk density near 0.95 g/mL.
  const double bulkVolume = 0.854;
  ASSERT_GT(setUp.penVolume, bulkVolume);
  ASSERT_GT(setUp.hgDensity, 13.0);
  const double assembly =
      std::round((setUp.penMass + mass + (setUp.penVolume - bulkVolume) * setUp.hgDensity) * 1e4) / 1e4;

  // Intrusion into pores around 0.1 µm: 0 to 0.75 mL/g.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i <= 40; ++i) {
    const double p = 1.5 * std::pow(60000.0 / 1.5, i / 40.0);
    const double share = 0.5 * std::erfc(-(std::log(p) - std::log(2000.0)) / (0.6 * std::sqrt(2.0)));
    points.emplace_back(p, i == 40 ? 0.75 : std::round(0.75 * share * 1e6) / 1e6);
  }
  auto writeTable = [&](const std::string& path, const char* header, double factor) {
    std::ofstream t(path, std::ios::binary);
    t.precision(10);
    t << "Porous alumina\r\n" << header << "\r\n";
    for (const auto& [p, v] : points) t << p << '\t' << v * factor << "\r\n";
  };
  const std::string perGram = box.Data() + "/alumina-g.TXT", whole = box.Data() + "/alumina-ml.TXT";
  writeTable(perGram, "Pressure (psia)\tCumulative intrusion (mL/g)", 1.0);
  writeTable(whole, "Pressure (psia)\tCumulative intrusion (mL)", mass);

  char assemblyText[32];
  std::snprintf(assemblyText, sizeof assemblyText, "%.4f", assembly);
  for (const std::string& table : {perGram, whole}) {
    SCOPED_TRACE(table);
    const std::string name = table == perGram ? "per-gram" : "whole";
    const std::string sample = box.Data() + "/" + name + ".SMP", pdf = box.File(name + ".PDF");
    const std::string out = RunHgImportScript(
        box,
        "open " + base + "\nview 1\ntab Sample Information\ntype 1110 0.8123\nclick 1075\nread 1102\ntype 1102 " +
            assemblyText + "\nanswer " + table + "\ncommand 50042\nsaveas " + sample +
            "\nview 1\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\nclick 1428\nreportshown\nanswer " +
            pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
        name + ".out");
    ExpectNoHgImportFault(out);
    // The assembly mass is open to typing once the data are entered.
    const size_t read = out.find("read: 1102");
    ASSERT_NE(read, std::string::npos) << out;
    EXPECT_EQ(out.substr(read, out.find('\n', read) - read).find("greyed"), std::string::npos) << out;
    // The import says what came in.
    EXPECT_NE(out.find("box: 41 points in 1 segments were imported from"), std::string::npos) << out;

    const auto o = HgImportOracle(table, mass, setUp, assembly);
    ASSERT_EQ(o.count("porosity"), 1u) << "python3 oracle did not answer";
    EXPECT_NEAR(o.at("total_intrusion"), 0.75, 1e-9);
    const std::string text = HgShell("pdftotext -layout '" + pdf + "' -");
    ASSERT_NE(text.find("Summary Report"), std::string::npos) << out << text;
    EXPECT_NEAR(HgValueAfter(text, "Total Intrusion Volume at"), 0.75, 0.6e-4) << text;
    EXPECT_NEAR(HgValueAfter(text, "Bulk Density at"), o.at("bulk_density"), 0.6e-4) << text;
    EXPECT_NEAR(HgValueAfter(text, "Apparent (skeletal) Density at"), o.at("apparent_density"), 0.6e-4) << text;
    EXPECT_NEAR(HgValueAfter(text, "Porosity"), o.at("porosity"), 0.6e-2) << text;
    // About 3.3 g/mL and 71 %, as an alumina of 0.75 mL/g is.
    EXPECT_NEAR(o.at("apparent_density"), 3.3, 0.1);
    EXPECT_NEAR(o.at("porosity"), 71.3, 0.5);
  }
}

TEST(HgPoroImportEndToEnd, ImportedTableIsSavedReopenedAndReported) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/imported.SMP";
  const std::string table = box.Data() + "/intrusion.TXT", bad = box.Data() + "/noheader.TXT";
  {
    // Windows-1252 text as an instrument writes it: MPa and mm³/g.
    std::ofstream t(table, std::ios::binary);
    t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
    const double mpa[] = {0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 200, 100, 10, 1};
    const double mm3[] = {0, 2, 5, 20, 60, 180, 240, 300, 320, 330, 328, 310, 290};
    for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
    std::ofstream n(bad, std::ios::binary);
    n << "1\t2\n3\t4\n";
  }
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nwindow\nview 1\ntab Sample Information\ntype 1110 2\nanswer " + table +
          "\ncommand 50042\nwindow\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  // One word of what came in, and nothing else.
  EXPECT_NE(made.find("box: 13 points in 2 segments were imported from"), std::string::npos) << made;
  EXPECT_EQ(made.find("box:", made.find("box:") + 1), std::string::npos) << made;
  // A success, not a warning, naming the file as this system writes its path.
  EXPECT_NE(made.find("icon: information\nbox: 13 points in 2 segments were imported from " + table + "."),
            std::string::npos)
      << made;
  EXPECT_EQ(made.find("icon: warning"), std::string::npos) << made;
  EXPECT_NE(made.find("| save: on"), std::string::npos) << made;
  // The imported points are reported at once, before the sample is saved.
  const auto windows = zadtest::LinesStarting(made, "window: ");
  ASSERT_EQ(windows.size(), 2u) << made;
  EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << windows[0];
  EXPECT_NE(windows[1].find("| report: on"), std::string::npos) << windows[1];
  const SHgStored first = ReadHgStored(sample);
  ASSERT_EQ(first.points, 13u) << made;
  // 0.01 MPa in psia; 290 mm³/g is 0.29 mL/g, 0.58 mL in the 2 g sample.
  EXPECT_NEAR(first.firstPressure, 0.01 / 0.006894757, 1e-6);
  EXPECT_NEAR(first.lastPressure, 1 / 0.006894757, 1e-4);
  EXPECT_NEAR(first.lastVolume, 0.58, 1e-9);

  // The table without a header: one message naming the file, the points
  // and the window as they were.
  const std::string refused = RunHgImportScript(
      box, "open " + sample + "\nwindow\nanswer " + bad + "\ncommand 50042\nwindow\nclose\n", "refused.out");
  ExpectNoHgImportFault(refused);
  EXPECT_NE(refused.find("icon: warning\nbox: " + zadtest::Text(20100) + " " + bad + " "), std::string::npos)
      << refused;
  EXPECT_NE(refused.find(zadtest::Text(20104)), std::string::npos) << refused;
  EXPECT_EQ(refused.find("| save: on"), std::string::npos) << refused;
  EXPECT_EQ(ReadHgStored(sample).points, 13u);

  // A table a German desktop wrote, with decimal commas, would read as other
  // numbers (0,05 as 0 and 5): one message names the decimal comma and the
  // sample keeps its points.
  const std::string comma = box.Data() + "/comma.TXT";
  plat::WriteFileAtomic(comma, "Pressure (MPa)\tIntrusion (mm\xB3/g)\r\n0,01\t0\r\n0,05\t2,5\r\n0,1\t5,5\r\n");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  const std::string commaRun = RunHgImportScript(
      box, "open " + sample + "\nanswer " + comma + "\ncommand 50042\nwindow\nclose\n", "comma.out");
  unsetenv("LC_ALL");
  ExpectNoHgImportFault(commaRun);
  const std::vector<std::string> commaBoxes = zadtest::LinesStarting(commaRun, "box: ");
  ASSERT_EQ(commaBoxes.size(), 1u) << commaRun;
  EXPECT_NE(commaRun.find("decimal comma", commaRun.find("box: ")), std::string::npos) << commaRun;
  EXPECT_NE(commaBoxes[0].find(zadtest::Text(20100)), std::string::npos) << commaRun;
  EXPECT_EQ(commaRun.find("| save: on"), std::string::npos) << commaRun;
  EXPECT_EQ(ReadHgStored(sample).points, 13u);

  const std::string screen = box.File("screen.txt");
  const std::string said = RunHgImportScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 Cumulative Intrusion vs Pore Size on\ncommand 1002"
      "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "report.out");
  ExpectNoHgImportFault(said);
  EXPECT_NE(said.find("reportshown: "), std::string::npos) << said;
  const std::string text = Slurp(screen);
  for (const char* want : {"Cumulative Intrusion vs Pore Size", "Pore Size Diameter", "Intrusion 1", "Extrusion 1"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

// One ticked report swapped for another on the window (as many as the file
// has) and not saved: the report reads the open sample as the window holds
// it, so it shows the window's choice without asking; the file takes it when
// the window is closed with Yes.
TEST(HgPoroImportEndToEnd, AReportSwappedOnTheWindowButNotSavedReportsTheWindowsChoice) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/swapped.SMP", table = box.Data() + "/intrusion.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
    const double mpa[] = {0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 200};
    const double mm3[] = {0, 2, 5, 20, 60, 180, 240, 300, 320, 330};
    for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
  }
  const std::string cumulative = "Cumulative Intrusion vs Pore Size", summary = "Summary Report";
  ExpectNoHgImportFault(RunHgImportScript(
      box,
      "family 625\ncommand 1293\nwindow\nview 1\ntab Sample Information\ntype 1110 2\nanswer " + table +
          "\ncommand 50042\nwindow\nsaveas " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + cumulative +
          " on\ncheck 2233 " + summary + " off\ncommand 1002\nclose\n",
      "made.out"));
  const std::string screen = box.File("screen.txt");
  const std::string said = RunHgImportScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + cumulative + " off\ncheck 2233 " + summary +
          " on\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\nreply yes\n",
      "report.out");
  ExpectNoHgImportFault(said);
  const std::vector<std::string> boxes = zadtest::LinesStarting(said, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << said;
  EXPECT_NE(boxes[0].find("has been changed"), std::string::npos) << said;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find(summary), std::string::npos) << text;
  EXPECT_EQ(text.find(cumulative), std::string::npos) << text;
  // Saved on closing: reported again from the file, the same choice.
  const std::string again = box.File("again.txt");
  ExpectNoHgImportFault(RunHgImportScript(
      box, "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + again + "\nclose\n", "again.out"));
  EXPECT_NE(Slurp(again).find(summary), std::string::npos) << Slurp(again);
  EXPECT_EQ(Slurp(again).find(cumulative), std::string::npos) << Slurp(again);
}

TEST(HgPoroImportEndToEnd, ALongTableIsCutAtTheRunsLimitWithAWarning) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/long.SMP", table = box.Data() + "/long.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "\xEF\xBB\xBFPressure (psia), Intrusion (mL/g)\n";
    for (int i = 0; i < 70000; ++i) t << 1 + i * 0.5 << ", " << i * 1e-6 << "\n";
  }
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 1\nanswer " + table +
          "\ncommand 50042\nwindow\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "long.out");
  ExpectNoHgImportFault(out);
  EXPECT_NE(out.find("box: "), std::string::npos) << out;
  EXPECT_NE(out.find("65535"), std::string::npos) << out;
  EXPECT_NE(out.find("| save: on"), std::string::npos) << out;
  const SHgStored stored = ReadHgStored(sample);
  EXPECT_EQ(stored.points, 65535u);
  EXPECT_DOUBLE_EQ(stored.lastPressure, 1 + 65534 * 0.5);
}

// Text copied in another program, "cm³" in it, taken by File > Import
// Intrusion Data from Clipboard; on the reopened sample an empty clipboard
// is told once and leaves the window with nothing to save.
TEST(HgPoroImportEndToEnd, ClipboardTextIsImportedFromTheMenu) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pasted.SMP", copied = box.File("copied.txt"), empty = box.File("empty.txt");
  {
    std::ofstream t(copied, std::ios::binary);
    t << "Pressure (kPa)\tIntrusion (cm\xC2\xB3/g)\n10\t0\n100\t0.05\n1000\t0.2\n10000\t0.31\n";
    std::ofstream e(empty, std::ios::binary);
  }
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 0.5\nclipboard " + copied +
          "\ncommand 50043\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "pasted.out");
  ExpectNoHgImportFault(out);
  EXPECT_NE(out.find("box: 4 points in 1 segments were imported from " + zadtest::Text(3066)), std::string::npos)
      << out;
  const SHgStored stored = ReadHgStored(sample);
  EXPECT_EQ(stored.points, 4u);
  EXPECT_NEAR(stored.lastPressure, 10000 / 6.8947332607512255, 1e-6);
  EXPECT_NEAR(stored.lastVolume, 0.31 * 0.5, 1e-9);

  const std::string again = RunHgImportScript(
      box, "open " + sample + "\nclipboard " + empty + "\ncommand 50043\nwindow\nclose\n", "empty.out");
  ExpectNoHgImportFault(again);
  const size_t told = again.find("box: " + zadtest::Text(20100) + " " + zadtest::Text(3066));
  EXPECT_NE(told, std::string::npos) << again;
  EXPECT_EQ(again.find("box:", told + 1), std::string::npos) << again;
  EXPECT_NE(again.find("| save: off"), std::string::npos) << again;
  EXPECT_EQ(ReadHgStored(sample).points, 4u);
}

// The kind of data changed on the sample's page: back to analysed data (the
// user is asked first) leaves no point, entered data start again from the
// one point they are typed from; what the file holds changes only with a
// save.
TEST(HgPoroImportEndToEnd, ChangingTheKindOfDataStartsTheDataAgain) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/kind.SMP", table = box.Data() + "/kind.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "Pressure (psia)\tIntrusion (mL/g)\n1\t0\n10\t0.1\n100\t0.3\n1000\t0.4\n";
  }
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 1\nclick 1075\nanswer " + table +
          "\ncommand 50042\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  ASSERT_EQ(ReadHgStored(sample).points, 4u) << made;

  const std::string analysed = RunHgImportScript(
      box,
      "open " + sample + "\nview 1\ntab Sample Information\nreply yes\nclick 1074\nread 1102\ncommand 1002\nclose\n",
      "analysed.out");
  ExpectNoHgImportFault(analysed);
  EXPECT_EQ(ReadHgStored(sample).points, 0u) << analysed;

  const std::string entered = RunHgImportScript(
      box, "open " + sample + "\nview 1\ntab Sample Information\nclick 1075\ncommand 1002\nclose\n", "entered.out");
  ExpectNoHgImportFault(entered);
  const SHgStored start = ReadHgStored(sample);
  EXPECT_EQ(start.points, 1u) << entered;
  EXPECT_DOUBLE_EQ(start.firstPressure, 0.1);
}

// On a decimal-comma desktop (LC_ALL=de_DE.UTF-8) the program imports an
// intrusion table written with points to the values a run in the C locale
// stores; the sample mass is typed as that desktop writes it.
TEST(HgPoroImportEndToEnd, ATableImportsAlikeUnderADecimalCommaLocale) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  auto importIn = [](const char* locale, const std::string& mass) {
    CProgramSandbox box;
    box.SetLocale(locale);
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/decimals.SMP", table = box.Data() + "/decimals.TXT";
    plat::WriteFileAtomic(table, "Pressure (MPa)\tIntrusion (mm\xB3/g)\r\n0.0125\t0\r\n0.5\t12.5\r\n10.25\t150.75\r\n"
                                 "200.5\t301.25\r\n");
    const std::string made = RunHgImportScript(
        box,
        "family 625\ncommand 1293\nwindow\nview 1\ntab Sample Information\ntype 1110 " + mass + "\nanswer " + table +
            "\ncommand 50042\nwindow\nsaveas " + sample + "\ncommand 1003\nclose\n",
        "made.out");
    ExpectNoHgImportFault(made);
    EXPECT_NE(made.find("box: 4 points in 1 segments were imported from"), std::string::npos) << made;
    return ReadHgStored(sample);
  };
  const SHgStored c = importIn("C.UTF-8", "2.5"), german = importIn("de_DE.UTF-8", "2,5");
  ASSERT_EQ(c.points, 4u);
  // 0.0125 MPa in psia; 301.25 mm³/g of the 2.5 g sample.
  EXPECT_NEAR(c.firstPressure, 0.0125 / 0.006894757, 1e-6);
  EXPECT_NEAR(c.lastVolume, 0.30125 * 2.5, 1e-9);
  EXPECT_EQ(german.points, c.points);
  EXPECT_EQ(german.firstPressure, c.firstPressure);
  EXPECT_EQ(german.lastPressure, c.lastPressure);
  EXPECT_EQ(german.lastVolume, c.lastVolume);
}

// A new sample that takes a table without the user choosing entered data:
// its file's status becomes Entered, and its page says Entered too, at once
// and when the saved sample is opened again.
TEST(HgPoroImportEndToEnd, AnImportIntoANewSampleShowsItsDataAsEntered) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/entered.SMP", table = box.Data() + "/entered.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "Pressure (psia)\tIntrusion (mL/g)\n1\t0\n10\t0.1\n100\t0.3\n1000\t0.4\n";
  }
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 1\nread 1074\nanswer " + table +
          "\ncommand 50042\nread 1074\nread 1075\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  const std::vector<std::string> reads = zadtest::LinesStarting(made, "read: ");
  ASSERT_EQ(reads.size(), 3u) << made;
  EXPECT_NE(reads[0].find("| on"), std::string::npos) << made;   // a new sample: analysed
  EXPECT_NE(reads[1].find("| off"), std::string::npos) << made;  // imported: no longer analysed
  EXPECT_NE(reads[2].find("| on"), std::string::npos) << made;   // but entered
  ASSERT_EQ(ReadHgStored(sample).points, 4u) << made;
  OpenHgFiles();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
    EXPECT_EQ(s->GetJaxtilSampleInfo()->GetDataKind(), 1);
  }
  CFileManager::Destroy();

  const std::string reopened = RunHgImportScript(
      box, "open " + sample + "\nview 1\ntab Sample Information\nread 1075\nwindow\nclose\n", "reopened.out");
  ExpectNoHgImportFault(reopened);
  const std::vector<std::string> again = zadtest::LinesStarting(reopened, "read: ");
  ASSERT_EQ(again.size(), 1u) << reopened;
  EXPECT_NE(again[0].find("| on"), std::string::npos) << reopened;
  EXPECT_NE(reopened.find("| save: off"), std::string::npos) << reopened;
}

// A table of volumes per gram stays per gram when the weighed mass is
// corrected later: 0.620 mL/g imported at 0.6512 g is still 0.620 mL/g at
// 0.6600 g, and the page says so once, when the mass changes. What the mass
// itself enters follows it: the bulk density is m / (Vp - (A - m - mp) / rho)
// with the new m.
TEST(HgPoroImportEndToEnd, AMassCorrectedAfterAPerGramImportKeepsTheVolumesPerGram) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string base = box.Data() + "/base.SMP";
  ExpectNoHgImportFault(
      RunHgImportScript(box, "family 625\ncommand 1293\nsaveas " + base + "\ncommand 1003\nclose\n", "base.out"));
  const SHgSetUp setUp = ReadHgSetUp(base);
  ASSERT_GT(setUp.hgDensity, 13.0);
  const double assembly = std::round((setUp.penMass + 0.6512 + (setUp.penVolume - 0.9) * setUp.hgDensity) * 1e4) / 1e4;
  char assemblyText[32];
  std::snprintf(assemblyText, sizeof assemblyText, "%.4f", assembly);

  const std::string table = box.Data() + "/per-gram.TXT", sample = box.Data() + "/per-gram.SMP";
  plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\r\n1\t0\r\n10\t0.05\r\n100\t0.2\r\n1000\t0.45\r\n"
                               "10000\t0.6\r\n30000\t0.62\r\n");
  auto summary = [&](const std::string& name) {
    const std::string screen = box.File(name + ".txt");
    ExpectNoHgImportFault(RunHgImportScript(
        box,
        "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\n"
        "window\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
        name + ".out"));
    return Slurp(screen);
  };
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 0.6512\nclick 1075\ntype 1102 " +
          std::string(assemblyText) + "\nanswer " + table + "\ncommand 50042\nsaveas " + sample + "\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  // Nothing to tell while the mass is the one the volumes were imported with.
  EXPECT_EQ(made.find(zadtest::Text(20114).substr(0, 40)), std::string::npos) << made;
  const std::string before = summary("before");
  EXPECT_NEAR(HgValueAfter(before, "Total Intrusion Volume at"), 0.62, 0.6e-4) << before;

  const std::string typed = RunHgImportScript(
      box, "open " + sample + "\nview 1\ntab Sample Information\ntype 1110 0.6600\ntype 1110 0.6650\ntype 1110 0.6600\n"
           "command 1002\nclose\n",
      "typed.out");
  ExpectNoHgImportFault(typed);
  // Told once, with the mass of the import, as an information.
  const std::string note = zadtest::Text(20114);
  const std::vector<std::string> boxes = zadtest::LinesStarting(typed, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << typed;
  EXPECT_EQ(boxes[0].rfind("box: " + note.substr(0, note.find("%s")) + "0.6512 g", 0), 0u) << boxes[0];
  EXPECT_NE(typed.find("icon: information\n" + boxes[0]), std::string::npos) << typed;

  const std::string after = summary("after");
  EXPECT_NEAR(HgValueAfter(after, "Total Intrusion Volume at"), 0.62, 0.6e-4) << after;
  const double m = 0.66, bulkVolume = setUp.penVolume - (assembly - m - setUp.penMass) / setUp.hgDensity;
  EXPECT_NEAR(HgValueAfter(after, "Bulk Density at"), m / bulkVolume, 0.6e-4) << after;
  EXPECT_NE(HgValueAfter(after, "Bulk Density at"), HgValueAfter(before, "Bulk Density at"));
}

// "mL g-1" is per gram as "mL/g" is: 0.4 mL g-1 in a 0.5 g sample is 0.2 mL
// of the sample, not 0.4 mL divided by the mass later. A volume per another
// unit than the gram is refused with one message naming the accepted forms,
// and the sample keeps its points.
TEST(HgPoroImportEndToEnd, PerGramSpellingsAreVolumesPerGramAndOtherPerUnitsAreRefused) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/spelled.SMP", table = box.Data() + "/spelled.TXT",
                    perKg = box.Data() + "/per-kg.TXT";
  plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL g-1)\r\n1\t0\r\n100\t0.25\r\n10000\t0.4\r\n");
  plat::WriteFileAtomic(perKg, "Pressure (psia)\tIntrusion (mL/kg)\r\n1\t0\r\n100\t250\r\n");
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 0.5\nanswer " + table +
          "\ncommand 50042\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  EXPECT_NE(made.find("box: 3 points in 1 segments were imported from"), std::string::npos) << made;
  const SHgStored stored = ReadHgStored(sample);
  ASSERT_EQ(stored.points, 3u) << made;
  EXPECT_NEAR(stored.lastVolume, 0.4 * 0.5, 1e-12);

  // "mL g", "mL g-2" and "mL g-10" are no per-gram form and no volume of the
  // whole sample either: taken as mL they would be a number of another quantity.
  const std::pair<std::string, std::string> others[] = {{"mL/kg", perKg},
                                                        {"mL g", box.Data() + "/bare-g.TXT"},
                                                        {"mL g-2", box.Data() + "/g-2.TXT"},
                                                        {"mL g-10", box.Data() + "/g-10.TXT"}};
  for (const auto& [unit, file] : others) {
    if (file != perKg) plat::WriteFileAtomic(file, "Pressure (psia)\tIntrusion (" + unit + ")\r\n1\t0\r\n100\t250\r\n");
    const std::string refused = RunHgImportScript(
        box, "open " + sample + "\nanswer " + file + "\ncommand 50042\nwindow\nclose\n", "refused.out");
    ExpectNoHgImportFault(refused);
    const std::vector<std::string> boxes = zadtest::LinesStarting(refused, "box: ");
    ASSERT_EQ(boxes.size(), 1u) << refused;
    EXPECT_NE(refused.find("icon: warning\nbox: " + zadtest::Text(20100) + " " + file), std::string::npos) << refused;
    EXPECT_NE(refused.find("\"" + unit + "\""), std::string::npos) << refused;
    EXPECT_NE(refused.find("mL/g, cm3/g or mm3/g"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("| save: on"), std::string::npos) << refused;
    const SHgStored kept = ReadHgStored(sample);
    EXPECT_EQ(kept.points, 3u) << unit;
    EXPECT_NEAR(kept.lastVolume, 0.4 * 0.5, 1e-12) << unit;
  }
}

// An imported table holds no temperature: the summary says at which
// temperature the mercury density was taken, labelled as the note it is,
// not with the word of a failed pass/fail test.
TEST(HgPoroImportEndToEnd, TheSummaryLabelsTheMercuryTemperatureAsANote) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/noted.SMP", table = box.Data() + "/noted.TXT";
  plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\r\n1\t0\r\n100\t0.25\r\n10000\t0.4\r\n");
  const std::string screen = box.File("summary.txt");
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 0.5\nanswer " + table +
          "\ncommand 50042\nsaveas " + sample + "\nview 1\ntab Report Options\ncheck 2233 Summary Report on\n"
          "command 1002\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "summary.out");
  ExpectNoHgImportFault(out);
  const std::string text = Slurp(screen);
  const std::string note = zadtest::Text(19657);
  const size_t at = text.find(note.substr(0, note.find("%s")));
  ASSERT_NE(at, std::string::npos) << text;
  const size_t start = text.rfind('\n', at) + 1;
  const std::string line = text.substr(start, text.find('\n', at) - start);
  EXPECT_EQ(line.substr(line.find_first_not_of(' '), 5), zadtest::Text(20300)) << line;
  EXPECT_NE(line.find("298.15 K"), std::string::npos) << line;  // 25 °C in the program's kelvin
  EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
}

namespace {

// Every cell of a spreadsheet as text, one a line.
std::string HgSheetCells(const std::string& xls) {
  return HgShell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                 "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
                 "      print(c.value)\" '" + xls + "' 2>&1");
}

}  // namespace

// Units changed while the report window is open (pressure psia to MPa,
// temperature K to °C): the header's pressure range and the summary's note
// on the mercury temperature follow, on screen, in the PDF and in the
// spreadsheet written from that window, as the tables do.
TEST(HgPoroImportEndToEnd, UnitsChangedWithTheReportOpenReachTheHeaderAndTheNotes) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/units.SMP", table = box.Data() + "/units.TXT";
  plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\r\n1\t0\r\n100\t0.25\r\n10000\t0.4\r\n");
  const std::string screen = box.File("screen.txt"), pdf = box.File("units.PDF"), xls = box.File("units.XLS");
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 0.5\nanswer " + table +
          "\ncommand 50042\nsaveas " + sample + "\nview 1\ntab Report Options\ncheck 2233 Summary Report on\n"
          "command 1002\nwindow\nclick 1428\nreportshown\ncommand 1100\nunitdialog check 117 on\n"
          "unitdialog check 124 on\nunitdialog press 1\nreporttext " + screen + "\nanswer " + pdf +
          "\nreportbutton 100\nwait " + pdf + "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\n",
      "units.out");
  ExpectNoHgImportFault(out);
  // The range reported is 0.1 to 61000 psia: 0.000689 to 420.6 MPa.
  const std::string range = zadtest::Text(19638);
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"screen", Slurp(screen)},
                                   {"pdf", HgShell("pdftotext -layout '" + pdf + "' -")}}) {
    SCOPED_TRACE(name);
    const size_t at = text.find(range);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find("420."), std::string::npos) << line;
    EXPECT_NE(line.find("MPa"), std::string::npos) << line;
    EXPECT_EQ(text.find("psia"), std::string::npos) << text;
    EXPECT_NE(text.find("25.00 \u00B0C: "), std::string::npos) << text;
    EXPECT_EQ(text.find("298.15"), std::string::npos) << text;
  }
  const std::string cells = HgSheetCells(xls);
  ASSERT_NE(cells.find("MPa"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_EQ(cells.find("psia"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_NE(cells.find("25.00 \u00B0C"), std::string::npos) << cells.substr(0, 3000);
  EXPECT_EQ(cells.find("298.15"), std::string::npos) << cells.substr(0, 3000);
}

namespace {

struct SHgTaken {
  bool loaded = false;
  CStr identifier;
  double mass = 0;
  SampleStatus status = 0;
  CollectedDataType kind = 0;
  size_t points = 0;
};

SHgTaken ReadHgTaken(const std::string& path) {
  SHgTaken t;
  OpenHgFiles();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
    if (s && s->IsValid() && s->GetJaxtilSampleInfo() && s->GetJaxtilCollectedData()) {
      t.loaded = true;
      t.identifier = s->GetJaxtilSampleInfo()->GetUserText(1);
      t.mass = s->GetJaxtilSampleInfo()->GetSampleMass().GetValue();
      t.status = s->GetStatus();
      t.kind = s->GetJaxtilSampleInfo()->GetDataKind();
      t.points = s->GetJaxtilCollectedData()->IntrusionData.Points.size();
    }
  }
  CFileManager::Destroy();
  return t;
}

}  // namespace

// Take Method on the sample information page of a new sample, from a sample
// with points: the sample takes the other's method parts (its information,
// with identifier and mass, penetrometer, conditions, report options and
// naming) and nothing of its data: no point, its own status and its own
// choice of analysed data; the other file is left as it was.
TEST(HgPoroImportEndToEnd, TakingTheMethodFromASampleTakesItsSettingsAndNoneOfItsData) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string source = box.Data() + "/source.SMP", table = box.Data() + "/source.TXT",
                    target = box.Data() + "/target.SMP", fresh = box.Data() + "/fresh.SMP";
  plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\r\n1\t0\r\n100\t0.25\r\n10000\t0.4\r\n");
  // The report choice tells where the options came from: a new sample's
  // has no cumulative graph.
  const std::string report = "Cumulative Intrusion vs Pore Size";
  const std::string freshRun = RunHgImportScript(
      box, "family 625\ncommand 1293\nview 1\ntab Report Options\nread 2233\nsaveas " + fresh + "\nclose\n",
      "fresh.out");
  ExpectNoHgImportFault(freshRun);
  ASSERT_NE(freshRun.find("[ ] " + report), std::string::npos) << freshRun;
  ExpectNoHgImportFault(RunHgImportScript(
      box,
      "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1012 Source alumina\ntype 1110 0.8\nanswer " +
          table + "\ncommand 50042\nview 1\ntab Report Options\ncheck 2233 " + report + " on\nsaveas " + source +
          "\nclose\n",
      "source.out"));
  const SHgTaken before = ReadHgTaken(source);
  ASSERT_TRUE(before.loaded);
  ASSERT_EQ(before.points, 3u);
  ASSERT_EQ(before.status, SAMPLE_STATUS_ENTERED);

  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nwindow\nview 1\ntab Sample Information\nanswer " + source +
          "\npress 1200\nread 1012\nread 1110\nread 1074\nwindow\nview 1\ntab Report Options\nread 2233\nsaveas " +
          target + "\nclose\n",
      "take.out");
  ExpectNoHgImportFault(out);
  EXPECT_NE(out.find("dialog: " + zadtest::Text(1617)), std::string::npos) << out;
  const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: ");
  ASSERT_EQ(reads.size(), 4u) << out;
  EXPECT_NE(reads[0].find("text: Source alumina"), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("text: 0.8000"), std::string::npos) << reads[1];
  EXPECT_NE(reads[2].find("| on"), std::string::npos) << reads[2];  // still analysed data
  EXPECT_NE(reads[3].find("[x] " + report), std::string::npos) << reads[3];
  // Nothing of the data: the window has nothing to report.
  const std::vector<std::string> windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 2u) << out;
  EXPECT_NE(windows[1].find("| report: off"), std::string::npos) << windows[1];

  const SHgTaken taken = ReadHgTaken(target);
  ASSERT_TRUE(taken.loaded);
  EXPECT_EQ(taken.identifier, before.identifier);
  EXPECT_DOUBLE_EQ(taken.mass, 0.8);
  EXPECT_EQ(taken.points, 0u);
  EXPECT_EQ(taken.status, SAMPLE_STATUS_NEW);
  EXPECT_EQ(taken.kind, 0);
  // The other file as it was.
  const SHgTaken after = ReadHgTaken(source);
  EXPECT_EQ(after.points, 3u);
  EXPECT_EQ(after.status, SAMPLE_STATUS_ENTERED);
}

// The lab's road of a per-gram table corrected for its mass: 0.6600 g,
// then 0.6480 g. Without a penetrometer correction every volume per gram
// and what is worked out from them alone (the total intrusion, the total
// pore area, the median diameter) stays as it was, to the last printed
// place, and the note says only that. With the computed correction, a
// volume of the penetrometer spread over the mass, the corrected values per
// gram move, and the note says so and why.
TEST(HgPoroImportEndToEnd, AMassCorrectedAfterAPerGramImportMovesOnlyWhatTheNoteSays) {
  const struct {
    const char* name;
    std::string correction;  // script lines on the Penetrometer tab
    bool moves;
  } cases[] = {{"no correction", "", false}, {"computed correction", "tab Penetrometer\nclick 2323\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string table = box.Data() + "/lab.TXT", sample = box.Data() + "/lab.SMP";
    plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\n1\t0\n10\t0.05\n100\t0.2\n1000\t0.45\n"
                                 "10000\t0.6\n30000\t0.6394\n");
    std::string told;
    auto summary = [&](const std::string& name, const std::string& mass) {
      const std::string screen = box.File(name + ".txt");
      const std::string out = RunHgImportScript(
          box,
          "open " + sample + "\nview 1\ntab Sample Information\ntype 1110 " + mass + "\nview 1\ntab Report Options\n"
          "check 2233 Summary Report on\ncommand 1002\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
              "\nclose\n",
          name + ".out");
      ExpectNoHgImportFault(out);
      // A box's text runs on over the lines after "box: ".
      if (const size_t at = out.find("box: "); at != std::string::npos) told += out.substr(at);
      return Slurp(screen);
    };
    ExpectNoHgImportFault(RunHgImportScript(
        box,
        "family 625\ncommand 1293\nview 1\n" + c.correction + "tab Sample Information\ntype 1110 0.6600\nanswer " +
            table + "\ncommand 50042\nsaveas " + sample + "\nclose\n",
        "made.out"));
    const std::string before = summary("before", "0.6600");
    EXPECT_TRUE(told.empty()) << told;
    const std::string after = summary("after", "0.6480");
    for (const char* label : {"Total Intrusion Volume at", "Total Pore Area at", "Median Pore Diameter (Volume)"}) {
      const double b = HgValueAfter(before, label), a = HgValueAfter(after, label);
      EXPECT_FALSE(std::isnan(b)) << label << "\n" << before;
      if (c.moves) {
        EXPECT_NE(a, b) << label << "\n" << before << "\n" << after;
      } else {
        EXPECT_EQ(a, b) << label << "\n" << before << "\n" << after;
      }
    }
    if (!c.moves) {
      EXPECT_NEAR(HgValueAfter(after, "Total Intrusion Volume at"), 0.6394, 0.6e-4) << after;
    }
    // One note, naming the correction exactly when it applies.
    ASSERT_EQ(zadtest::LinesStarting(told, "box: ").size(), 1u) << told;
    const std::string correction = zadtest::Text(26801).substr(0, 40);
    EXPECT_EQ(told.find(correction) != std::string::npos, c.moves) << told;
  }
}

// An imported table holds its volumes as the instrument measured them: a
// penetrometer constant typed afterwards (10.79 -> 21.63 uL/pF), in either
// locale, leaves every volume per gram as imported and says so once; the
// saved and reopened sample reports the same 0.6300 mL/g.
TEST(HgPoroImportEndToEnd, APenetrometerConstantChangedAfterAnImportKeepsTheImportedVolumes) {
  for (const char* locale : {"", "de_DE.UTF-8"}) {
    if (*locale && !CProgramSandbox::HasLocale(locale)) continue;
    SCOPED_TRACE(*locale ? locale : "the test's locale");
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    box.SetLocale(locale);
    const std::string table = box.Data() + "/k.TXT", sample = box.Data() + "/k.SMP", screen = box.File("k.txt");
    plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\n1\t0\n10\t0.05\n100\t0.2\n1000\t0.45\n"
                                 "10000\t0.6\n30000\t0.63\n");
    const std::string mass = *locale ? "0,6600" : "0.6600", constant = *locale ? "21,63" : "21.63";
    const std::string typed = RunHgImportScript(
        box,
        "family 625\ncommand 1293\nview 1\ntab Sample Information\ntype 1110 " + mass + "\nanswer " + table +
            "\ncommand 50042\nsaveas " + sample + "\nview 1\ntab Penetrometer\nread 103\ntype 103 " + constant +
            "\nread 103\ntype 103 " + (*locale ? "21,64" : "21.64") + "\ntype 103 " + constant +
            "\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\nclose\n",
        "typed.out");
    ExpectNoHgImportFault(typed);
    EXPECT_NE(typed.find("read: 103 | enabled | text: " + std::string(*locale ? "21,63" : "21.63")), std::string::npos)
        << typed;
    // Told once, as an information, after the import's own box.
    const std::vector<std::string> boxes =
        zadtest::LinesStarting(typed.substr(typed.find("step: tab Penetrometer")), "box: ");
    ASSERT_EQ(boxes.size(), 1u) << typed;
    const std::string note = zadtest::Text(26800);
    EXPECT_EQ(boxes[0], "box: " + note) << typed;
    EXPECT_NE(typed.find("icon: information\n" + boxes[0]), std::string::npos) << typed;

    const std::string reported = RunHgImportScript(
        box, "open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", "report.out");
    ExpectNoHgImportFault(reported);
    std::string text = Slurp(screen);
    if (*locale) {
      text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
      std::replace(text.begin(), text.end(), ',', '.');
    }
    EXPECT_NEAR(HgValueAfter(text, "Total Intrusion Volume at"), 0.63, 0.6e-4) << text;
  }
}

// A new sample with its reports ticked, saved, then given its points from a
// table, from the Overview or from the Edit view: the window follows at once
// (Report offered, the data views listed, the Overview's conditions locked)
// and the Penetrometer tab shows the penetrometer mass typed on the
// Overview, without closing and reopening the file.
// Saved from the menu (the file written opens in a new window) or by the
// window's own Save As button (the window goes on with the file).
TEST(HgPoroImportEndToEnd, AnImportIntoASavedNewSampleRefreshesItsWindowAtOnce) {
  for (const bool button : {false, true})
  for (const char* from : {"view 0\n", "view 1\ntab Sample Information\n"}) {
    SCOPED_TRACE(std::string(button ? "Save As button | " : "File > Save As | ") + from);
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string table = box.Data() + "/w.TXT", sample = box.Data() + "/w.SMP";
    plat::WriteFileAtomic(table, "Pressure (psia)\tIntrusion (mL/g)\n1\t0\n10\t0.05\n100\t0.2\n1000\t0.45\n");
    const std::string save = button ? "answer " + sample + "\nclick 1422\n" : "saveas " + sample + "\n";
    const std::string out = RunHgImportScript(
        box,
        "family 625\ncommand 1293\nview 1\ntab Report Options\ncheck 2233 Summary Report on\nview 0\ntype 106 60.8\n" +
            save + from + "window\nanswer " + table + "\ncommand 50042\nwindow\nview 0\nread 1216\n"
        "view 1\ntab Penetrometer\nread 106\ncommand 1002\nwindow\nclose\n",
        "w.out");
    ExpectNoHgImportFault(out);
    const std::vector<std::string> windows = zadtest::LinesStarting(out, "window: ");
    ASSERT_EQ(windows.size(), 3u) << out;
    EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << windows[0];
    for (size_t i : {1u, 2u}) {
      EXPECT_NE(windows[i].find("| report: on"), std::string::npos) << windows[i];
      EXPECT_NE(windows[i].find("| Cumulative Intrusion vs Pore Size |"), std::string::npos) << windows[i];
    }
    EXPECT_NE(out.find("read: 1216 | greyed"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 106 | enabled | text: 60.8000"), std::string::npos) << out;
  }
}
