// The breakthrough editor in the real program: a breakthrough log with the
// mass-spectrometer file of its run is imported from File > Import; the
// sample's view chooser opens the breakthrough editor over its two
// component curves, the intervals are found, saved with each component,
// looked at shifted and normalised, and cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/PeakRecords.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// A log of 240 s: the injection at 14:00:02, the valve opens at 14:00:06;
// argon flows at 15 and carbon dioxide at 20 (the log's units).
std::string BreakthroughLog() {
  std::string s =
      "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\n"
      "USER LABEL\tInject\tArgon 5.0\tCarbon dioxide 4.5\tOven\tLoop\tPressure\tValve\n";
  for (int i = 0; i < 240; ++i) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "14:%02d:%02d", i / 60, i % 60);
    s += std::string(clock) + "\t" + (i == 2 ? "1" : "0") + "\t15\t20\t35.25\t30\t1.0\t" + (i >= 6 ? "1" : "0") + "\n";
  }
  return s;
}

// The mass spectrometer over the same 240 s: m/z 40 breaks through at
// 60 s, m/z 44 at 150 s (steep logistic steps from 0.1 to 1.1 and 2.1).
std::string MassSpecFile() {
  std::string s = "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n";
  for (int i = 0; i < 240; ++i) {
    const double t = i;
    const double co2 = 0.1 + 2.0 / (1.0 + std::exp(-(t - 150.0) / 3.0));
    const double ar = 0.1 + 1.0 / (1.0 + std::exp(-(t - 60.0) / 3.0));
    char line[160];
    std::snprintf(line, sizeof line, "%.1f\t1\t%.6f\t%.6f\t%.2f\n", t, co2, ar, 30.0 + t / 24.0);
    s += line;
  }
  return s;
}

bool ImportRun(CProgramSandbox& box, std::string& sample) {
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog());
  plat::WriteFileAtomic(src + "/run.DAT", MassSpecFile());
  const std::string out = RunScript(
      box, "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/run.DAT\"\ncommand 1017\nclose\n", "import.out");
  sample = box.Data() + "/run.SMP";
  plat::FileStat st;
  if (plat::Stat(sample, st) != 0 || !st.exists) {
    ADD_FAILURE() << out;
    return false;
  }
  return true;
}

// An adsorptive file as a program of that name writes it: the adsorptive's
// name and mnemonic, its mass spectrum (m/z, intensity) on the properties of
// argon.
void WriteAdsorptiveFile(const std::string& path, const char16_t* program, const char16_t* name,
                         const char16_t* mnemonic, const std::vector<std::pair<short, short>>& spectrum) {
  ASSERT_EQ(CFileManager::Get(), nullptr);
  CFileManager::Create(CStr(program));
  {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(path), HRX_EDIT);
    EXPECT_TRUE(BuildStandardAdsorptive(CStr(u"Ar"), f.Data()));
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.Data().massSpectrumMZ.clear();
    f.Data().massSpectrumIntensity.clear();
    for (const auto& [mz, in] : spectrum) {
      f.Data().massSpectrumMZ.emplace_back(mz);
      f.Data().massSpectrumIntensity.emplace_back(in);
    }
    EXPECT_TRUE(f.SaveAs(CFileSpec())) << path;
  }
  CFileManager::Destroy();
}

// The gases a sample keeps, as (name, components (mnemonic, %, m/z)).
std::string SavedGases(const std::string& sample) {
  CChemLibCollectedData data(nullptr);
  std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
  if (!data.Load(is)) return "(unreadable)";
  std::string s;
  for (const NFlowChem::CWelkarGasInfo& g : data.GetGasInfos()) {
    s += g.name.ToUtf8() + ":";
    for (const NFlowChem::CWelkarComponent& c : g.components)
      s += " " + c.name.ToUtf8() + " " + std::to_string(static_cast<int>(c.percentage)) + " " +
           std::to_string(c.massToCharge);
    s += "\n";
  }
  return s;
}

