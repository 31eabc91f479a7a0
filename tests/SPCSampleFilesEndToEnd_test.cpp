// An SPC document made from nothing in the real program, as a laboratory
// makes one: the family's samples are written by the program itself, then
// File > Open SPC Files names a new document of the family, its variables
// dialog ticks one variable, the Sample Files dialog lists the folder's
// samples (the user picks them, or leaves "Use several files" off for the
// whole folder, or browses to another folder), the graph set becomes a
// control chart of that variable, and Generate Report charts the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

// The MCM-41 isotherm scaled, in the text-import format.
void WriteIsotherm(const std::string& path, double scale) {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::ofstream out(path);
  out << "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1);
    if (a == std::string::npos) continue;
    out << line.substr(0, a) << "," << std::stod(line.substr(a + 1, b - a - 1)) * scale << "\n";
  }
}

// An intrusion and extrusion table in psia and mL/g, scaled.
void WriteIntrusion(const std::string& path, double f) {
  std::ofstream t(path);
  t << "Pressure (psia)\tIntrusion (mL/g)\n";
  auto volume = [f](double x) { return f * (0.02 + 0.3 * x * x * (3 - 2 * x)); };
  constexpr int kPoints = 24;
  for (int k = 0; k < kPoints; ++k) {
    const double x = static_cast<double>(k) / (kPoints - 1);
    t << std::pow(10.0, 0.3 + x * 4.3) << '\t' << volume(x) << '\n';
  }
}

struct SFamily {
  const char* name;
  int spcType;          // the SPC document type offered in the family choice
  const char* variable;  // its check box in the variables dialog
  const char* yEntry;    // the variable's entry in the graph set's y list (its beginning)
  // Whether samples the program makes without an instrument hold a value to
  // chart: new particle and pycnometry samples hold no analysis, so their
  // SPC data are empty; for them the dialog's listing and choice count.
  bool charts = true;
};

const SFamily kGasAds{"gas adsorption", 580, "1808", "BET Surface Area"};
const SFamily kPorosimetry{"porosimetry", 581, "113", "Total pore area"};
const SFamily kPycnometry{"pycnometry", 596, "1300", "", false};
const SFamily kParticle{"particle sizing", 598, "6502", "", false};
// Flow chemisorption charts the peaks of the samples' experiments: the
// samples are made by the program and their instrument data written in.
const SFamily kFlowChem{"flow chemisorption", 597, "521", "Peak area"};

class SPCSampleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    data = box.Data();
    plat::MakeDirs(data);
  }

  std::string Run(const std::string& script, const std::string& name, int seconds = 180) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), seconds), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }

  // Three samples of the family in the samples folder, each written by the
  // program: lot1.SMP to lot3.SMP.
  void MakeSamples(const SFamily& f) {
    std::string make;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    for (int i = 1; i <= 3; ++i) {
      const std::string lot = "lot" + std::to_string(i);
      const std::string sample = data + "/" + lot + ".SMP";
      if (f.spcType == kGasAds.spcType) {
        WriteIsotherm(src + "/" + lot + ".txt", 0.96 + 0.04 * i);
      } else if (f.spcType == kPorosimetry.spcType) {
        WriteIntrusion(src + "/" + lot + ".TXT", 1.0 + 0.1 * i);
        make += "family 625\ncommand 1293\nanswer " + src + "/" + lot + ".TXT\ncommand 50042\nsaveas " + sample +
                "\ncommand 1003\n";
      } else if (f.spcType == kPycnometry.spcType) {
        make += "family 1401\ncommand 1293\ntype 1012 Glass " + lot + "\ntype 1111 1" + std::to_string(i) +
                ".5\nsaveas " + sample + "\ncommand 1003\n";
      } else if (f.spcType == kFlowChem.spcType) {
        make += "family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 1117 Pt on alumina " + lot +
                "\ntype 4002 0." + std::to_string(i) + "\nsaveas " + sample + "\ncommand 1003\n";
      } else {
        make += "family 650\ncommand 1293\ntype 1012 Basalt " + lot + "\nsaveas " + sample + "\ncommand 1003\n";
      }
    }
    // The isotherms are imported at once: each becomes a sample of its name.
    if (f.spcType == kGasAds.spcType)
      make = "answer \"" + src + "/lot1.txt\" \"" + src + "/lot2.txt\" \"" + src + "/lot3.txt\"\ncommand 1017\n";
    Run(make + "close\n", std::string("make-") + std::to_string(f.spcType) + ".out");
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(Exists(data + "/lot" + std::to_string(i) + ".SMP")) << f.name << " " << i;
    if (f.spcType != kFlowChem.spcType) return;
    // One pulse experiment of one peak each, an area of its own.
    for (int i = 1; i <= 3; ++i) {
      zadtest::flowchem::SSampleContent c;
      c.experiments = 1;
      c.points = 100;
      c.linkedToFirst = 0;
      c.adjust = [i](zadtest::flowchem::SExperiment& e, size_t) {
        e.useFitPeaks = 0;
        e.fitSets.clear();
        zadtest::flowchem::SPeak p;
        p.start = 60000;
        p.stop = 90000;
        p.center = 75000;
        p.area = 100.0 + i;
        e.peaks = {p};
      };
      ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(data + "/lot" + std::to_string(i) + ".SMP", c)) << i;
    }
  }

  // A new SPC document of the family: its variable ticked, the steps on the
  // Sample Files dialog, the first graph set a control chart of the variable,
  // then its report.
  std::string MakeDocument(const SFamily& f, const std::string& fileSteps, const std::string& reportText,
                           const std::string& shot, const std::string& beforeFiles = std::string()) {
    const std::string spc = data + "/Lots" + std::to_string(f.spcType) + ".SPC";
    return "answer " + spc + "\nreply ok\nfamily " + std::to_string(f.spcType) + "\ncommand 1085\nread 1343\n" +
           "press 1218\ncheck " + f.variable + " on\npress 1\n" + beforeFiles + "click 1238\n" + fileSteps + "read 1343\n" +
           (f.charts ? "check 1221 No Variable Selected 1 on\nchoose 1221 No Variable Selected 1\npress 1220\n"
                       "check 1243 on\nchoose 1273 " + std::string(f.yEntry) + "\nclick 1422\ngrab " + shot +
                       "\nclick 1343\nreportshown\nreporttext " + reportText + "\ngrab " + shot + ".report.png\n"
                     : std::string("grab ") + shot + "\n") +
           "reply no\nclose\n";
  }

  CProgramSandbox box;
  std::string data;
};

// The rows a read of the file list shows ("entries: a; b; c").
std::string ListedFiles(const std::string& output) {
  const size_t at = output.find("read: 1435 |");
  if (at == std::string::npos) return std::string();
  const size_t e = output.find("entries:", at), end = output.find('\n', at);
  return e == std::string::npos || e > end ? std::string() : output.substr(e, end - e);
}

// The number of points charted ("N: 3").
std::string ChartedCount(const std::string& report) {
  const size_t at = report.find("N: ");
  return at == std::string::npos ? std::string() : report.substr(at + 3, report.find_first_of(" \t\r\n", at + 3) - at - 3);
}

void ExpectChartOfThree(const std::string& output, const std::string& report, const SFamily& f) {
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "no report window"})
    EXPECT_EQ(output.find(bad), std::string::npos) << f.name << ": " << bad << "\n" << output;
  // A new document cannot report until it has samples; then it can.
  const size_t first = output.find("read: 1343 |"), second = output.find("read: 1343 |", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_EQ(output.compare(first, 21, "read: 1343 | greyed |"), 0) << output.substr(first, 60);
  EXPECT_EQ(output.compare(second, 22, "read: 1343 | enabled |"), 0) << output.substr(second, 60);
  if (f.charts) {
    EXPECT_EQ(ChartedCount(report), "3") << f.name << "\n" << report << output;
  }
}

