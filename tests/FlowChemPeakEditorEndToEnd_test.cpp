// The peak editor of a flow-chemisorption experiment in the real program:
// a sample the program made gets a recorded experiment with one peak
// (1 to 2 minutes); the program opens it, opens the experiment's peak
// editor from the view chooser, drags the peak's stop limit to about 3
// minutes with the mouse, saves and closes; the saved peak ends where it
// was dropped while its start stays at its millisecond, and opening the
// file again shows the moved limit. A drag that is cancelled with a
// right click on a new segment adds no peak; the overlay and stacked
// editors open from the same view chooser. In the fitted view a baseline
// drawn under the second peak is saved as a fitted set. The calibration
// dialog's "Calibrate from the peaks..." starts the unit's calibration
// editor on the experiment after its save question.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "chemi/dynamic/PeakRecords.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"
#include "tests/TcdCalibrationBytes.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// One experiment of 3000 samples 0.1 s apart (5 minutes) holding the
// fixture's one peak from 60000 to 120000 ms.
bool MakeSample(CProgramSandbox& box, const std::string& sample, std::function<float(uint32_t)> temperature = {}) {
  const std::string out = box.File("new.out");
  if (CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", out),
                            90) != 0) {
    ADD_FAILURE() << Slurp(out);
    return false;
  }
  fc::SSampleContent c;
  c.experiments = 1;
  c.points = 3000;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.temperature = std::move(temperature);
  c.detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225) +
                              0.6 * std::exp(-0.5 * (t - 3.5) * (t - 3.5) / 0.04));
  };
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.peaks = {fc::SPeak{}};
    // The detector signal as recorded: no calibration converts it.
    e.useCalibration = 0;
    // The integrated peaks are in view.
    e.useFitPeaks = 0;
  };
  return fc::AddFlowChemData(sample, c);
}

std::unique_ptr<CExperiment> SavedExperiment(const std::string& sample) {
  const std::string bytes = fc::ReadRecord(sample, 800);
  auto back = std::make_unique<CExperiment>();
  std::istringstream is(bytes, std::ios::binary);
  EXPECT_TRUE(back->Load(is));
  return back;
}

std::vector<NFlowChem::CPeak> SavedPeaks(const std::string& sample) { return SavedExperiment(sample)->GetPeakTable().Rows(); }

TEST(FlowChemPeakEditorEndToEnd, ADraggedPeakLimitIsSavedWithTheSample) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/edit.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  ASSERT_EQ(SavedPeaks(sample).size(), 1u);

  // The stop limit sits at (2 min, end baseline 0.2): the pointer rests
  // on it, a double click takes it up, two moves 50 ms apart carry it to
  // 3 min and a click drops it.
  const std::string out = box.File("edit.out");
  const std::string script = "open " + sample +
                             "\nview 4\n"
                             "graphmouse move 2.0 0.2\ngraphmouse down 2.0 0.2\ngraphmouse up 2.0 0.2\n"
                             "graphmouse dblclick 2.0 0.2\ngraphmouse up 2.0 0.2\n"
                             "graphmouse move 2.5 0.2\ngraphmouse move 3.0 0.2\n"
                             "graphmouse down 3.0 0.2\ngraphmouse up 3.0 0.2\n"
                             "command 1002\ncommand 1003\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out);
  const std::string log = Slurp(out);
  EXPECT_EQ(log.find("no graph"), std::string::npos) << log;
  EXPECT_EQ(log.find("no axes"), std::string::npos) << log;

  const std::vector<NFlowChem::CPeak> peaks = SavedPeaks(sample);
  ASSERT_EQ(peaks.size(), 1u) << log;
  // The start was not touched: its millisecond is the one it had.
  EXPECT_EQ(peaks[0].startMs, 60000u);
  // The stop lies where it was dropped, within a pixel of the 5-minute axis.
  EXPECT_NEAR(static_cast<double>(peaks[0].stopMs), 180000.0, 1500.0) << log;
  EXPECT_GT(peaks[0].stopMs, 170000u);
  // Integrated again over its new limits: its centre lies inside them.
  EXPECT_GT(peaks[0].centerMs, peaks[0].startMs);
  EXPECT_LT(peaks[0].centerMs, peaks[0].stopMs);
  const uint32_t stop = peaks[0].stopMs;

  // Opened again: the editor shows the moved peak; a new segment drawn and
  // cancelled with a right click adds nothing, and a save keeps the peak.
  const std::string again = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 2\nview 3\nview 4\n"
                                                "graphmouse dblclick 3.5 0.5\ngraphmouse up 3.5 0.5\n"
                                                "graphmouse move 3.6 0.5\ngraphmouse move 4.0 0.5\n"
                                                "graphmouse rup 4.0 0.5\n"
                                                "command 1002\ncommand 1003\nclose\n",
                                            again),
                                  90),
            0)
      << Slurp(again);
  // The overlay and stacked editors open from the same chooser.
  EXPECT_NE(Slurp(again).find("view: Overlay"), std::string::npos) << Slurp(again);
  EXPECT_NE(Slurp(again).find("view: Stacked"), std::string::npos) << Slurp(again);
  const std::vector<NFlowChem::CPeak> after = SavedPeaks(sample);
  ASSERT_EQ(after.size(), 1u) << Slurp(again);
  EXPECT_EQ(after[0].startMs, 60000u);
  EXPECT_EQ(after[0].stopMs, stop);

  // The fitted view chosen on the panel, a baseline drawn under the second
  // recorded peak (3 to 4.2 min) and saved: the experiment reports its
  // fitted sets, the stored one and the new one fitted on that peak.
  const std::string fitted = box.File("fitted.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\npress 103\n"
                                                "graphmouse dblclick 3.0 0.05\ngraphmouse up 3.0 0.05\n"
                                                "graphmouse move 3.6 0.05\ngraphmouse move 4.2 0.05\n"
                                                "graphmouse down 4.2 0.05\ngraphmouse up 4.2 0.05\n"
                                                "read 101\ncommand 1002\ncommand 1003\nclose\n",
                                            fitted),
                                  90),
            0)
      << Slurp(fitted);
  const std::string shown = Slurp(fitted);
  EXPECT_EQ(shown.find("no control"), std::string::npos) << shown;
  EXPECT_NE(shown.find("read: 101 | enabled"), std::string::npos) << "the fitted list is shown: " << shown;
  const std::unique_ptr<CExperiment> x = SavedExperiment(sample);
  EXPECT_NE(x->UsesFitPeaks(), 0);
  const auto& sets = x->GetFitPeakSets().Rows();
  ASSERT_EQ(sets.size(), 2u) << shown;
  ASSERT_FALSE(sets[1].peaks.Rows().empty());
  EXPECT_NEAR(sets[1].peaks.Rows()[0].curve.Parameter(1), 3.5, 0.05);
  EXPECT_EQ(SavedPeaks(sample).size(), 1u) << "the integrated peak is kept";
}

// Hiding the peak marks is the user's setting, not the sample's: it holds
// in the next run of the program, and the sample is not changed by it.
TEST(FlowChemPeakEditorEndToEnd, HiddenPeakMarksHoldInTheNextRun) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/hide.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::string before = fc::ReadRecord(sample, 800);
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\ncheck 129 on\nread 129\ncommand 1003\nclose\n", first), 30),
            0)
      << Slurp(first);
  EXPECT_NE(Slurp(first).find("read: 129 | enabled | on"), std::string::npos) << Slurp(first);
  const std::string second = box.File("second.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\nread 129\ncommand 1003\nclose\n", second), 30), 0)
      << Slurp(second);
  EXPECT_NE(Slurp(second).find("read: 129 | enabled | on"), std::string::npos) << Slurp(second);
  EXPECT_EQ(fc::ReadRecord(sample, 800), before) << "the sample was not written";
}

// Find all peaks works on the time axis only: greyed on the temperature
// axis, it says why while the mouse rests on it, and says nothing once the
// time axis is back.
TEST(FlowChemPeakEditorEndToEnd, FindAllPeaksSaysWhyItIsGreyedOnTheTemperatureAxis) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/find.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::string out = box.File("find.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\nread 115\nchoose 128 Temperature\nread 115\nchoose 128 Time\n"
                                                "read 115\ncommand 1003\nclose\n",
                                            out),
                                  30),
            0)
      << Slurp(out);
  const std::vector<std::string> reads = zadtest::LinesStarting(Slurp(out), "read: 115");
  ASSERT_EQ(reads.size(), 3u) << Slurp(out);
  EXPECT_NE(reads[0].find("| enabled"), std::string::npos) << reads[0];
  EXPECT_EQ(reads[0].find("tip:"), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find("| greyed"), std::string::npos) << reads[1];
  EXPECT_NE(reads[1].find("tip: Peaks are found on the time axis: choose Time (min) to find them."), std::string::npos)
      << reads[1];
  EXPECT_NE(reads[2].find("| enabled"), std::string::npos) << reads[2];
  EXPECT_EQ(reads[2].find("tip:"), std::string::npos) << reads[2];
}