std::vector<NFlowChem::CPeak> SavedIntervals(const std::string& sample, uint16_t id) {
  CMSExperiment e(nullptr, 0, id, 0);
  std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
  EXPECT_TRUE(e.Load(is)) << id;
  return e.GetPeakTable().Rows();
}

TEST(FlowChemBreakthroughEditorEndToEnd, FoundIntervalsEndAtTheLaterBreakthroughInEveryComponent) {
  CProgramSandbox box;
  std::string sample;
  ASSERT_TRUE(ImportRun(box, sample));
  const std::string out = RunScript(box,
                                    "open " + sample +
                                        "\nview 4\npress 114\nread 117\nread 115\ngrab " + box.File("bt.png") +
                                        "\ncommand 1002\ncommand 1003\nclose\n",
                                    "find.out");
  EXPECT_NE(out.find("view: Breakthrough"), std::string::npos) << out;
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/breakthrough.png", Slurp(box.File("bt.png")));
  const std::vector<NFlowChem::CPeak> co2 = SavedIntervals(sample, 1700), ar = SavedIntervals(sample, 1701);
  ASSERT_EQ(co2.size(), 1u) << out;
  ASSERT_EQ(ar.size(), 1u) << out;
  // The valve opened 4 s after the injection; m/z 44 crosses 95 % of its
  // rise at 150 + 3 ln 19 s, the later of the two.
  EXPECT_EQ(co2[0].startMs, 4000u);
  EXPECT_EQ(ar[0].startMs, 4000u);
  EXPECT_EQ(co2[0].stopMs, ar[0].stopMs) << "one common stop";
  EXPECT_NEAR(co2[0].stopMs, 1000.0 * (150.0 + 3.0 * std::log(19.0)), 1000.0);
  EXPECT_EQ(co2[0].centerMs, co2[0].stopMs);
  // Each component's uptake is its own flow (CO2 20, Ar 15) times its own
  // breakthrough time after the valve opened.
  ASSERT_GT(ar[0].quantity.GetValue(), 0.0);
  EXPECT_NEAR(co2[0].quantity.GetValue() / ar[0].quantity.GetValue(), (150.0 - 4.0) * 20 / ((60.0 - 4.0) * 15), 0.05);
  // Each ends at its own level: the argon curve has long reached 1.1,
  // carbon dioxide stands at its 95 % point.
  EXPECT_NEAR(ar[0].endBaseline.GetValue(), 1.1, 0.01);
  EXPECT_NEAR(co2[0].endBaseline.GetValue(), 0.1 + 0.95 * 2.0, 0.05);

  // Shifting and normalising the curves is the user's way of looking: the
  // switches hold in the next run and the sample's data stay as saved.
  const std::string before1700 = fc::ReadRecord(sample, 1700), before1701 = fc::ReadRecord(sample, 1701);
  const std::string shown = RunScript(box,
                                      "open " + sample + "\nview 4\ncheck 113 on\ncheck 112 on\ngrab " +
                                          box.File("norm.png") + "\ncommand 1002\ncommand 1003\nclose\n",
                                      "norm.out");
  EXPECT_EQ(shown.find("no control"), std::string::npos) << shown;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/breakthrough-normalised.png", Slurp(box.File("norm.png")));
  EXPECT_EQ(fc::ReadRecord(sample, 1700), before1700);
  EXPECT_EQ(fc::ReadRecord(sample, 1701), before1701);
  const std::string next =
      RunScript(box, "open " + sample + "\nview 4\nread 113\nread 112\npress 116\ncommand 1002\ncommand 1003\nclose\n",
                "next.out");
  EXPECT_NE(next.find("read: 113 | enabled | on"), std::string::npos) << next;
  EXPECT_NE(next.find("read: 112 | enabled | on"), std::string::npos) << next;
  // Clearing the intervals empties every component's table.
  EXPECT_TRUE(SavedIntervals(sample, 1700).empty()) << next;
  EXPECT_TRUE(SavedIntervals(sample, 1701).empty()) << next;
}

}  // namespace