TEST_F(SPCSampleFiles, EachFamilyChartsThreeSamplesPickedInTheDialog) {
  for (const SFamily* f : {&kGasAds, &kPorosimetry, &kPycnometry, &kParticle, &kFlowChem}) {
    SCOPED_TRACE(f->name);
    for (int i = 1; i <= 3; ++i) std::remove((data + "/lot" + std::to_string(i) + ".SMP").c_str());
    MakeSamples(*f);
    const std::string report = box.File(std::string("report-") + std::to_string(f->spcType) + ".txt");
    const std::string shot = box.File(std::string("chart-") + std::to_string(f->spcType) + ".png");
    const std::string picks = "read 1435\nchoose 1435 lot1.SMP\nchoose 1435 lot2.SMP\nchoose 1435 lot3.SMP\n"
                              "press 1444\nread 1450\npress 2124\n";
    const std::string output = Run(MakeDocument(*f, picks, report, shot), std::string("spc-") + std::to_string(f->spcType) + ".out");
    const std::string listed = ListedFiles(output);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(listed.find("lot" + std::to_string(i) + ".SMP"), std::string::npos) << listed;
    // The chosen files are named as the system writes paths.
    const size_t chosen = output.find("read: 1450 |");
    ASSERT_NE(chosen, std::string::npos) << output;
    const std::string chosenRow = output.substr(chosen, output.find('\n', chosen) - chosen);
    EXPECT_NE(chosenRow.find(data + "/lot1.SMP"), std::string::npos) << chosenRow;
    EXPECT_EQ(chosenRow.find("Z:\\"), std::string::npos) << chosenRow;
    ExpectChartOfThree(output, Slurp(report), *f);
    if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
      plat::WriteFileAtomic(std::string(keep) + "/spc-files-" + std::to_string(f->spcType) + ".png", Slurp(shot));
      if (f->charts)
        plat::WriteFileAtomic(std::string(keep) + "/spc-chart-" + std::to_string(f->spcType) + ".png",
                              Slurp(shot + ".report.png"));
    }
  }
}

// With "Use several files" off the folder shown is the source: every sample
// of the family in it is charted, also after browsing to another folder.
TEST_F(SPCSampleFiles, TheWholeFolderOnceBrowsedToIsCharted) {
  MakeSamples(kGasAds);
  const std::string other = box.Docs() + "/lots";
  plat::MakeDirs(other);
  for (int i = 1; i <= 3; ++i) {
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(data + "/lot" + std::to_string(i) + ".SMP", bytes), 0);
    plat::WriteFileAtomic(other + "/moved" + std::to_string(i) + ".SMP", bytes);
    ASSERT_EQ(std::remove((data + "/lot" + std::to_string(i) + ".SMP").c_str()), 0);
  }
  const std::string report = box.File("folder.txt");
  // The folder field's browse button opens the folder dialog, answered with
  // the other folder; its samples are listed; the box is cleared.
  const std::string steps = "press 1437\nread 1437\nread 1435\ncheck 1445 off\npress 2124\n";
  const std::string output =
      Run(MakeDocument(kGasAds, steps, report, box.File("folder.png"), "answer " + other + "/\n"), "folder.out");
  EXPECT_NE(output.find("read: 1437 | enabled | text: " + other + "/"), std::string::npos) << output;
  const std::string listed = ListedFiles(output);
  for (int i = 1; i <= 3; ++i) EXPECT_NE(listed.find("moved" + std::to_string(i) + ".SMP"), std::string::npos) << output;
  ExpectChartOfThree(output, Slurp(report), kGasAds);
}

// Files added to the chosen list one at a time stay in the order they were
// added (the list used to put each new file before the one added just
// before it).
TEST_F(SPCSampleFiles, FilesAddedOneAtATimeKeepTheOrderTheyWereAddedIn) {
  MakeSamples(kPycnometry);
  const std::string picks = "choose 1435 lot2.SMP\npress 1444\nchoose 1435 lot3.SMP\npress 1444\n"
                            "choose 1435 lot1.SMP\npress 1444\nread 1450\npress 2124\n";
  const std::string output =
      Run(MakeDocument(kPycnometry, picks, box.File("order.txt"), box.File("order.png")), "order.out");
  const size_t chosen = output.find("read: 1450 |");
  ASSERT_NE(chosen, std::string::npos) << output;
  const std::string row = output.substr(chosen, output.find('\n', chosen) - chosen);
  const size_t two = row.find("lot2.SMP"), three = row.find("lot3.SMP"), one = row.find("lot1.SMP");
  ASSERT_TRUE(two != std::string::npos && three != std::string::npos && one != std::string::npos) << row;
  EXPECT_LT(two, three) << row;
  EXPECT_LT(three, one) << row;
}

}  // namespace
