// The particle-sizing interactive editor in the real program: a three-test
// sample is opened, its interactive view chosen in the window's view
// chooser; ticking the mean and changing the basis recalculate the live
// summary, Remove Test answered No changes nothing the document would
// save, answered Yes takes the test out of the saved sample. The user-defined
// report's slots are views too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "particle/CumulativeVsSize.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PartReportOptions.h"
#include "particle/TestData.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The number of test slots the saved sample holds, and its test selection.
struct SSavedTests {
  unsigned slots = 0;
  uint16_t selection = 0;
};

SSavedTests ReadTests(const std::string& path) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  SSavedTests out;
  std::unique_ptr<CSampleBase> s = NPartlib::MakeVedezeSample(CFileSpec::FromNative(path), HRX_READER);
  if (auto* v = dynamic_cast<NPartlib::CVedezeSample*>(s.get())) {
    out.slots = v->GetTestDataList().GetCount();
    out.selection = v->GetReportOptions().GetTestSelection();
  }
  s.reset();
  CFileManager::Destroy();
  return out;
}

// The summary's choices the saved sample holds.
struct SSavedSummary {
  bool meanSpread = false, sizesOn = false, verdict = false;
  double size2 = 0;
  bool size2Checked = false;
};

SSavedSummary ReadSummary(const std::string& path) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  SSavedSummary out;
  std::unique_ptr<CSampleBase> s = NPartlib::MakeVedezeSample(CFileSpec::FromNative(path), HRX_READER);
  if (auto* v = dynamic_cast<NPartlib::CVedezeSample*>(s.get()))
    if (auto* summary = dynamic_cast<NPartlib::CVedezeSummaryDesc*>(
            v->GetReportList().FindReport(CVedezeReportList::kSummaryId).get())) {
      out.meanSpread = summary->GetStatistics().Find(1, 1).IsSelected();
      out.sizesOn = summary->GetSizes().Enabled != 0;
      out.verdict = summary->ShowVerdict != 0;
      out.size2 = summary->GetSizes().Values[2].GetValue();
      out.size2Checked = summary->GetSizes().Checked[2] != 0;
    }
  s.reset();
  CFileManager::Destroy();
  return out;
}

// The lines of the run's output that say something went wrong for a user.
void ExpectNothingGreyed(const std::string& run) {
  for (const char* bad : {"greyed:", "no document window", "no interactive editor", "not shown", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
}

// The interactive editor's summary shows the median and D50 of the mass
// distribution.
void ShowMedianAndD50(NPartlib::CVedezeSample& s) {
  auto* combined =
      dynamic_cast<NPartlib::CVedezeCombinedDesc*>(s.GetReportList().FindReport(CVedezeReportList::kCombinedId).get());
  if (!combined || !combined->GetSummary()) return;
  NPartlib::CVedezeSummaryDesc& summary = *combined->GetSummary();
  summary.SetStatType(0);
  summary.BasisFlags()[3] = 1;
  summary.GetPercentiles().Values[1] = DCumulativeValue(0.5);
  summary.GetPercentiles().Checked[1] = 1;
  s.GetReportOptions().SetDistType(3);
}

class ParticleInteractiveEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::MakeDirs(box.Data());
    NPartlib::RegisterParticleReportTypes();
    NPartlib::RegisterSummaryReportType();
    // The summary shows the median and D50 of the mass distribution, the
    // frequency graph the test of slot 2.
    ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 3", false, CStr(), [](NPartlib::CVedezeSample& s) {
      ShowMedianAndD50(s);
      s.GetReportOptions().SetTestSelection(2);
    }));
  }

  CProgramSandbox box;
  const std::string sample = box.Data() + "/quartz.SMP";
};

}  // namespace