namespace {

// The gases of the imported log are bound to the adsorptive files their
// labels name: the panel shows each gas's file, a gas bound to no file
// keeps the shares of its channels, and the binding is saved with the
// sample; the intervals found afterwards are the recomputed ones.
TEST(FlowChemBreakthroughEditorEndToEnd, GasesBoundToTheirAdsorptiveFilesInThePanel) {
  CProgramSandbox box;
  std::string sample;
  ASSERT_TRUE(ImportRun(box, sample));
  {
    CChemLibCollectedData data(nullptr);
    std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
    ASSERT_TRUE(data.Load(is));
    ASSERT_EQ(data.GetGasInfos().size(), 2u);
    // From the shipped adsorptive files: argon seen at 40, carbon dioxide at 44.
    ASSERT_EQ(data.GetGasInfos()[0].components.size(), 1u);
    EXPECT_EQ(data.GetGasInfos()[0].components[0].massToCharge, 40);
    EXPECT_DOUBLE_EQ(data.GetGasInfos()[0].components[0].percentage, 100.0);
    ASSERT_EQ(data.GetGasInfos()[1].components.size(), 1u);
    EXPECT_EQ(data.GetGasInfos()[1].components[0].massToCharge, 44);
  }
  for (uint16_t id : {1700, 1701}) {
    CMSExperiment e(nullptr, 0, id, 0);
    std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
    ASSERT_TRUE(e.Load(is));
    // m/z 44 is all of gas 2, m/z 40 all of gas 1.
    EXPECT_DOUBLE_EQ(e.GetComponentPercent()[id == 1700 ? 1 : 0], 100.0) << id;
    EXPECT_DOUBLE_EQ(e.GetComponentPercent()[id == 1700 ? 0 : 1], 0.0) << id;
  }
  const std::string out = RunScript(box,
                                    "open " + sample +
                                        "\nview 4\nread 101\nread 102\nread 106\nread 107\nread 4002\n"
                                        "press 114\ngrab " + box.File("gases.png") +
                                        "\ncommand 1002\ncommand 1003\nclose\n",
                                    "gases.out");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/breakthrough-gases.png", Slurp(box.File("gases.png")));
  const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: ");
  // (Control 100 of the window is the experiment chooser's; the first
  // gas's own combo is read through its edit button.)
  ASSERT_EQ(reads.size(), 5u) << out;
  EXPECT_NE(reads[0].find("Carbon dioxide"), std::string::npos) << reads[0];
  EXPECT_EQ(reads[0].find("selected: 0 "), std::string::npos) << reads[0] << " (a file is chosen)";
  EXPECT_EQ(reads[1].find("entries:"), std::string::npos) << reads[1] << " (no third gas)";
  EXPECT_NE(reads[2].find("enabled"), std::string::npos) << reads[2];
  EXPECT_NE(reads[3].find("enabled"), std::string::npos) << reads[3];
  EXPECT_NE(reads[4].find("enabled"), std::string::npos) << reads[4];
  EXPECT_FALSE(SavedIntervals(sample, 1700).empty()) << out;

  // The edit button opens the gas's adsorptive record in a window of its
  // own beside the editor; closing it leaves the editor as it was.
  const std::string edit = RunScript(box,
                                     "open " + sample + "\nview 4\npress 107\nframes\ngrab " + box.File("gaswin.png") +
                                         "\npress 2\nframes\nread 107\ncommand 1002\ncommand 1003\nclose\n",
                                     "edit.out");
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/breakthrough-gas-window.png", Slurp(box.File("gaswin.png")));
  const std::vector<std::string> frames = zadtest::LinesStarting(edit, "frames: ");
  ASSERT_EQ(frames.size(), 2u) << edit;
  const std::vector<std::string> listed = zadtest::LinesStarting(edit, "frame: ");
  // The sample's window and the gas's, then the sample's alone.
  ASSERT_EQ(listed.size(), 3u) << edit;
  EXPECT_NE(listed[1].find("active"), std::string::npos) << edit << " (the gas window in front)";
  EXPECT_EQ(listed[1].rfind("frame: Carbon dioxide | ", 0), 0u) << edit;
  EXPECT_NE(listed[2].find("active"), std::string::npos) << edit;
  EXPECT_NE(edit.find("read: 107 | enabled"), std::string::npos) << edit;
  EXPECT_EQ(edit.find("no control"), std::string::npos) << edit;
}

}  // namespace