// The calibration and conditions of the experiment, from the panel's
// calibration button. The recorded experiment doses a vapour: its ambient
// pressure is open, its ambient temperature is not. A new name, another
// ambient pressure and an injection's volume typed into the grid are
// written into the experiment and saved with the sample (the window's
// view chooser shows the new name at once); the pressure the calibration was made under changed, so the
// calibration is dropped with a warning and the peaks measured with it go.
// A dialog cancelled after an edit (its question answered No) changes
// nothing.
TEST(FlowChemPeakEditorEndToEnd, CalibrationDialogKeepsOnlyWhatWasConfirmed) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cal.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::unique_ptr<CExperiment> before = SavedExperiment(sample);
  ASSERT_FALSE(before->GetCalibration().GetName().IsEmpty());
  const double pressureBefore = before->GetAmbientPressure().GetValue();
  const double temperatureBefore = before->GetAmbientTemperature().GetValue();

  const std::string out = box.File("cal.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\npress 117\nread 115\nread 126\nread 128\nread 131\n"
                                                "type 117 Reduced twice\ntype 128 101.3\nread 115\ncell 133 0 0 0.4\n"
                                                "press 1\nreply yes\nread 1474\n"
                                                "command 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("no control"), std::string::npos) << said;
  // The experiment's own calibration and the entry without one.
  EXPECT_NE(said.find("read: 115 | enabled | text: (Cal) TCD | selected: 0 | entries: (Cal) TCD; No calibration"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("read: 126 | enabled"), std::string::npos) << "the experiment has a peak: " << said;
  EXPECT_NE(said.find("read: 128 | enabled"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 131 | greyed"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 115 | enabled | text: No calibration | selected: 1"), std::string::npos) << said;
  EXPECT_NE(said.find("no longer used"), std::string::npos) << "the drop is told: " << said;
  EXPECT_NE(said.find("Remove the peaks of this experiment"), std::string::npos) << "asked first: " << said;
  // The window's view chooser names the experiment's editor by the new name
  // at once, and the editor stays the view shown.
  const size_t chooser = said.find("read: 1474 |");
  ASSERT_NE(chooser, std::string::npos) << said;
  const std::string entries = said.substr(chooser, said.find('\n', chooser) - chooser);
  EXPECT_NE(entries.find("| selected: 4 |"), std::string::npos) << entries;
  EXPECT_NE(entries.find("; Experiment - Reduced twice"), std::string::npos) << entries;
  const std::unique_ptr<CExperiment> x = SavedExperiment(sample);
  EXPECT_EQ(x->GetDescription().ToUtf8(), "Reduced twice") << said;
  bool entered = false;
  const double pressure = x->GetAmbientPressure(&entered).GetValue();
  EXPECT_TRUE(entered);
  EXPECT_NE(pressure, pressureBefore);
  EXPECT_DOUBLE_EQ(x->GetAmbientTemperature().GetValue(), temperatureBefore) << "untouched values stay as measured";
  EXPECT_TRUE(x->GetCalibration().GetName().IsEmpty());
  EXPECT_EQ(x->UsesCalibration(), 0);
  EXPECT_TRUE(x->GetPeakTable().Rows().empty()) << "peaks of another calibration are found again";
  // The recorded injection (the grid's one row) with the volume typed
  // into the grid, written back as an injection of kind 1; the other as it was.
  EXPECT_NEAR(x->GetInjectionVolume(0), 0.4, 1e-9) << said;
  EXPECT_EQ(x->GetInjectionValues3(false).at(0), 1u);
  EXPECT_DOUBLE_EQ(x->GetInjectionVolume(1), before->GetInjectionVolume(1));

  // Opened again it shows the values kept (one calibration entry is no
  // choice); edited and cancelled (the
  // question whether to keep the changes is answered No) nothing is
  // written, and the save that follows leaves the experiment as it was.
  const std::string again = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\npress 117\nread 117\nread 115\n"
                                                "type 117 Never kept\ntype 128 90\ncell 133 0 0 0.9\npress 2\n"
                                                "command 1002\ncommand 1003\nclose\n",
                                            again),
                                  90),
            0)
      << Slurp(again);
  const std::string shown = Slurp(again);
  EXPECT_NE(shown.find("read: 117 | enabled | text: Reduced twice"), std::string::npos) << shown;
  EXPECT_NE(shown.find("read: 115 | greyed | text: No calibration | selected: 0 | entries: No calibration"), std::string::npos) << shown;
  EXPECT_NE(shown.find("has been changed. Save the changes?"), std::string::npos) << shown;
  const std::unique_ptr<CExperiment> kept = SavedExperiment(sample);
  EXPECT_EQ(kept->GetDescription().ToUtf8(), "Reduced twice") << shown;
  EXPECT_DOUBLE_EQ(kept->GetAmbientPressure().GetValue(), pressure);
  EXPECT_NEAR(kept->GetInjectionVolume(0), 0.4, 1e-9);
}

// A changed concentration drops the calibration, but the peaks the user
// integrated are not thrown away without asking: answered No, the peaks
// and their baselines stay as they were.
TEST(FlowChemPeakEditorEndToEnd, PeaksStayWhenTheUserKeepsThemAfterAChangeOfConditions) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cal.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::unique_ptr<CExperiment> before = SavedExperiment(sample);
  ASSERT_FALSE(before->GetPeakTable().Rows().empty());
  const std::string out = box.File("keep.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\npress 117\ntype 128 101.3\npress 1\nreply no\n"
                                                "command 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  EXPECT_NE(said.find("Remove the peaks of this experiment"), std::string::npos) << said;
  const std::unique_ptr<CExperiment> x = SavedExperiment(sample);
  ASSERT_EQ(x->GetPeakTable().Rows().size(), before->GetPeakTable().Rows().size()) << said;
  for (size_t i = 0; i < x->GetPeakTable().Rows().size(); ++i) {
    const auto& a = before->GetPeakTable().Rows()[i];
    const auto& b = x->GetPeakTable().Rows()[i];
    EXPECT_EQ(a.startMs, b.startMs) << i;
    EXPECT_EQ(a.stopMs, b.stopMs) << i;
    EXPECT_DOUBLE_EQ(a.startBaseline.GetValue(), b.startBaseline.GetValue()) << i;
    EXPECT_DOUBLE_EQ(a.endBaseline.GetValue(), b.endBaseline.GetValue()) << i;
  }
}

// The peak, overlay and stacked editors on the screen, each in its own
// picture; the sizes the user gives the peak editor and the graph editors
// are the next run's, kept in the profile, and a run that leaves them alone
// does not change them.
TEST(FlowChemPeakEditorEndToEnd, EditorsOnTheScreenKeepTheirSizesForTheNextRun) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/size.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::string peak = box.File("peak.png"), overlay = box.File("overlay.png"), stacked = box.File("stacked.png");
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\nresize 1000 760\ngrab " + peak +
                                                "\nview 2\ngrab " + overlay +
                                                "\nview 3\nresize 1100 640\ngrab " + stacked +
                                                "\nview 0\ncommand 1003\nclose\n",
                                            first),
                                  60),
            0)
      << Slurp(first);
  const std::string said = Slurp(first);
  for (const std::string& png : {peak, overlay, stacked}) {
    EXPECT_NE(said.find("grab: saved " + png), std::string::npos) << said;
    // A blank window compresses to almost nothing.
    EXPECT_GT(Slurp(png).size(), 8000u) << png;
  }
  const std::string ini = Slurp(box.Ini());
  const size_t editor = ini.find("PeakEditorSize="), graph = ini.find("PeakGraphSize=");
  ASSERT_NE(editor, std::string::npos) << ini;
  ASSERT_NE(graph, std::string::npos) << ini;
  const std::string editorLine = ini.substr(editor, ini.find('\n', editor) - editor);
  const std::string graphLine = ini.substr(graph, ini.find('\n', graph) - graph);
  EXPECT_NE(editorLine, "PeakEditorSize=") << ini;

  const std::string second = box.File("second.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\nview 3\nview 0\ncommand 1003\nclose\n", second), 60),
            0)
      << Slurp(second);
  const std::string after = Slurp(box.Ini());
  EXPECT_NE(after.find(editorLine + "\n"), std::string::npos) << editorLine << "\n" << after;
  EXPECT_NE(after.find(graphLine + "\n"), std::string::npos) << graphLine << "\n" << after;
}

}  // namespace