TEST_F(ParticleInteractiveEndToEnd, ChangedOptionsRecalculateTheSummaryAndRemoveAnsweredNoKeepsTheDocument) {
  const std::string view = zadtest::Text(18430);
  const std::string before = box.File("before.txt"), mean = box.File("mean.txt"), area = box.File("area.txt");
  const std::string shot = box.File("particle-interactive.png"), out = box.File("run.out");
  const std::string bytesBefore = Slurp(sample);
  // Ticked and changed, the sample is closed without saving; Remove Test
  // answered No then leaves nothing to save.
  const std::string script = "open " + sample + "\nwindow\nview " + view + "\ninteractivetext " + before +
                             "\ncheck 6101 on\ninteractivetext " + mean + "\nclick 6116\ninteractivetext " + area +
                             "\ngrab " + shot + "\nread 7135\nread 6771\npress 6771\nwindow\nresize 1000 720\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_NE(run.find("view: " + view), std::string::npos) << run;
  // The user-defined report's five slots are views as well.
  EXPECT_NE(run.find("| " + view + " |"), std::string::npos) << run;
  // The summary: the median and D50 first; the mean is added when ticked;
  // another basis gives other numbers.
  const std::string a = Slurp(before), b = Slurp(mean), c = Slurp(area);
  EXPECT_NE(a.find("D50"), std::string::npos) << a;
  EXPECT_NE(b, a) << b;
  EXPECT_NE(c, b) << c;
  // A measured sample: Remove Test and the material offered.
  EXPECT_NE(run.find("read: 7135 | enabled"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 6771 | enabled"), std::string::npos) << run;
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) plat::WriteFileAtomic(std::string(keep) + "/particle-interactive.png", Slurp(shot));
  EXPECT_EQ(Slurp(sample), bytesBefore);
  // The material button opens the material update (cancelled here); the
  // editor's window size is kept for the next time.
  EXPECT_NE(run.find("step: press 6771\ndialog: "), std::string::npos) << run;
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "PartlibReportSize"), "1000 720") << Slurp(box.Ini());

  // Remove Test answered No: the window has nothing to save and closes
  // without asking; answered Yes the test is gone from the saved sample and
  // the selection follows.
  const std::string no = box.File("no.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview " + view + "\nreply no\npress 7135\nwindow\nclose\n", no),
                                  180),
            0)
      << Slurp(no) << Slurp(no + ".err");
  const std::string noRun = Slurp(no);
  ExpectNothingGreyed(noRun);
  EXPECT_NE(noRun.find("reply: no"), std::string::npos) << noRun;
  EXPECT_NE(noRun.find("| save: off"), std::string::npos) << noRun;
  EXPECT_EQ(Slurp(sample), bytesBefore);
  const std::string yes = box.File("yes.out");
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("open " + sample + "\nview " + view + "\nreply yes\npress 7135\nwindow\ncommand 1002\nclose\n", yes), 180),
            0)
      << Slurp(yes) << Slurp(yes + ".err");
  ExpectNothingGreyed(Slurp(yes));
  EXPECT_NE(Slurp(yes).find("| save: on"), std::string::npos) << Slurp(yes);
  const SSavedTests saved = ReadTests(sample);
  EXPECT_EQ(saved.slots, 2u);
  EXPECT_EQ(saved.selection, 1);
}

TEST_F(ParticleInteractiveEndToEnd, TheSummaryPageAndItsSizesPageEditTheSavedSummary) {
  // From the Report Options page: the summary chosen, its page opened; the
  // mean's spread and the verdict ticked, the sizes switched on and a size
  // typed on their page; the sample saved on closing.
  const std::string tab = zadtest::Text(15866), name = zadtest::Text(16664);
  const std::string shot = box.File("particle-summary.png"), sizes = box.File("particle-sizes.png"), out = box.File("s.out");
  const std::string script = "open " + sample + "\nwindow\ntab " + tab + "\nchoose 1221 " + name +
                             "\npress 6026\nwindow\ncheck 6102 on\ncheck 6874 on\ncheck 6130 on\nread 6502\ngrab " + shot +
                             "\npress 6502\nwindow\ntype 6104 25\ncheck 6214 on\ngrab " + sizes +
                             "\nreply yes\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_EQ(run.find("no control"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 6502 | enabled"), std::string::npos) << run;
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) {
    plat::WriteFileAtomic(std::string(keep) + "/particle-summary.png", Slurp(shot));
    plat::WriteFileAtomic(std::string(keep) + "/particle-sizes.png", Slurp(sizes));
  }
  const SSavedSummary saved = ReadSummary(sample);
  EXPECT_TRUE(saved.meanSpread);
  EXPECT_TRUE(saved.verdict);
  EXPECT_TRUE(saved.sizesOn);
  EXPECT_DOUBLE_EQ(saved.size2, 25.0);
  EXPECT_TRUE(saved.size2Checked);
}