namespace {

// A gas's list offers the adsorptive files this program wrote, by their
// adsorptive's name, headed by "None"; choosing "None" unbinds the gas (its
// channel no longer counts for it), and a file chosen by browsing outside
// the folder binds it to that file's adsorptive.
TEST(FlowChemBreakthroughEditorEndToEnd, AGasIsUnboundOrBoundToABrowsedFileInItsList) {
  CProgramSandbox box;
  std::string sample;
  ASSERT_TRUE(ImportRun(box, sample));
  WriteAdsorptiveFile(box.Docs() + "/param/Foreign.ADP", u"Another program", u"Foreign gas", u"Fg", {{44, 100}});
  const std::string browsed = box.File("src") + "/Lab grade.ADP";
  WriteAdsorptiveFile(browsed, u"Zadoravo", u"Carbon dioxide, lab grade", u"CO2L", {{44, 9999}, {28, 800}});
  auto shareOfGas2 = [&](uint16_t id) {
    CMSExperiment e(nullptr, 0, id, 0);
    std::istringstream is(fc::ReadRecord(sample, id), std::ios::binary);
    EXPECT_TRUE(e.Load(is)) << id;
    return e.GetComponentPercent()[1];
  };
  ASSERT_DOUBLE_EQ(shareOfGas2(1700), 100.0) << "m/z 44 is all of the carbon dioxide";

  const std::string none = RunScript(box,
                                     "open " + sample +
                                         "\nview 4\nread 101\nchoose 101 None\nread 101\nread 107\n"
                                         "command 1002\ncommand 1003\nclose\n",
                                     "none.out");
  EXPECT_EQ(none.find("not offered"), std::string::npos) << none;
  std::vector<std::string> reads = zadtest::LinesStarting(none, "read: ");
  ASSERT_EQ(reads.size(), 3u) << none;
  EXPECT_NE(reads[0].find("entries: None; Argon;"), std::string::npos) << reads[0];
  EXPECT_NE(reads[0].find("; Carbon dioxide;"), std::string::npos) << reads[0];
  EXPECT_EQ(reads[0].find("Foreign gas"), std::string::npos) << reads[0] << " (another program's file)";
  EXPECT_NE(reads[0].find("; \u2022 Browse..."), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("selected: 0 "), std::string::npos) << reads[1];
  EXPECT_NE(reads[2].find("greyed"), std::string::npos) << reads[2];
  EXPECT_EQ(SavedGases(sample).find("Carbon dioxide"), std::string::npos) << SavedGases(sample);
  EXPECT_DOUBLE_EQ(shareOfGas2(1700), 0.0);

  const std::string bound = RunScript(box,
                                      "open " + sample + "\nview 4\nanswer \"" + browsed +
                                          "\"\nchoose 101 \u2022 Browse...\nread 101\nread 107\n"
                                          "command 1002\ncommand 1003\nclose\n",
                                      "browse.out");
  reads = zadtest::LinesStarting(bound, "read: ");
  ASSERT_EQ(reads.size(), 2u) << bound;
  EXPECT_NE(reads[0].find("text: Carbon dioxide, lab grade |"), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("enabled"), std::string::npos) << reads[1];
  EXPECT_NE(SavedGases(sample).find("Carbon dioxide, lab grade: CO2L 100 44\n"), std::string::npos)
      << SavedGases(sample);
  EXPECT_DOUBLE_EQ(shareOfGas2(1700), 100.0);
}

}  // namespace