// A mass-spectrometer file added to the recorded experiment from the peak
// editor's panel: its channels are linked to that experiment and saved
// with the sample; no experiment of its own is made for them.
TEST(FlowChemPeakEditorEndToEnd, MassSpecFileAddedToTheRecordedExperiment) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/add.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::WriteFileAtomic(src + "/add.DAT",
                        "Time Relative (sec)\tStep\tMass 28\tMass 44\n0.0\t1\t1.5\t2.5\n1.0\t1\t1.6\t2.6\n2.0\t1\t1.7\t2.7\n");
  const std::string out = box.File("add.out");
  // Imported while the temperature axis is in view: the editor opened
  // again on the group stays on it.
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\nchoose 128 Temperature\nanswer \"" + src +
                                                "/add.DAT\"\npress 137\nread 128\ncommand 1002\ncommand 1003\nclose\n",
                                            out),
                                  60),
            0)
      << Slurp(out);
  EXPECT_EQ(Slurp(out).find("no control"), std::string::npos) << Slurp(out);
  EXPECT_EQ(Slurp(out).find("not offered"), std::string::npos) << Slurp(out);
  {
    const std::string said = Slurp(out);
    const size_t read = said.find("read: 128 |");
    ASSERT_NE(read, std::string::npos) << said;
    const std::string line = said.substr(read, said.find('\n', read) - read);
    EXPECT_NE(line.find("text: Temperature"), std::string::npos) << line;
  }
  CChemLibCollectedData data(nullptr);
  {
    std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
    ASSERT_TRUE(data.Load(is));
  }
  EXPECT_EQ(data.GetExperimentList().GetStoredCount(), 1) << "no parent made";
  ASSERT_EQ(data.GetLinkTable().size(), 1u) << Slurp(out);
  EXPECT_EQ(data.GetLinkTable().begin()->second, 2) << "Mass 28 and Mass 44\n" << Slurp(out);
  EXPECT_FALSE(fc::ReadRecord(sample, 1700).empty());
  EXPECT_FALSE(fc::ReadRecord(sample, 1701).empty());

  // Opened again, the Mass 44 channel chosen on the panel and removed with
  // its button: the link holds Mass 28 alone, and the panel shows that.
  const std::string rm = box.File("remove.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\nread 138\nchoose 104 1: mass spectrometer 2\nread 138\n"
                                                "press 138\nread 104\ncommand 1002\ncommand 1003\nclose\n",
                                            rm),
                                  60),
            0)
      << Slurp(rm);
  const std::string said = Slurp(rm);
  EXPECT_NE(said.find("read: 138 | greyed"), std::string::npos) << "the detector experiment is not removed: " << said;
  EXPECT_NE(said.find("read: 138 | enabled"), std::string::npos) << said;
  EXPECT_NE(said.find("press: 138"), std::string::npos) << said;
  EXPECT_NE(said.find("entries: Pulse 1; 1: mass spectrometer 1.Mass 28\n"), std::string::npos) << said;
  CChemLibCollectedData left(nullptr);
  {
    std::istringstream is(fc::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
    ASSERT_TRUE(left.Load(is));
  }
  ASSERT_EQ(left.GetLinkTable().size(), 1u) << said;
  EXPECT_EQ(left.GetLinkTable().begin()->second, 1) << said;
  EXPECT_EQ(left.GetExperimentList().GetStoredCount(), 1) << "the detector experiment stays";
}

namespace {

// The maximum temperature of the summary's first peak, as the page prints it.
double FirstPeakTemperature(const std::string& page) {
  const size_t row = page.find("\n     1 ", page.find("Peak area"));
  return row == std::string::npos ? 0.0 : std::strtod(page.c_str() + row + 7, nullptr);
}

}  // namespace

// The temperature range of the peak editor's temperature options dragged
// on the graph of its range dialog: the record is 30 degrees too warm from
// 1.4 to 1.6 min, about the peak's maximum at 1.5 min. The range typed as
// 1 to 4 min, its end dragged with the mouse to 3 min, both dialogs
// confirmed and the sample saved: the experiment keeps the dragged range,
// and the summary shows the peak's maximum on the straight line (29.5
// degrees) instead of the stored or the disturbed temperature.
TEST(FlowChemPeakEditorEndToEnd, TemperatureRangeDraggedInTheRangeDialog) {
  CProgramSandbox box;
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = box.Data() + "/interp.SMP";
  ASSERT_TRUE(MakeSample(box, sample, [](uint32_t i) {
    return static_cast<float>(25 + 0.005 * i + (i >= 840 && i < 960 ? 30 : 0));
  }));
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string out = box.File("interp.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 1\ntab Report Options\ncheck 1221 Summary on\ncommand 1002\n"
                                                "click 1428\nreportshown\nreporttext " + before + "\ncommand 1019\n"
                                                "view 4\npress 120\ncheck 134 on\ntype 140 1\ntype 141 4\npress 135\n"
                                                "read 136\nrangedrag 4 3\ngrab " + box.File("range.png") +
                                                "\npress 1\nread 141\npress 1\ncommand 1002\n"
                                                "click 1428\nreportshown\nreporttext " + after +
                                                "\ncommand 1019\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  EXPECT_NE(said.find("dialog: Temperature range"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 136 | enabled | text: Time (min) | selected: 0"), std::string::npos) << said;
  const std::vector<std::string> dragged = zadtest::LinesStarting(said, "rangedrag: graph ");
  ASSERT_EQ(dragged.size(), 1u) << said;
  double low = 0, high = 0;
  std::istringstream(dragged[0].substr(17)) >> low >> high;
  EXPECT_DOUBLE_EQ(low, 1.0);
  EXPECT_NEAR(high, 3.0, 0.05) << "within a pixel of the 5-minute axis";
  EXPECT_NE(said.find("grab: saved"), std::string::npos) << said;
  // The options dialog takes the dragged end.
  EXPECT_NE(said.find("read: 141 | enabled | text: 3.0"), std::string::npos) << said;
  const std::unique_ptr<CExperiment> x = SavedExperiment(sample);
  EXPECT_NE(x->GetInterpolateTemperature(), 0);
  EXPECT_DOUBLE_EQ(x->GetInterpolationStart(), 1.0);
  EXPECT_NEAR(x->GetInterpolationEnd(), high, 1e-7);
  // 1.5 min is sample 900: 25 + 0.005 x 900 on the line, 30 more recorded.
  EXPECT_NE(FirstPeakTemperature(Slurp(before)), 29.5) << Slurp(before);
  EXPECT_DOUBLE_EQ(FirstPeakTemperature(Slurp(after)), 29.5) << Slurp(after);
}

// An overlay sample named on the Report Options page: the overlay editor
// shows the sample's experiment and the overlay's, each curve with the
// numbered mark of its stored peak; hidden from the graph's menu, the
// marks go from both.
TEST(FlowChemPeakEditorEndToEnd, OverlaySampleShownWithItsMarks) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/main.SMP", overlay = box.Data() + "/over.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  ASSERT_TRUE(MakeSample(box, overlay));
  const std::string out = box.File("over.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 2\ngraphcurves\nview 1\ntab Report Options\nanswer \"" +
                                                overlay + "\"\npress 1217\ncommand 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string alone = Slurp(out);
  EXPECT_NE(alone.find("curve: Pulse 1 | points: 600 | marks: 1 (shown)\ngraphcurves: 1"), std::string::npos) << alone;
  const std::string shown = box.File("shown.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 2\ngraphcurves\ngrab " + box.File("overlay.png") +
                                                "\ngraphmenu Hide peak marks\ngraphcurves\ncommand 1003\nclose\nreply no\n",
                                            shown),
                                  90),
            0)
      << Slurp(shown);
  const std::string said = Slurp(shown);
  EXPECT_NE(said.find("view: Overlay"), std::string::npos) << said;
  EXPECT_NE(said.find("curve: main: Pulse 1 | points: 600 | marks: 1 (shown)\n"
                      "curve: over: Pulse 1 | points: 600 | marks: 1 (shown)\ngraphcurves: 2"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("graphmenu: Hide peak marks"), std::string::npos) << said;
  EXPECT_NE(said.find("curve: main: Pulse 1 | points: 600 | marks: 1 (hidden)\n"
                      "curve: over: Pulse 1 | points: 600 | marks: 1 (hidden)"),
            std::string::npos)
      << said;
}

namespace {

// A TPR whose peaks (area, quantity; one minute each from 1 minute on) were
// converted by its calibration 0.02 a + 0.001 a^2: by default one peak of
// 12.5 mV.min, 0.40625 cm3 STP.
bool MakeCalibratedTpr(CProgramSandbox& box, const std::string& sample,
                       std::vector<std::pair<double, double>> peaks = {{12.5, 0.40625}},
                       std::array<double, 3> curve = {0, 0.02, 0.001}) {
  const std::string out = box.File("new.out");
  if (CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nview 1\ntab Sample Information\ntype 4002 0.5\n"
                                      "saveas " + sample + "\ncommand 1003\nclose\n",
                                      out),
                            90) != 0) {
    ADD_FAILURE() << Slurp(out);
    return false;
  }
  fc::SSampleContent c;
  c.experiments = 1;
  c.points = 3000;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225));
  };
  c.adjust = [peaks, curve](fc::SExperiment& e, size_t) {
    e.type = 0;
    e.name = u"TPR";
    // The detector's channel is named by the unit's serial number, whose
    // folder holds the unit's calibrations.
    e.channel = u"4321";
    e.peaks.clear();
    for (size_t k = 0; k < peaks.size(); ++k) {
      fc::SPeak p;
      p.start = static_cast<uint32_t>(60000 + 60000 * k);
      p.stop = p.start + 60000;
      p.center = p.start + 30000;
      p.area = peaks[k].first;
      p.quantity = peaks[k].second;
      e.peaks.push_back(p);
    }
    e.fitSets.clear();
    e.useFitPeaks = 0;
    // Made at this experiment's flow, without a vapour.
    e.calibration.flowRate = e.flowRate;
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.useCalibration = 1;
    e.calibration.peakArea = 1;
    e.calibration.type = 1;
    e.calibration.degree = 2;
    for (size_t k = 0; k < 3; ++k) e.calibration.coeff[k] = curve[k];
  };
  return fc::AddFlowChemData(sample, c);
}

// The peak list's cells of the first row and the titles of list 100 as the
// last "rows 100" of a run showed them.
struct SShownList {
  std::vector<std::string> titles, cells;
};

std::vector<std::string> SplitBars(const std::string& line, size_t from) {
  std::vector<std::string> out;
  std::istringstream is(line.substr(from));
  for (std::string cell; std::getline(is, cell, '|');) {
    const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
  }
  return out;
}

