// The peak editor of a flow-chemisorption experiment in the real program:
// a sample the program made gets a recorded experiment with one peak
// (1 to 2 minutes); the program opens it, opens the experiment's peak
// editor from the view chooser, drags the peak's stop limit to about 3
// minutes with the mouse, saves and closes; the saved peak ends where it
// was dropped while its start stays at its millisecond, and opening the
// file again shows the moved limit. A drag that is cancelled with a
// right click on a new segment adds no peak; the overlay and stacked
// editors open from the same view chooser. In the fitted view a baseline
// drawn under the second peak is saved as a fitted set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakRecords.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// One experiment of 3000 samples 0.1 s apart (5 minutes) holding the
// fixture's one peak from 60000 to 120000 ms.
bool MakeSample(CProgramSandbox& box, const std::string& sample) {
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

}  // namespace