namespace {

// A gas whose adsorptive file this installation lacks (a sample brought
// from the lab where it was imported and bound): the panel offers no file
// for it and leaves its edit button greyed, and looking at the sample
// changes neither the gas nor the adsorptive record the sample keeps for it
// (the sample is saved with another mass, so that its records are written
// again).
TEST(FlowChemBreakthroughEditorEndToEnd, AGasWithoutItsFileHereKeepsTheSamplesRecord) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  plat::MakeDirs(box.Docs() + "/param");
  // Where the run was imported, the gas had its file: seen at m/z 77.
  const std::string gasFile = box.Docs() + "/param/Unobtainium.ADP";
  WriteAdsorptiveFile(gasFile, u"Zadoravo", u"Unobtainium", u"Uo", {{77, 9999}, {38, 120}});
  std::string log =
      "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\n"
      "USER LABEL\tInject\tArgon 5.0\tUnobtainium 9.9\tOven\tLoop\tPressure\tValve\n";
  std::string ms = "Time Relative (sec)\tStep\t[Ar]: m/z 40\t[Uo]: m/z 77\tT inC\n";
  for (int i = 0; i < 120; ++i) {
    char clock[16], line[160];
    std::snprintf(clock, sizeof clock, "14:%02d:%02d", i / 60, i % 60);
    log += std::string(clock) + "\t" + (i == 2 ? "1" : "0") + "\t15\t20\t35.25\t30\t1.0\t" + (i >= 6 ? "1" : "0") + "\n";
    std::snprintf(line, sizeof line, "%d.0\t1\t%.6f\t%.6f\t30.00\n", i, 0.1 + 1.0 / (1.0 + std::exp(-(i - 40.0) / 3.0)),
                  0.1 + 0.5 / (1.0 + std::exp(-(i - 80.0) / 3.0)));
    ms += line;
  }
  plat::WriteFileAtomic(src + "/odd.MWelkar", log);
  plat::WriteFileAtomic(src + "/odd.DAT", ms);
  RunScript(box, "answer \"" + src + "/odd.MWelkar\"\nanswer \"" + src + "/odd.DAT\"\ncommand 1017\nclose\n", "import.out");
  const std::string sample = box.Data() + "/odd.SMP";
  const std::string gasesBefore = SavedGases(sample);
  ASSERT_NE(gasesBefore.find("Unobtainium: Uo 100 77\n"), std::string::npos) << gasesBefore;
  const std::string recordBefore = fc::ReadRecord(sample, 971);
  ASSERT_NE(recordBefore.find(std::string("U\0o\0", 4)), std::string::npos) << "the gas's record is the file's";

  ASSERT_EQ(plat::RemoveFile(gasFile), 0);
  const std::string out = RunScript(
      box, "open " + sample + "\nview 4\nread 101\nread 107\ntype 4002 2.5\ncommand 1002\ncommand 1003\nclose\n", "look.out");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  const std::vector<std::string> reads = zadtest::LinesStarting(out, "read: ");
  ASSERT_EQ(reads.size(), 2u) << out;
  EXPECT_NE(reads[0].find("selected: 0 "), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("greyed"), std::string::npos) << reads[1];
  EXPECT_EQ(SavedGases(sample), gasesBefore);
  EXPECT_EQ(fc::ReadRecord(sample, 971), recordBefore);
}

}  // namespace

namespace {

// The uptake of the first row of the summary's uptake table (the number
// behind the row's peak number 1).
double FirstUptake(const std::string& page) {
  const size_t table = page.find("Uptake");
  const size_t row = table == std::string::npos ? table : page.find("\n     1 ", table);
  return row == std::string::npos ? 0.0 : std::strtod(page.c_str() + row + 7, nullptr);
}

// The signal graph of a mass-spectrometer run: its channels are named as
// the mass spectrometer's signal, without the detector's millivolts, on
// the axis, in the curves' titles and in the options table.
TEST(FlowChemBreakthroughEditorEndToEnd, MassSpecChannelsAreNotLabelledAsTheDetectorInMillivolts) {
  CProgramSandbox box;
  std::string sample;
  ASSERT_TRUE(ImportRun(box, sample));
  const std::string shown = box.File("graph.txt");
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 1\ntab Report Options\nread 1221\n"
                                    "check 1221 Detector Signal vs. Time on\ncommand 1002\nclick 1428\nreportshown\n"
                                    "reporttext " + shown + "\nclose\n",
                                    "graph.out");
  EXPECT_EQ(out.find("greyed"), std::string::npos) << out;
  EXPECT_EQ(out.find("not offered"), std::string::npos) << out;
  const std::string text = Slurp(shown);
  ASSERT_FALSE(text.empty()) << out;
  EXPECT_EQ(text.find("(mV)"), std::string::npos) << text.substr(0, 3000);
  // A breakthrough run's graph is normalised by default: each channel is
  // divided by its own largest value (CO2 runs 0.1 to 2.1), and the axis and
  // the curve say so instead of naming a unit.
  EXPECT_NE(text.find("Mass spectrometer signal (normalised) - "), std::string::npos) << text.substr(0, 3000);
  EXPECT_NE(text.find("\tMass spectrometer signal (normalised)\n"), std::string::npos) << text.substr(0, 3000);
  EXPECT_NE(text.find("\t0.047619\n"), std::string::npos) << text.substr(0, 3000);
}

}  // namespace