SShownList LastShownList(const std::string& said) {
  SShownList l;
  const size_t head = said.rfind("rows: 100 | ");
  if (head == std::string::npos) return l;
  const size_t columns = said.find("columns: ", head);
  const std::string titles = said.substr(columns + 9, said.find('\n', columns) - columns - 9);
  std::istringstream is(titles);
  for (std::string t; std::getline(is, t, ';');) l.titles.push_back(t.substr(t.find_first_not_of(' ') == std::string::npos ? 0 : t.find_first_not_of(' ')));
  const size_t row = said.find("row: 100 | ", head);
  if (row != std::string::npos) l.cells = SplitBars(said.substr(row, said.find('\n', row) - row), 11);
  return l;
}

// The first peak's number in the summary's volume column (per gram).
double SummaryVolume(const std::string& page) {
  const size_t row = page.find("\n     1 ", page.find("Peak"));
  if (row == std::string::npos) return -1;
  std::istringstream is(page.substr(row + 7));
  double maxT = 0, volume = -1;
  is >> maxT >> volume;
  return volume;
}

// The peak editor's quantity column holds the amount in the unit its title
// names, and the summary of the same peak (per gram of the 0.5 g sample)
// agrees with it: the peak's 0.40625 cm3 STP in mmol and in µmol.
TEST(FlowChemPeakEditorEndToEnd, PeakQuantityInTheUnitItsTitleNames) {
  const double cm3 = 0.40625, mmol = cm3 / 22.4141;
  const struct {
    const char* choice;
    const char* title;
    const char* perGram;
    double factor;
  } units[] = {{"mmol", "Quantity (mmol)", "(mmol/g)", 1.0}, {"\xC2\xB5mol", "Quantity (\xC2\xB5mol)", "(\xC2\xB5mol/g)", 1000.0}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.choice);
    CProgramSandbox box;
    plat::WriteFileAtomic(box.Ini(), std::string("[private]\nGasAdsorbed=") + u.choice + "\n");
    const std::string sample = box.Data() + "/tpr.SMP";
    ASSERT_TRUE(MakeCalibratedTpr(box, sample));
    const std::string report = box.File("report.txt");
    const std::string out = box.File("q.out");
    // The calibration chosen again in its dialog, as the user checks it.
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                  "\nview 1\ntab Report Options\ncheck 1221 Summary on\ncommand 1002\n"
                                                  "click 1428\nreportshown\nreporttext " + report + "\ncommand 1019\n"
                                                  "view 4\nrows 100\nreply yes\npress 117\nchoose 115 (Cal) TCD\npress 1\nrows 100\n"
                                                  "command 1003\nclose\nreply no\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out);
    for (const std::string& shown : {said.substr(0, said.find("press: 117")), said}) {
      const SShownList list = LastShownList(shown);
      ASSERT_GE(list.titles.size(), 6u) << shown;
      EXPECT_EQ(list.titles[5], u.title) << shown;
      ASSERT_GE(list.cells.size(), 6u) << shown;
      EXPECT_NEAR(std::strtod(list.cells[5].c_str(), nullptr), mmol * u.factor, 5e-6 * mmol * u.factor) << shown;
    }
    const std::string page = Slurp(report);
    EXPECT_NE(page.find(u.perGram), std::string::npos) << page;
    EXPECT_NEAR(SummaryVolume(page), mmol * u.factor / 0.5, 5e-4 * mmol * u.factor / 0.5) << page;
  }
}

// A calibration file of the unit as the calibration editor leaves it.
bool WriteCalibrationFile(const std::string& path, const zadtest::tcd::SFile& file) {
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
  CRawSubset raw(713);
  raw.SetBytes(zadtest::tcd::File(file));
  if (!f.WriteSubset(raw)) return false;
  return f.Flush() != 0 || f.GetLastError() == 0;
}