TEST_F(ParticleInteractiveEndToEnd, AScriptSlotsViewShowsItsTableAndGraphBesideTheSample) {
  const std::string scriptFile = box.Data() + "/slot.py";
  plat::WriteFileAtomic(scriptFile,
                        "import vqx\n"
                        "c = vqx.particle_sizing_sample()['CollectedData']\n"
                        "d = c['average diameter']['1']['mass']\n"
                        "vqx.table('Sizes').addtable('First test').addcolumn('Size', d[:3]).addcolumn('Cumulative', c['cumulative']['1']['mass'][:3])\n"
                        "g = vqx.graph('Slot graph', 'Size', 'Fraction')\n"
                        "g.add('1', d, c['cumulative']['1']['mass'])\n");
  // The script chosen for the first slot on the report's page and saved.
  const std::string tab = zadtest::Text(15866), udr = zadtest::Text(18497);
  const std::string setup = box.File("setup.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\ntab " + tab + "\nchoose 1221 " + udr +
                                                "\npress 6026\nanswer " + scriptFile +
                                                "\npress 2591\nchoose 2565 slot\ntype 2550 Slot one\nreply yes\nclose\n",
                                            setup),
                                  180),
            0)
      << Slurp(setup) << Slurp(setup + ".err");
  ExpectNothingGreyed(Slurp(setup));
  // Its view, named as the slot: the script ran, its table is the page.
  const std::string page = box.File("slot.txt"), shot = box.File("particle-slot.png"), out = box.File("slot.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview Slot one\nsettle\ninteractivetext " + page +
                                                "\ngrab " + shot + "\ngraphmenu " + zadtest::Text(2960) +
                                                "\nwindow\ngraphmenu " + zadtest::Text(2966) + "\nreply no\nclose\n",
                                            out),
                                  180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_NE(run.find("view: Slot one"), std::string::npos) << run;
  // Its graphs' menu includes the report in the printed report: the
  // document has a change to save.
  EXPECT_NE(run.find("graphmenu: " + zadtest::Text(2960)), std::string::npos) << run;
  EXPECT_NE(run.find("| save: on"), std::string::npos) << run;
  // Its options: the slot's dialog (cancelled here).
  EXPECT_NE(run.find("step: graphmenu " + zadtest::Text(2966) + "\ndialog: "), std::string::npos) << run;
  const std::string text = Slurp(page);
  EXPECT_NE(text.find("Size"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) plat::WriteFileAtomic(std::string(keep) + "/particle-slot.png", Slurp(shot));
}

TEST_F(ParticleInteractiveEndToEnd, OverlayFilesChosenInTheEditorAreDrawnAndSaved) {
  // A second sample of coarser quartz as the overlay of the cumulative graph.
  const std::string other = box.Data() + "/coarse.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(other, "Coarse quartz"));
  const std::string view = zadtest::Text(18430), shot = box.File("overlay.png"), out = box.File("o.out");
  const std::string script = "open " + sample + "\nview " + view + "\nanswer \"" + other + "\"\npress 7137\ngrab " + shot +
                             "\nwindow\nreply yes\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_NE(run.find("| save: on"), std::string::npos) << run;
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) plat::WriteFileAtomic(std::string(keep) + "/particle-overlay.png", Slurp(shot));
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  std::unique_ptr<CSampleBase> s = NPartlib::MakeVedezeSample(CFileSpec::FromNative(sample), HRX_READER);
  auto* v = dynamic_cast<NPartlib::CVedezeSample*>(s.get());
  ASSERT_NE(v, nullptr);
  ASSERT_GT(v->GetReportOptions().GetOverlayCount(), 0u);
  EXPECT_EQ(v->GetReportOptions().GetOverlayFile(0).File.NativePath(), other);
  s.reset();
  CFileManager::Destroy();
}