// The summary of the imported breakthrough run, its options page used as a
// person uses it: the first showing leaves out the argon signal (m/z 40);
// the user takes carbon dioxide out and argon in, saves, and opens the page
// again: his choice stands, and the uptake table has the argon column alone,
// with the uptake in the ratio of the two breakthrough times.
TEST(FlowChemBreakthroughEditorEndToEnd, SummaryOptionsEditedSavedAndReported) {
  CProgramSandbox box;
  std::string sample;
  ASSERT_TRUE(ImportRun(box, sample));
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string edit = RunScript(box,
                                     "open " + sample +
                                         "\nview 4\npress 114\ncommand 1002\nview 1\ntab Report Options\n"
                                         "check 1221 Summary on\ncommand 1002\nclick 1428\nreportshown\nreporttext " +
                                         before +
                                         "\ncommand 1019\nchoose 1221 Summary\npress 1220\nread 300\n"
                                         "check 300 1: mass spectrometer 2 on\ncheck 300 1: mass spectrometer 1 off\n"
                                         "press 1422\ncommand 1002\ncommand 1003\nclose\n",
                                     "summary-edit.out");
  EXPECT_EQ(edit.find("greyed"), std::string::npos) << edit;
  EXPECT_EQ(edit.find("not offered"), std::string::npos) << edit;
  EXPECT_NE(edit.find("read: 300 | enabled | text:  | selected: 0 | entries: [x] 1: mass spectrometer 1.[CO2]: m/z 44; "
                      "[ ] 1: mass spectrometer 2.[Ar]: m/z 40"),
            std::string::npos)
      << "m/z 40 is left out on the first showing: " << edit;
  const std::string first = Slurp(before);
  EXPECT_NE(first.find("[CO2]"), std::string::npos) << first;
  const double co2 = FirstUptake(first);

  const std::string again = RunScript(box,
                                      "open " + sample +
                                          "\nview 1\ntab Report Options\nchoose 1221 Summary\npress 1220\nread 300\n"
                                          "press 1422\nclick 1428\nreportshown\nreporttext " + after + "\nclose\nreply no\n",
                                      "summary-again.out");
  EXPECT_NE(again.find("entries: [ ] 1: mass spectrometer 1.[CO2]: m/z 44; [x] 1: mass spectrometer 2.[Ar]: m/z 40"),
            std::string::npos)
      << again;
  const std::string shown = Slurp(after);
  const size_t uptake = shown.find("Uptake");
  ASSERT_NE(uptake, std::string::npos) << shown;
  // The uptake table ends where the next page's header begins.
  const std::string table = shown.substr(uptake, shown.find("Page 1", uptake) - uptake);
  EXPECT_NE(table.find("[Ar]"), std::string::npos) << table;
  EXPECT_EQ(table.find("[CO2]"), std::string::npos) << table;
  const double ar = FirstUptake(shown);
  ASSERT_GT(ar, 0.0) << shown;
  // Each uptake is the component's own flow (CO2 20, Ar 15) times its own
  // breakthrough time after the valve opened (4 s): 146 s for carbon
  // dioxide, 56 s for argon.
  EXPECT_NEAR(co2 / ar, 146.0 * 20 / (56.0 * 15), 0.05) << first << shown;
}