// The experiment's calibration edited and saved since (a straight line
// 0.05 a under the same name): chosen again in the peak editor's dialog,
// through "No calibration" as a user does (and taken although its gases
// are the experiment's in the other order), it converts the peak's area
// anew (0.05 x 12.5 = 0.625 cm3 STP), in the list, in the saved sample and
// in the report, and the limits the user set stay where they were.
TEST(FlowChemPeakEditorEndToEnd, EditedCalibrationChosenAgainConvertsThePeaksAnew) {
  // Chosen again through "No calibration", or the dialog (which lists the
  // saved calibration) confirmed as it opens.
  const char* const roads[] = {"read 115\nchoose 115 No calibration\nchoose 115 (Cal) TCD\n", "read 115\n"};
  for (const char* road : roads) {
    SCOPED_TRACE(road);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/tpr.SMP";
    ASSERT_TRUE(MakeCalibratedTpr(box, sample));
    const std::string unit = box.Docs() + "/param/zadoravo-4321";
    ASSERT_EQ(plat::MakeDirs(unit), 0);
    zadtest::tcd::SFile edited;
    edited.serial = u"4321";
    edited.calibration.peakArea = 1;
    edited.calibration.type = 1;
    edited.calibration.degree = 1;
    edited.calibration.coeff[1] = 0.05;
    edited.calibration.flowRate = 30;
    ASSERT_TRUE(WriteCalibrationFile(unit + "/Cal.TCD", edited));
    const std::string report = box.File("report.txt");
    const std::string out = box.File("again.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\nreply yes\npress 117\n" + road +
                                                  "press 1\nrows 100\ncommand 1002\n"
                                                  "view 1\ntab Report Options\ncheck 1221 Summary on\ncommand 1002\n"
                                                  "click 1428\nreportshown\nreporttext " + report + "\ncommand 1019\n"
                                                  "command 1003\nclose\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out);
    EXPECT_NE(said.find("entries: (Cal) TCD; No calibration"), std::string::npos) << said;
    const double mmol = 0.625 / 22.4141;
    const SShownList list = LastShownList(said);
    ASSERT_GE(list.cells.size(), 6u) << said;
    EXPECT_NEAR(std::strtod(list.cells[5].c_str(), nullptr), mmol, 5e-6 * mmol) << said;
    const std::vector<NFlowChem::CPeak> peaks = SavedPeaks(sample);
    ASSERT_EQ(peaks.size(), 1u) << said;
    EXPECT_EQ(peaks[0].startMs, 60000u);
    EXPECT_EQ(peaks[0].stopMs, 120000u);
    EXPECT_NEAR(SavedExperiment(sample)->GetPeakVolume(0).GetValue(), 0.625, 1e-12) << said;
    EXPECT_EQ(SavedExperiment(sample)->GetCalibration().GetDegree(), 1) << said;
    EXPECT_NEAR(SummaryVolume(Slurp(report)), mmol / 0.5, 5e-4 * mmol / 0.5) << Slurp(report);
  }
}

// The number printed behind a label on a page, or NaN without the label.
double NumberBehind(const std::string& page, const std::string& label) {
  const size_t at = page.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(page.c_str() + at + label.size(), nullptr);
}

// A page's curve rows: one coefficient a row, each a number, and none
// beyond the curve's order.
void ExpectCoefficientRows(const std::string& page, const std::vector<double>& coefficients) {
  for (size_t k = 0; k < coefficients.size(); ++k) {
    const double shown = NumberBehind(page, "Calibration coefficient c" + std::to_string(k));
    EXPECT_NEAR(shown, coefficients[k], 1e-9) << "c" << k << "\n" << page;
  }
  EXPECT_EQ(page.find("Calibration coefficient c" + std::to_string(coefficients.size())), std::string::npos) << page;
}

// The experiment was calibrated with 0.02 a + 0.001 a^2 under the name
// "Cal", which was edited and saved since as the line 0.05 a. Opened in the
// peak editor, the program says the two differ and offers the saved one:
// taken, the peak of 12.5 mV.min keeps its limits and is 0.05 x 12.5 =
// 0.625 cm3 STP in the list, the saved sample and the report, which prints
// order 1 and its coefficients; refused, it stays 0.02 x 12.5 + 0.001 x
// 12.5^2 = 0.40625 cm3 STP, and the report prints order 2 and names the
// saved curve beside it.
TEST(FlowChemPeakEditorEndToEnd, CalibrationEditedSinceIsOfferedWhenTheExperimentOpens) {
  const struct {
    const char* reply;
    double cm3;
    int order;
    std::vector<double> coefficients;
    bool savedNamed;
  } cases[] = {{"yes", 0.625, 1, {0, 0.05}, false}, {"no", 0.40625, 2, {0, 0.02, 0.001}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/tpr.SMP";
    ASSERT_TRUE(MakeCalibratedTpr(box, sample));
    const std::string unit = box.Docs() + "/param/zadoravo-4321";
    ASSERT_EQ(plat::MakeDirs(unit), 0);
    zadtest::tcd::SFile edited;
    edited.serial = u"4321";
    edited.calibration.peakArea = 1;
    edited.calibration.type = 1;
    edited.calibration.degree = 1;
    edited.calibration.coeff[1] = 0.05;
    edited.calibration.flowRate = 30;
    ASSERT_TRUE(WriteCalibrationFile(unit + "/Cal.TCD", edited));
    const std::string report = box.File("report.txt");
    const std::string out = box.File("offer.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                  "\nreply " + c.reply + "\nview 4\nrows 100\ncommand 1002\n"
                                                  "view 1\ntab Report Options\ncheck 1221 Summary on\ncommand 1002\n"
                                                  "click 1428\nreportshown\nreporttext " + report +
                                                  "\ncommand 1019\ncommand 1003\nclose\nreply no\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out);
    EXPECT_NE(said.find("is not the one now saved under that name"), std::string::npos) << said;
    const std::string page = Slurp(report);
    const double mmol = c.cm3 / 22.4141;
    EXPECT_NEAR(SummaryVolume(page), mmol / 0.5, 5e-4 * mmol / 0.5) << page;
    const size_t order = page.find("Calibration order");
    ASSERT_NE(order, std::string::npos) << page;
    EXPECT_EQ(std::atoi(page.c_str() + page.find_first_of("0123456789", order)), c.order) << page;
    ExpectCoefficientRows(page, c.coefficients);
    EXPECT_EQ(page.find("Saved calibration of that name") != std::string::npos, c.savedNamed) << page;
    // Asked once, as the sample opened: the peak editor does not ask again.
    const size_t asked = said.find("is not the one now saved under that name");
    EXPECT_EQ(said.find("is not the one now saved under that name", asked + 1), std::string::npos) << said;
    EXPECT_LT(asked, said.find("rows: 100")) << said;
    // The taken curve is the sample's from now on; the limits stay.
    const SShownList list = LastShownList(said);
    ASSERT_GE(list.cells.size(), 6u) << said;
    EXPECT_NEAR(std::strtod(list.cells[5].c_str(), nullptr), mmol, 5e-6 * mmol) << said;
    const std::vector<NFlowChem::CPeak> peaks = SavedPeaks(sample);
    ASSERT_EQ(peaks.size(), 1u) << said;
    EXPECT_EQ(peaks[0].startMs, 60000u);
    EXPECT_EQ(peaks[0].stopMs, 120000u);
    EXPECT_EQ(SavedExperiment(sample)->GetCalibration().GetDegree(), c.order) << said;
    EXPECT_NEAR(SavedExperiment(sample)->GetPeakVolume(0).GetValue(), c.cm3, 1e-12) << said;
  }
}

// The unit's calibration "Cal" as edited since the sample was calibrated
// with it: the line 0.05 a.
bool WriteEditedLine(CProgramSandbox& box) {
  const std::string unit = box.Docs() + "/param/zadoravo-4321";
  if (plat::MakeDirs(unit) != 0) return false;
  zadtest::tcd::SFile edited;
  edited.serial = u"4321";
  edited.calibration.peakArea = 1;
  edited.calibration.type = 1;
  edited.calibration.degree = 1;
  edited.calibration.coeff[1] = 0.05;
  edited.calibration.flowRate = 30;
  return WriteCalibrationFile(unit + "/Cal.TCD", edited);
}

// Reported from its window without a save, the sample is reported as the
// window holds it: the answer given as it opened stands, and nobody is
// asked twice. Taken, the peak of 12.5 mV.min is 0.05 x 12.5 = 0.625 cm3
// STP by the saved line, 0.625 / 22.4141 / 0.5 g = 0.0557685 mmol/g on the
// summary; kept, 0.40625 cm3 STP by the sample's own curve.
TEST(FlowChemPeakEditorEndToEnd, AReportFromTheWindowUsesTheAnswerGivenAsTheSampleOpened) {
  for (const auto& [reply, cm3] : {std::pair{"yes", 0.625}, std::pair{"no", 0.40625}}) {
    SCOPED_TRACE(reply);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/tpr.SMP";
    ASSERT_TRUE(MakeCalibratedTpr(box, sample));
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Summary on\n"
                                              "command 1002\ncommand 1003\nclose\n",
                                              box.File("tick.out")),
                                    90),
              0);
    ASSERT_TRUE(WriteEditedLine(box));
    const std::string report = box.File("report.txt"), out = box.File("window.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(std::string("open ") + sample + "\nreply " + reply +
                                                  "\nclick 1428\nreportshown\nreporttext " + report +
                                                  "\ncommand 1019\ncommand 1003\nclose\nreply no\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out), page = Slurp(report);
    const size_t asked = said.find("is not the one now saved under that name");
    ASSERT_NE(asked, std::string::npos) << said;
    EXPECT_EQ(said.find("is not the one now saved under that name", asked + 1), std::string::npos) << said;
    const double perGram = cm3 / 22.4141 / 0.5;
    EXPECT_NEAR(SummaryVolume(page), perGram, 5e-4 * perGram) << page;
    EXPECT_EQ(NumberBehind(page, "Calibration order"), reply == std::string("yes") ? 1 : 2) << page;
    // Taken in the window, the file keeps its curve until the window saves.
    EXPECT_EQ(SavedExperiment(sample)->GetCalibration().GetDegree(), 2);
  }
}

// A report made from the file without its window (the batch report run)
// asks before a page is built, and the pages use the answer: taken, the
// summary's 0.0557685 mmol/g by the saved line (0.05 x 12.5 cm3 STP /
// 22.4141 / 0.5 g), its curve rows order 1, c0 0, c1 0.05 with the saved
// file's date; kept, 0.0362494 mmol/g by the sample's 0.02 a + 0.001 a^2 and
// the saved curve named beside it. The spreadsheet of the same run holds
// the order and coefficients as numbers. The file keeps its curve either way.
TEST(FlowChemPeakEditorEndToEnd, CalibrationEditedSinceIsOfferedBeforeTheReportIsBuilt) {
  const struct {
    const char* reply;
    double cm3;
    std::vector<double> coefficients;
  } cases[] = {{"yes", 0.625, {0, 0.05}}, {"no", 0.40625, {0, 0.02, 0.001}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/tpr.SMP";
    ASSERT_TRUE(MakeCalibratedTpr(box, sample));
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 1\ntab Report Options\ncheck 1221 Summary on\n"
                                              "command 1002\ncommand 1003\nclose\n",
                                              box.File("tick.out")),
                                    90),
              0);
    ASSERT_TRUE(WriteEditedLine(box));
    const double perGram = c.cm3 / 22.4141 / 0.5;
    for (const char* type : {"4", "1"}) {
      SCOPED_TRACE(type);
      plat::WriteFileAtomic(box.Ini(), std::string("[private]\nReportDestination=2\nReportFileType=") + type + "\n");
      const std::string written = box.Data() + (type == std::string("4") ? "/tpr.TXT" : "/tpr.XLS");
      const std::string out = box.File(std::string("batch") + type + ".out");
      ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + sample + "\nanswer ok\nreply " + c.reply +
                                                    "\ncommand 1018\nwait " + written + "\nclose\n",
                                                out),
                                      90),
                0)
          << Slurp(out);
      const std::string said = Slurp(out);
      const size_t asked = said.find("is not the one now saved under that name");
      ASSERT_NE(asked, std::string::npos) << said;
      EXPECT_NE(said.find("Taken, this report converts the peaks by the saved curve", asked), std::string::npos) << said;
      if (type == std::string("4")) {
        // The text export is UTF-16, as the program writes it.
        const std::string page = fc::Shell("iconv -f UTF-16 -t UTF-8 '" + written + "'");
        EXPECT_NEAR(SummaryVolume(page), perGram, 5e-4 * perGram) << page;
        EXPECT_EQ(NumberBehind(page, "Calibration order"), static_cast<double>(c.coefficients.size() - 1)) << page;
        ExpectCoefficientRows(page, c.coefficients);
        EXPECT_EQ(page.find("Saved calibration of that name") != std::string::npos, c.reply == std::string("no"))
            << page;
        EXPECT_EQ(page.find("Not known (the saved") != std::string::npos, c.reply == std::string("no")) << page;
      } else {
        // Each row as label and value cells, values as Python shows them.
        const std::string rows = fc::Shell(
            "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
            "for s in b.sheets():\n  for r in range(s.nrows):\n"
            "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + written + "'");
        auto cellsBehind = [&rows](const std::string& label) {
          const size_t at = rows.find("'" + label + "'");
          if (at == std::string::npos) return std::string();
          const size_t tab = rows.find('\t', at);
          if (tab == std::string::npos) return std::string();
          return rows.substr(tab + 1, std::min(rows.find('\t', tab + 1), rows.find('\n', tab)) - tab - 1);
        };
        EXPECT_EQ(cellsBehind("Calibration order"), std::to_string(c.coefficients.size() - 1) + ".0") << rows;
        for (size_t k = 0; k < c.coefficients.size(); ++k) {
          const std::string cell = cellsBehind("Calibration coefficient c" + std::to_string(k));
          ASSERT_FALSE(cell.empty()) << k << "\n" << rows;
          EXPECT_NE(cell[0], '\'') << "a number, not a text: " << cell;
          EXPECT_NEAR(std::strtod(cell.c_str(), nullptr), c.coefficients[k], 1e-12) << cell;
        }
      }
    }
    EXPECT_EQ(SavedExperiment(sample)->GetCalibration().GetDegree(), 2);
  }
}