TEST_F(ParticleInteractiveEndToEnd, AnEnteredSamplesDistributionIsPastedInTheEditor) {
  const std::string entered = box.Data() + "/entered.SMP";
  ASSERT_TRUE(zadtest::WriteParticleSample(entered, "Entered quartz", false, CStr(), [](NPartlib::CVedezeSample& s) {
    ShowMedianAndD50(s);
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    CCumulativeVsSize& table = s.GetEnteredData()->GetTable();
    table.Clear();
    for (auto [size, fraction] : {std::pair{1.0, 1.0}, std::pair{10.0, 0.6}, std::pair{50.0, 0.1}, std::pair{100.0, 0.0}})
      table.AddPoint(DParticleSize(size), DCumulativeValue(fraction));
  }));
  const std::string text = box.File("paste.txt");
  plat::WriteFileAtomic(text, "Particle Size Data\nMass Distribution Volume Basis\nDiameter (\xc2\xb5m), Cumulative finer (Percent)\n"
                              "2 10\n20 60\n80 95\n");
  const std::string view = zadtest::Text(18430), before = box.File("e-before.txt"), after = box.File("e-after.txt");
  const std::string shot = box.File("entered.png"), out = box.File("e.out");
  const std::string script = "open " + entered + "\nview " + view + "\ninteractivetext " + before + "\nclipboard " + text +
                             "\npress 7132\ninteractivetext " + after + "\ngrab " + shot + "\nwindow\nreply yes\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_NE(run.find("| save: on"), std::string::npos) << run;
  EXPECT_NE(Slurp(after), Slurp(before)) << Slurp(after);
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) plat::WriteFileAtomic(std::string(keep) + "/particle-entered.png", Slurp(shot));
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  std::unique_ptr<CSampleBase> s = NPartlib::MakeVedezeSample(CFileSpec::FromNative(entered), HRX_READER);
  auto* v = dynamic_cast<NPartlib::CVedezeSample*>(s.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetEnteredData()->GetTable().GetCount(), 3u);
  s.reset();
  CFileManager::Destroy();
}

namespace {

// The first number on the line of the text that begins with the label
// (after the page's margin); NaN when there is none.
double ValueOf(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, label.size(), label) != 0) continue;
    const size_t number = line.find_first_of("0123456789", at + label.size());
    if (number != std::string::npos) return std::atof(line.c_str() + number);
  }
  return std::nan("");
}

}  // namespace

// A new user's entered-data sample, its summary as a new sample has it: a
// file whose header says "Mass Basis" imported on the interactive report,
// a log-normal distribution (median 12 µm, σ = ln 2) in classes of unequal
// width. Mode and Median ticked show in the Results pane, both at 12 µm
// (the class holding the most mass is the wide 15-20 µm one); the
// percentile boxes name D10, D50 and D90.
TEST_F(ParticleInteractiveEndToEnd, AMassBasisFileImportedShowsTheModeAndMedianOfItsDensity) {
  // The analyzer's word for the basis and the program's.
  for (const std::string& basis : {std::string("Volume Basis"), std::string("Mass Basis")}) {
    SCOPED_TRACE(basis);
    const std::string entered = box.Data() + "/new.SMP";
    ASSERT_TRUE(zadtest::WriteParticleSample(entered, "New entered", false, CStr(), [](NPartlib::CVedezeSample& s) {
      s.GetVedezeCollectedData()->Reset();
      s.GetParticleSampleInfo()->SetEntryMode(1);
      s.SetStatus(SAMPLE_STATUS_ENTERED);
    }));
    std::string file = "Particle Size Data\r\n" + basis + "\r\nDiameter (um)\tCumulative coarser (Percent)\r\n";
    for (double s : {2.0, 3.0, 5.0, 7.0, 9.0, 10.5, 11.5, 14.0, 15.0, 20.0, 30.0, 50.0, 100.0}) {
      char row[64];
      std::snprintf(row, sizeof row, "%.4f\t%.6f\r\n", s, 100.0 * zadtest::LogNormalCoarser(s, 12.0, std::log(2.0)));
      file += row;
    }
    const std::string data = box.Data() + "/lognormal.TXT";
    plat::WriteFileAtomic(data, file);
    const std::string view = zadtest::Text(18430), page = box.File("results.txt"), out = box.File("mass.out");
    const std::string script = "open " + entered + "\nwindow\nview " + view + "\nanswer " + data +
                               "\npress 7133\ncheck 6103 on\ncheck 6105 on\nread 6112\nread 6113\nread 6114\n"
                               "interactivetext " + page + "\nreply no\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string run = Slurp(out);
    ExpectNothingGreyed(run);
    EXPECT_EQ(run.find("is not a cumulative"), std::string::npos) << "the file imports\n" << run;
    for (const char* d : {"D10", "D50", "D90"}) EXPECT_NE(run.find(std::string("text: ") + d), std::string::npos) << d << "\n" << run;
    const std::string text = Slurp(page);
    EXPECT_NEAR(ValueOf(text, "Mode"), 12.0, 0.15) << text;
    EXPECT_NEAR(ValueOf(text, "Median"), 12.0, 0.2) << text;
  }
}