namespace {

// A carbon dioxide breakthrough on a zeolite: 3 cm3/min of CO2 (FIC02) in
// 27 cm3/min of helium (FIC01); the valve opens 4 s after the injection and
// m/z 44 breaks through at 150 s (a logistic step of 3 s).
std::string CarbonDioxideInHeliumLog() {
  std::string s =
      "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\n"
      "USER LABEL\tInject\tHelium\tCarbon dioxide 4.5\tOven\tLoop\tPressure\tValve\n";
  for (int i = 0; i < 240; ++i) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "14:%02d:%02d", i / 60, i % 60);
    s += std::string(clock) + "\t" + (i == 2 ? "1" : "0") + "\t27\t3\t35.25\t30\t1.0\t" + (i >= 6 ? "1" : "0") + "\n";
  }
  return s;
}

std::string CarbonDioxideInHeliumSpectra() {
  std::string s = "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[He]: m/z 4\tT inC\n";
  for (int i = 0; i < 240; ++i) {
    const double t = i;
    const double co2 = 0.1 + 2.0 / (1.0 + std::exp(-(t - 150.0) / 3.0));
    const double he = 0.1 + 1.0 / (1.0 + std::exp(-(t - 10.0) / 3.0));
    char line[160];
    std::snprintf(line, sizeof line, "%.1f\t1\t%.6f\t%.6f\t%.2f\n", t, co2, he, 30.0 + t / 24.0);
    s += line;
  }
  return s;
}

// The uptake of a gas is its own feed (3 cm3/min of CO2), not the carrier's
// whole flow, integrated over its interval; the report says which flow and
// share it used. In both locales, the mass typed as their users type it.
TEST(FlowChemBreakthroughEditorEndToEnd, EachGasTakesUpFromItsOwnFeed) {
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    const bool de = locale[0] == 'd';
    CProgramSandbox box;
    box.SetLocale(locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(src + "/zeolite.MWelkar", CarbonDioxideInHeliumLog());
    plat::WriteFileAtomic(src + "/zeolite.DAT", CarbonDioxideInHeliumSpectra());
    RunScript(box, "answer \"" + src + "/zeolite.MWelkar\"\nanswer \"" + src + "/zeolite.DAT\"\ncommand 1017\nclose\n",
              "import.out");
    const std::string sample = box.Data() + "/zeolite.SMP";
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string shown = box.File("summary.txt");
    const std::string out = RunScript(
        box,
        "open " + sample + "\nview 1\ntab Sample Information\ntype 4002 " + (de ? "2,0000" : "2.0000") +
            "\nview 4\npress 114\ncommand 1002\nview 1\ntab Report Options\ncheck 1221 Summary on\ncommand 1002\n"
            "click 1428\nreportshown\nreporttext " + shown + "\ncommand 1003\nclose\n",
        "summary.out");
    EXPECT_EQ(out.find("no control"), std::string::npos) << out;
    std::string text = Slurp(shown);
    if (de) std::replace(text.begin(), text.end(), ',', '.');
    // By hand: the interval runs from the valve's opening (4 s) to the 95 %
    // point t95 = 150 + 3 ln 19 s; the breakthrough fraction there is
    // s(t)/0.95 of the logistic s, whose integral up to t95 is 3 ln 20 s.
    // The CO2 taken up is 3 cm3/min over (t95 - 4 - 3 ln 20 / 0.95) s,
    // per 2 g, 22.414 cm3 STP a mmol (the report's default unit); the
    // program sums the recorded seconds, which the integral leaves within
    // half a second.
    const double seconds = 150.0 + 3.0 * std::log(19.0) - 4.0 - 3.0 * std::log(20.0) / 0.95;
    const double mmolPerGram = 3.0 * seconds / 60.0 / 2.0 / 22.414;
    const double co2 = FirstUptake(text);
    EXPECT_NEAR(co2, mmolPerGram, 0.5 / seconds * mmolPerGram) << text;
    // The feed table names the flow and the share used.
    const size_t feed = text.find("Feed of each gas");
    ASSERT_NE(feed, std::string::npos) << text;
    const size_t row = text.find("[CO2]", feed);
    ASSERT_NE(row, std::string::npos) << text.substr(feed);
    std::istringstream values(text.substr(text.find(' ', text.find(" 44", row) + 3)));
    double flow = 0, share = 0;
    values >> flow >> share;
    EXPECT_NEAR(flow, 3.0 / 22.414, 0.0005) << text.substr(feed);
    EXPECT_NEAR(share, 10.0, 1e-6) << text.substr(feed);
  }
}

}  // namespace