// An NH3 TPD without a calibration, and the unit's calibration "Cal" made
// with H2 (or naming no gas): chosen in the experiment's calibration
// dialog, the question names both gases. Cancelled, or answered no, the
// experiment stays uncalibrated; confirmed, it takes "Cal".
TEST(FlowChemPeakEditorEndToEnd, AHydrogenCalibrationChosenForAnAmmoniaTpdNamesBothGases) {
  const struct {
    const char* gasName;
    const char* gasMnemonic;
    const char* reply;
    const char* said;
    bool taken;
  } cases[] = {
      {"Hydrogen", "H2", "", "First gas: the experiment uses NH3, the calibration H2.", false},
      {"Hydrogen", "H2", "ok", "First gas: the experiment uses NH3, the calibration H2.", true},
      {"", "", "no", "the calibration names no first gas", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.gasMnemonic) + " " + c.reply);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/tpd.SMP";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                              box.File("new.out")),
                                    90),
              0);
    fc::SSampleContent content;
    content.experiments = 1;
    content.points = 3000;
    content.linkedToFirst = 0;
    content.carrierFlow = true;
    content.detector = [](uint32_t i) {
      const double t = i / 600.0;
      return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225));
    };
    content.adjust = [](fc::SExperiment& e, size_t) {
      e.type = 1;
      e.name = u"NH3 TPD";
      e.channel = u"4321";
      // The record holds the experiment's second gas before its first: the
      // fixture's gas2 fields are the experiment's first gas.
      e.gas2Name = "Ammonia";
      e.gas2Mnemonic = "NH3";
      e.calibration.flowRate = e.flowRate;
      e.vapourName = "None";
      e.vapourMnemonic = "";
      e.fitSets.clear();
      e.useFitPeaks = 0;
      // Never calibrated: the record's calibration has no name.
      e.calibration.name = u"";
      e.useCalibration = 0;
    };
    ASSERT_TRUE(fc::AddFlowChemData(sample, content));
    const std::string unit = box.Docs() + "/param/zadoravo-4321";
    ASSERT_EQ(plat::MakeDirs(unit), 0);
    zadtest::tcd::SFile cal;
    cal.serial = u"4321";
    cal.calibration.peakArea = 1;
    cal.calibration.type = 1;
    cal.calibration.degree = 1;
    cal.calibration.coeff[1] = 0.05;
    cal.calibration.flowRate = 30;
    cal.calibration.gas1Name = c.gasName;
    cal.calibration.gas1Mnemonic = c.gasMnemonic;
    ASSERT_TRUE(WriteCalibrationFile(unit + "/Cal.TCD", cal));
    const std::string out = box.File("choose.out");
    // No reply: the box takes its safe answer, Cancel.
    const std::string reply = *c.reply ? std::string("reply ") + c.reply + "\n" : std::string();
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\n" + reply + "press 117\nread 115\n" +
                                                  "choose 115 (Cal) TCD\nread 115\npress 1\ncommand 1002\ncommand 1003\nclose\n"
                                                  "reply no\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("NH3"), std::string::npos) << said;
    const std::unique_ptr<CExperiment> saved = SavedExperiment(sample);
    EXPECT_EQ(saved->GetCalibration().GetName() == CStr(u"Cal"), c.taken) << said;
    EXPECT_EQ(saved->UsesCalibration() != 0, c.taken) << said;
  }
}

// A unit with three calibrations, two of one name and title in different
// files: Calibration > Report Calibration lists them by name and title,
// the two alike with their files, and reports the one chosen (its c1 0.07);
// Calibration > List Calibrations gives each its name, title, order,
// whether held through zero, first gas, concentration (none for a gas
// that states no blend), date and file.
TEST(FlowChemPeakEditorEndToEnd, CalibrationsAreChosenAndListedByTitle) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string unit = box.Docs() + "/param/zadoravo-4321";
  ASSERT_EQ(plat::MakeDirs(unit), 0);
  const struct {
    const char* file;
    const char16_t* name;
    const char16_t* title;
    uint16_t degree, zero;
    double c1;
    const char* gas;
  } files[] = {{"A.TCD", u"Cal", u"TCD", 1, 0, 0.05, "H2"},
               {"B.TCD", u"Cal", u"TCD", 1, 1, 0.07, "H2"},
               {"C.TCD", u"Am", u"Ammonia line", 2, 0, 0.03, "NH3"}};
  for (const auto& f : files) {
    zadtest::tcd::SFile cal;
    cal.serial = u"4321";
    cal.calibration.name = f.name;
    cal.calibration.title = f.title;
    cal.calibration.peakArea = 1;
    cal.calibration.type = 1;
    cal.calibration.degree = f.degree;
    cal.calibration.throughOrigin = f.zero;
    cal.calibration.coeff[1] = f.c1;
    cal.calibration.gas1Name = f.gas == std::string("H2") ? "Hydrogen" : "Ammonia";
    cal.calibration.gas1Mnemonic = f.gas;
    ASSERT_TRUE(WriteCalibrationFile(unit + "/" + f.file, cal));
  }
  const std::string report = box.File("cal.txt"), list = box.File("list.txt"), out = box.File("cal.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 12013\nread 1416\nchoose 1416 (Cal) TCD  [B.TCD]\npress 1\nreportshown\nreporttext " + report +
                                                "\ncommand 1019\ncommand 12014\npress 1\nreportshown\nreporttext " +
                                                list + "\ncommand 1019\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  EXPECT_NE(said.find("entries: (Cal) TCD  [A.TCD]; (Cal) TCD  [B.TCD]; (Am) Ammonia line"),
            std::string::npos)
      << said;
  const std::string page = Slurp(report);
  EXPECT_NE(page.find("7.000000e-02"), std::string::npos) << page;
  EXPECT_EQ(page.find("5.000000e-02"), std::string::npos) << page;
  const std::string rows = Slurp(list);
  for (const auto& f : files) {
    const size_t at = rows.find(std::string(" ") + f.file);
    ASSERT_NE(at, std::string::npos) << f.file << "\n" << rows;
    const std::string row = rows.substr(rows.rfind('\n', at) + 1, rows.find('\n', at) - rows.rfind('\n', at) - 1);
    std::istringstream words(row);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    SCOPED_TRACE(row);
    ASSERT_GE(w.size(), 8u);
    EXPECT_EQ(w[0], CStr(f.name).ToUtf8());
    EXPECT_NE(row.find(CStr(f.title).ToUtf8()), std::string::npos);
    EXPECT_NE(row.find(std::string(" ") + std::to_string(f.degree) + " "), std::string::npos);
    EXPECT_NE(row.find(f.zero ? " Yes " : " No "), std::string::npos);
    EXPECT_NE(row.find(std::string(" ") + f.gas + " "), std::string::npos);
    // The fixture's gases state no blend: no share is printed.
    EXPECT_EQ(row.find("%"), std::string::npos);
    EXPECT_NE(row.find("12/17/2026"), std::string::npos);
  }
}

// The calibration dialog shows the ambient values the experiment was
// measured under: its recorded ambient temperature and pressure at the
// start (channels 109 and 110: 21.5 degrees, 742 mmHg at time 0) and the
// sample's saturation pressure (15), not the experiment's stored, unentered
// values (22.5, 745, 700). Confirmed unchanged, nothing is entered over
// the recording.
TEST(FlowChemPeakEditorEndToEnd, CalibrationDialogStartsFromTheRecordedAmbientValues) {
  CProgramSandbox box;
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\nGasPressure=mmHg\n");
  const std::string sample = box.Data() + "/ambient.SMP";
  const std::string made = box.File("new.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", made), 90), 0)
      << Slurp(made);
  fc::SSampleContent c;
  c.experiments = 1;
  c.points = 3000;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.extraChannels = {109, 110};
  // 21.5 degrees and 742 mmHg at the start, drifting by a thousandth a sample.
  c.extraValue = [](uint32_t id, uint32_t i) { return static_cast<float>((id == 109 ? 21.5 : 742.0) + 0.001 * i); };
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.type = 3;
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.useCalibration = 0;
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.ambTSet = 0;
    e.ambPSet = 0;
    e.satSet = 0;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string out = box.File("ambient.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 4\npress 117\nread 131\nread 128\nread 124\npress 1\n"
                                                "command 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  auto shown = [&](int id) {
    const size_t at = said.find("read: " + std::to_string(id) + " |");
    if (at == std::string::npos) return -1.0;
    const size_t text = said.find("text: ", at);
    return std::strtod(said.c_str() + text + 6, nullptr);
  };
  EXPECT_DOUBLE_EQ(shown(131), 21.5) << said;
  EXPECT_DOUBLE_EQ(shown(128), 742.0) << said;
  EXPECT_DOUBLE_EQ(shown(124), 15.0) << said;
  const std::unique_ptr<CExperiment> x = SavedExperiment(sample);
  bool entered = true;
  x->GetAmbientTemperature(&entered);
  EXPECT_FALSE(entered) << said;
  x->GetAmbientPressure(&entered);
  EXPECT_FALSE(entered) << said;
}