namespace {

// A mass spectrometer that records ion currents (amperes, near 1e-9): the
// same run as BreakthroughLog and MassSpecFile, its m/z 44 stepping from
// 2e-10 to 1.2e-9 A and m/z 40 from 1e-10 to 6e-10 A.
std::string IonCurrentFile() {
  std::string s = "Time Relative (sec)\tStep\t[CO2]: m/z 44\t[Ar]: m/z 40\tT inC\n";
  for (int i = 0; i < 240; ++i) {
    const double t = i;
    const double co2 = 2e-10 + 1e-9 / (1.0 + std::exp(-(t - 150.0) / 3.0));
    const double ar = 1e-10 + 5e-10 / (1.0 + std::exp(-(t - 60.0) / 3.0));
    char line[160];
    std::snprintf(line, sizeof line, "%.1f\t1\t%.6e\t%.6e\t%.2f\n", t, co2, ar, 30.0 + t / 24.0);
    s += line;
  }
  return s;
}

// The lowest and highest value of each curve "graphcurves values" read.
std::vector<std::pair<double, double>> CurveRanges(const std::string& out) {
  std::vector<std::pair<double, double>> r;
  for (size_t at = 0; (at = out.find(" | y: ", at)) != std::string::npos; ++at) {
    double lo = 0, hi = 0;
    if (std::sscanf(out.c_str() + at, " | y: %lf to %lf", &lo, &hi) == 2) r.emplace_back(lo, hi);
  }
  return r;
}

// "Normalise the curves" on ion currents: the editor's curves run from 0 to
// the first interval's level (with "Shift to zero" on), as the report
// graph of the same run is normalised; they are not left in amperes for
// being smaller than a fixed threshold.
TEST(FlowChemBreakthroughEditorEndToEnd, IonCurrentsAreNormalisedInTheEditor) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  plat::WriteFileAtomic(src + "/run.MWelkar", BreakthroughLog());
  plat::WriteFileAtomic(src + "/run.DAT", IonCurrentFile());
  RunScript(box, "answer \"" + src + "/run.MWelkar\"\nanswer \"" + src + "/run.DAT\"\ncommand 1017\nclose\n",
            "import.out");
  const std::string sample = box.Data() + "/run.SMP";
  ASSERT_FALSE(Slurp(sample).empty());
  const std::string out = RunScript(box,
                                    "open " + sample +
                                        "\nview 4\ncheck 113 off\ncheck 112 off\ngraphcurves values\ncheck 113 on\n"
                                        "check 112 on\ngraphcurves values\ncommand 1003\nclose\nreply no\n",
                                    "norm.out");
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  const size_t on = out.find("step: check 112 on");
  ASSERT_NE(on, std::string::npos) << out;
  const auto raw = CurveRanges(out.substr(0, on)), shown = CurveRanges(out.substr(on));
  ASSERT_FALSE(raw.empty()) << out;
  ASSERT_EQ(shown.size(), raw.size()) << out;
  // As recorded: amperes. Shifted and normalised to the curve's own top
  // (no interval found yet): 0 to 1, by hand (y - min) / (max - min).
  EXPECT_LT(raw.front().second, 2e-9) << out;
  for (const auto& [lo, hi] : shown) {
    EXPECT_NEAR(lo, 0.0, 1e-6) << out;
    EXPECT_NEAR(hi, 1.0, 1e-6) << out;
  }
}

}  // namespace