// A peak far beyond the calibration's points (area 12.5 against points of
// 0.03 to 0.52 mV.min) is converted by the curve's extrapolation: the
// summary and the active-surface page say which peak that is; a peak
// among the points is not named.
TEST(FlowChemPeakEditorEndToEnd, SummaryNamesPeaksBeyondTheCalibrationsPoints) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/tpr.SMP";
  ASSERT_TRUE(MakeCalibratedTpr(box, sample, {{0.3, 0.0069}, {12.5, 0.40625}}));
  const std::string unit = box.Docs() + "/param/zadoravo-4321";
  ASSERT_EQ(plat::MakeDirs(unit), 0);
  // The experiment's calibration in its file, with the points it was fitted to.
  zadtest::tcd::SFile cal;
  cal.serial = u"4321";
  cal.type = 1;
  cal.calibration.peakArea = 1;
  cal.calibration.degree = 2;
  cal.calibration.coeff[1] = 0.02;
  cal.calibration.coeff[2] = 0.001;
  cal.calibration.flowRate = 30;
  for (double x : {0.03, 0.2, 0.52}) {
    zadtest::tcd::SPoint p;
    p.x = x;
    p.y = 0.02 * x + 0.001 * x * x;
    cal.points.push_back(p);
  }
  ASSERT_TRUE(WriteCalibrationFile(unit + "/Cal.TCD", cal));
  const std::string report = box.File("report.txt");
  const std::string out = box.File("report.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 1\ntab Report Options\ncheck 1221 Summary on\ncheck 1221 Active Surface on\n"
                                                "command 1002\nclick 1428\nreportshown\nreporttext " + report +
                                                "\ncommand 1019\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string page = Slurp(report);
  // On the summary and on the active-surface page.
  const size_t first = page.find("The areas of peaks 2 lie outside");
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_NE(page.find("The areas of peaks 2 lie outside", first + 1), std::string::npos) << page;
  EXPECT_NE(page.find("The areas of peaks 2 lie outside those of the calibration's points (3.0000e-02 - 0.52000 mV\xC2\xB7min)"), std::string::npos)
      << page;
  EXPECT_NE(page.find("extrapolated"), std::string::npos) << page;
}

// A pulse run whose injection windows close with the valve, 5 s after each
// of the eight injections (60 s apart from 10 s on), before the dose
// reaches the detector 20 s later: the first four doses are taken up
// whole, the last four come through as pulses of 0.2 mV (3 s wide). Over a
// baseline of 0.05 mV with a scatter of 1e-4 mV, Find all peaks keeps no
// window of noise and finds each pulse whole after its injection: its area
// that of the pulse, 0.2 x 0.05 min x sqrt(2 pi).
TEST(FlowChemPeakEditorEndToEnd, FindAllPeaksKeepsNoNoiseWindowAndFindsThePulsesAfterTheValveCloses) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/valve.SMP";
  const std::string made = box.File("new.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", made), 90), 0)
      << Slurp(made);
  fc::SSampleContent c;
  c.experiments = 1;
  c.points = 5000;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.events = [](size_t) {
    fc::StatusEvents ev;
    for (uint32_t k = 0; k < 8; ++k) {
      ev.push_back({2, 10000 + 60000 * k});
      ev.push_back({14, 15000 + 60000 * k});
    }
    return ev;
  };
  // Uniform scatter of +-1e-4 mV, the same on every run (the generator's
  // sequence is fixed by the standard).
  std::vector<double> scatter;
  std::mt19937 draw(11);
  for (uint32_t i = 0; i < c.points; ++i) scatter.push_back(1e-4 * ((draw() % 2001) / 1000.0 - 1.0));
  c.detector = [scatter](uint32_t i) {
    const double t = i * 0.1;  // seconds
    double y = 0.05;
    for (int k = 4; k < 8; ++k) {
      const double d = (t - (30.0 + 60.0 * k)) / 3.0;
      y += 0.2 * std::exp(-0.5 * d * d);
    }
    return static_cast<float>(y + scatter[i]);
  };
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.type = 4;
    e.peaks.clear();
    e.fitSets.clear();
    e.useFitPeaks = 0;
    e.useCalibration = 0;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string out = box.File("find.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\npress 115\nrows 100\ncommand 1002\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("hold no peak"), std::string::npos) << said;
  const std::vector<NFlowChem::CPeak> peaks = SavedPeaks(sample);
  ASSERT_EQ(peaks.size(), 4u) << said;
  const double area = 0.2 * 0.05 * std::sqrt(2 * 3.14159265358979323846);
  for (size_t k = 0; k < peaks.size(); ++k) {
    SCOPED_TRACE(k);
    const uint32_t injection = 10000 + 60000 * static_cast<uint32_t>(k + 4);
    EXPECT_EQ(peaks[k].startMs, injection);
    EXPECT_GT(peaks[k].stopMs, injection + 30000);
    // Before the next injection; the last runs to the end of the recording.
    EXPECT_LT(peaks[k].stopMs, k + 1 < peaks.size() ? injection + 60000 : 500000u);
    EXPECT_NEAR(static_cast<double>(peaks[k].centerMs), injection + 20000.0, 200.0);
    EXPECT_NEAR(std::fabs(peaks[k].area.GetValue()), area, 0.01 * area);
  }
}

// A run of the unit 4321 of the given type, without a calibration, with one
// peak of area 12.5 mV.min from 1 to 2 minutes. It doses a vapour (carbon
// dioxide, whose saturation pressure the folder's gas file gives), so its
// ambient pressure is open in the calibration dialog; the reflux
// temperature (channel 108) stays at -30 degrees.
bool MakeUncalibratedRun(CProgramSandbox& box, const std::string& sample, uint16_t type) {
  const std::string out = box.File("new.out");
  if (CProgramSandbox::Wait(box.Start("family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", out), 90) != 0) {
    ADD_FAILURE() << Slurp(out);
    return false;
  }
  fc::SSampleContent c;
  c.experiments = 1;
  c.points = 3000;
  c.linkedToFirst = 0;
  c.carrierFlow = true;
  c.extraChannels = {108};
  c.extraValue = [](uint32_t, uint32_t) { return -30.0f; };
  c.detector = [](uint32_t i) {
    const double t = i / 600.0;
    return static_cast<float>(0.05 + std::exp(-0.5 * (t - 1.5) * (t - 1.5) / 0.0225));
  };
  c.adjust = [type](fc::SExperiment& e, size_t) {
    e.type = type;
    e.name = u"Run";
    e.channel = u"4321";
    e.vapourName = "Carbon dioxide";
    e.vapourMnemonic = "CO2";
    fc::SPeak p;
    p.area = 12.5;
    e.peaks = {p};
    e.fitSets.clear();
    e.useFitPeaks = 0;
    e.useCalibration = 0;
  };
  return fc::AddFlowChemData(sample, c);
}

// The calibration files of a unit's folder.
std::vector<std::string> CalibrationFiles(const std::string& folder) {
  std::vector<std::string> names, out;
  plat::ListDir(folder, names);
  for (const std::string& n : names)
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".TCD" || n.substr(n.size() - 4) == ".tcd")) out.push_back(n);
  return out;
}

// The name of the experiment as the window's view chooser shows it.
std::string ChooserEntries(const std::string& said) {
  const size_t at = said.rfind("read: 1474 |");
  return at == std::string::npos ? std::string() : said.substr(at, said.find('\n', at) - at);
}

// "Calibrate from the peaks..." in the calibration dialog after the
// experiment's name was changed: the dialog asks whether to save the
// change. Yes keeps the new name and starts the calibration from the
// experiment's peaks; No drops the name and starts it all the same; a
// Yes whose save is refused (a field holds no number) stays in the dialog
// with the change and starts nothing, and a Cancel answered No after it
// writes nothing: the sample is not even marked changed. The calibration
// started is the kind the experiment's type gives (a gas calibration for
// a gas-calibration run, a vapour pulse one for a vapour pulse run, a
// vapour flow one for a vapour flow run, a user calibration for any
// other), saved in the unit's folder with the experiment's peak as its
// point.
TEST(FlowChemPeakEditorEndToEnd, CalibrateFromThePeaksAfterTheSaveQuestion) {
  const struct {
    const char* road;
    uint16_t type;
    const char* answer;
    const char* beforeAnswer;
    bool started;
    const char* kept;
    uint16_t kind;
  } cases[] = {
      {"yes", 0, "yes", "", true, "Renamed", 2},
      {"no", 0, "no", "", true, "Run", 2},
      {"refused save", 0, "yes", "type 128 abc\n", false, "Run", 0},
      {"no, gas calibration run", 6, "no", "", true, "Run", 0},
      {"no, vapour pulse run", 7, "no", "", true, "Run", 1},
      {"no, vapour flow run", 11, "no", "", true, "Run", 3},
  };
  // Each road in a program of its own; a road that fails ends only itself.
  const auto drive = [](const auto& k) {
    CProgramSandbox box;
    const std::string sample = box.Data() + "/run.SMP";
    ASSERT_TRUE(MakeUncalibratedRun(box, sample, k.type));
    const std::string unit = box.Docs() + "/param/zadoravo-4321";
    const std::string out = box.File("cal.out");
    // Where the calibration editor opened, its new file is saved and the
    // editor closed; where the dialog stayed open, it is left with Cancel
    // (its question answered No). The dialog opened again shows the name
    // the experiment holds; the sample is saved where Yes kept a change,
    // and closed.
    const std::string after = k.started ? "frames\npress 115\npress 116\n" : "read 117\npress 2\nreply no\nframes\n";
    const bool saved = std::string(k.kept) == "Renamed";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                  "\nview 4\npress 117\nread 126\ntype 117 Renamed\n" + k.beforeAnswer +
                                                  "press 126\nreply " + k.answer + "\n" + after +
                                                  "read 1474\npress 117\nread 117\npress 2\n" +
                                                  (saved ? "command 1002\n" : "") + "command 1003\nclose\nreply no\n",
                                              out),
                                    90),
              0)
        << Slurp(out);
    const std::string said = Slurp(out);
    EXPECT_EQ(said.find("no control"), std::string::npos) << said;
    EXPECT_NE(said.find("read: 126 | enabled"), std::string::npos) << "the experiment has a peak: " << said;
    EXPECT_NE(said.find("has been changed. Save the changes?"), std::string::npos) << said;
    const bool editorOpened = said.find("frame: TCD calibration 4321 - ") != std::string::npos;
    EXPECT_EQ(editorOpened, k.started) << said;
    const std::vector<std::string> files = CalibrationFiles(unit);
    if (k.started) {
      // The editor held the experiment's peak: its calibration was saved
      // as the kind the experiment's type gives.
      EXPECT_EQ(said.find("No experiment could be added"), std::string::npos) << said;
      ASSERT_EQ(files.size(), 1u) << said;
      std::unique_ptr<CHrxHub> ownHub;
      if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
      const bool ownManager = CFileManager::Get() == nullptr;
      if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
      {
        CNexilCalibrationFile f(CFileSpec::FromNative(unit + "/" + files[0]), HRX_READER);
        ASSERT_TRUE(f.IsReadOk()) << files[0];
        EXPECT_EQ(f.GetCalibrationType(), k.kind) << said;
        ASSERT_EQ(f.GetSourceFiles().size(), 1u) << said;
        EXPECT_EQ(f.GetSourceFiles()[0].GetFileName().CollateNoCase(CStr(u"run.SMP")), 0);
        ASSERT_FALSE(f.GetPoints().empty()) << said;
        if (k.kind == 2) {
          EXPECT_DOUBLE_EQ(f.GetPoints()[0].x, 12.5) << "the peak's area";
        }
      }
      if (ownManager) CFileManager::Destroy();
    } else {
      // Refused, the save leaves the dialog open with the typed name and
      // no calibration is started.
      EXPECT_NE(said.find("An entry on this page is not valid"), std::string::npos) << said;
      const size_t refused = said.find("reply: yes");
      ASSERT_NE(refused, std::string::npos) << said;
      EXPECT_NE(said.find("read: 117 | enabled | text: Renamed", refused), std::string::npos) << said;
      EXPECT_TRUE(files.empty()) << said;
    }
    // What the experiment holds: in the view chooser, in the dialog opened
    // again and in the saved sample.
    EXPECT_NE(ChooserEntries(said).find(std::string("Experiment - ") + k.kept), std::string::npos) << said;
    const size_t reopened = said.rfind("read: 117 |");
    ASSERT_NE(reopened, std::string::npos) << said;
    EXPECT_EQ(said.substr(reopened, said.find('\n', reopened) - reopened),
              std::string("read: 117 | enabled | text: ") + k.kept)
        << said;
    EXPECT_EQ(SavedExperiment(sample)->GetDescription().ToUtf8(), k.kept) << said;
    // What was not saved left the sample as it was: closing it asks nothing.
    if (!saved) {
      EXPECT_EQ(said.find("run.SMP Application: Zadoravo Dynamic Chemi has been changed"), std::string::npos) << said;
    }
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.road);
    drive(k);
  }
}

// A second-order calibration whose curve, 0.01 - 0.02 a + 0.001 a², falls
// below zero at the second peak's area of 2 mV·min (-0.026 cm³ STP): the
// summary and the active-surface page name that peak as one the calibration
// cannot be used for, with the curve's negative amount, and never give its
// magnitude as its amount; the first peak (0.00025 cm³ STP, 0.0005 per
// gram of the 0.5 g sample) keeps its amount and is the whole uptake.
TEST(FlowChemPeakEditorEndToEnd, ANegativeCalibratedAmountIsNoAmount) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/tpr.SMP";
  // The stored quantities are the curve's magnitudes, as the program
  // stores them.
  ASSERT_TRUE(MakeCalibratedTpr(box, sample, {{0.5, 0.00025}, {2.0, 0.026}}, {0.01, -0.02, 0.001}));
  const std::string report = box.File("report.txt");
  const std::string out = box.File("report.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample +
                                                "\nview 1\ntab Report Options\ncheck 1221 Summary on\ncheck 1221 Active Surface on\n"
                                                "command 1002\nclick 1428\nreportshown\nreporttext " + report +
                                                "\ncommand 1019\ncommand 1003\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  const std::string page = Slurp(report);
  const std::string note = "The calibration cannot be used for peak 2: its curve gives a negative amount (-";
  const size_t first = page.find(note);
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_NE(page.find(note, first + 1), std::string::npos) << "on the active-surface page too\n" << page;
  // -0.026 cm3 STP in mmol.
  EXPECT_NE(page.find("(-0.001160 mmol)"), std::string::npos) << page;
  // The magnitude per gram (0.052 cm3/g, 2.32e-03 mmol/g) is nowhere.
  EXPECT_EQ(page.find("2.320e-03"), std::string::npos) << page;
  EXPECT_EQ(page.find("0.00232"), std::string::npos) << page;
  // The uptake is the first peak's alone: 0.0005 cm3/g = 2.231e-05 mmol/g.
  EXPECT_NE(page.find("2.231e-05"), std::string::npos) << page;

  // The peak editor's list gives the second peak no quantity either (the
  // first, 0.00025 cm3 STP, is 1.115e-05 mmol).
  const std::string list = box.File("list.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\nrows 100\ncommand 1003\nclose\n", list), 90), 0)
      << Slurp(list);
  const std::string listed = Slurp(list);
  const std::vector<std::string> rows = zadtest::LinesStarting(listed, "row: 100 ");
  ASSERT_EQ(rows.size(), 2u) << listed;
  EXPECT_EQ(rows[1].find("1.16"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[1].find("e-03"), std::string::npos) << rows[1];
  EXPECT_NE(rows[0].find("1.115"), std::string::npos) << rows[0];
}

}  // namespace

// The integration button's dialog in both locales: the minimum area and
// the baseline slope are shown and taken to the hundredth, so the search's
// usual slope of 0.01 %FS/s is typed, kept and shown again as typed, as
// the locale's user writes it; smoothing, skim and cluster gap keep their
// limits.
TEST(FlowChemPeakEditorEndToEnd, IntegrationDialogTakesTheSlopeAndAreaToTheHundredth) {
  const struct {
    const char* locale;
    const char* area;
    const char* slope;
  } roads[] = {{"en_US.UTF-8", "0.25", "0.01"}, {"de_DE.UTF-8", "0,25", "0,01"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.locale);
    if (!CProgramSandbox::HasLocale(road.locale)) continue;
    CProgramSandbox box;
    box.SetLocale(road.locale);
    const std::string sample = box.Data() + "/integration.SMP";
    ASSERT_TRUE(MakeSample(box, sample));
    const std::string typed = box.File("typed.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\npress 118\ntype 105 " + road.area +
                                                  "\ntype 106 " + road.slope +
                                                  "\ntype 101 1000\ntype 103 100\ntype 104 0\npress 1\n"
                                                  "command 1002\ncommand 1003\nclose\n",
                                              typed),
                                  90),
              0)
        << Slurp(typed);
    const SIntegrationSettings s = SavedExperiment(sample)->GetIntegrationOptions().ToSettings();
    EXPECT_DOUBLE_EQ(s.minArea, 0.25) << Slurp(typed);
    EXPECT_DOUBLE_EQ(s.baselineSlope, 0.01) << Slurp(typed);
    EXPECT_EQ(s.smoothingWindow, 1000);
    EXPECT_EQ(s.shoulderPercent, 100);

    // Opened again, the dialog shows what was typed; a smoothing width past
    // its limit keeps OK from closing the dialog.
    const std::string again = box.File("again.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\npress 118\nread 105\nread 106\n"
                                                  "type 101 1001\npress 1\nread 101\npress 2\ncommand 1002\ncommand 1003\nclose\n",
                                              again),
                                  90),
              0)
        << Slurp(again);
    const std::string said = Slurp(again);
    EXPECT_NE(said.find(std::string("read: 105 | enabled | text: ") + road.area), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("read: 106 | enabled | text: ") + road.slope), std::string::npos) << said;
    EXPECT_NE(said.find("read: 101 | enabled | text: 1001"), std::string::npos) << said;
    EXPECT_EQ(SavedExperiment(sample)->GetIntegrationOptions().ToSettings().smoothingWindow, 1000);
  }
}

// Cancel in the integration dialog changes nothing: values typed and then
// cancelled are not kept, and the document does not ask to be saved.
TEST(FlowChemPeakEditorEndToEnd, IntegrationDialogCancelLeavesTheDocumentUnchanged) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cancelled.SMP";
  ASSERT_TRUE(MakeSample(box, sample));
  const SIntegrationSettings before = SavedExperiment(sample)->GetIntegrationOptions().ToSettings();
  const std::string out = box.File("cancel.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 4\npress 118\ntype 105 0.75\ntype 101 500\n"
                                                "press 2\nclose\n",
                                            out),
                                90),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  for (const std::string& line : zadtest::LinesStarting(said, "box: "))
    EXPECT_EQ(line.find("Save the changes"), std::string::npos) << said;
  const SIntegrationSettings after = SavedExperiment(sample)->GetIntegrationOptions().ToSettings();
  EXPECT_EQ(after.minArea, before.minArea);
  EXPECT_EQ(after.smoothingWindow, before.smoothingWindow);
}
