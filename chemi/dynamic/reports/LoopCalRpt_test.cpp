// The loop calibration: both ways of telling calibration and loop peaks
// apart over synthetic peaks and injections, the volumes against hand
// values, the page of a sample the program opens from its file and the
// stored forms.
#include "chemi/dynamic/reports/LoopCalRpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chemi/dynamic/NexilReportQuantities.h"
#include "models/GasLaw.h"
#include "tests/FlowChemReportSample.h"

namespace {

constexpr double kT0 = 273.1499938964844;

SLoopCalInput PeakAnalysis(const std::vector<double>& areas) {
  SLoopCalInput in;
  in.peakAnalysis = true;
  in.ambientPressure = 750;
  in.ambientTemperature = 22 + kT0;
  in.loopTemperature = 40 + kT0;
  in.volumes = {0.25, 9};
  for (size_t i = 0; i < areas.size(); ++i) in.peaks.push_back({1.0 + i, 1.5 + i, areas[i]});
  return in;
}

// Each group's mean is its sum over three, whatever the number of peaks
// the group has.
TEST(LoopCalCalc, PeakAnalysisMeansAreTheGroupSumsOverThree) {
  struct Case {
    std::vector<double> areas;
    size_t calRows, loopRows;
    double calMean, loopMean;
    bool volumes;
  };
  const Case cases[] = {
      {{100, -102, 104, 50, 52, -54}, 3, 3, 102, 52, true},
      // Four peaks: the loop mean is |A4| / 3.
      {{100, 102, 104, -50}, 3, 1, 102, 50.0 / 3, true},
      {{100, 102}, 2, 0, 202.0 / 3, 0, false},  // no loop peak: no volume
      {{}, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const CLoopCalCalc calc(PeakAnalysis(c.areas), SExperimentHeading());
    ASSERT_EQ(calc.GetCalRows().size(), c.calRows) << c.areas.size();
    ASSERT_EQ(calc.GetLoopRows().size(), c.loopRows);
    EXPECT_DOUBLE_EQ(calc.GetCalAreaMean(), c.calMean);
    EXPECT_DOUBLE_EQ(calc.GetLoopAreaMean(), c.loopMean);
    EXPECT_EQ(calc.HasVolumes(), c.volumes);
    if (!c.volumes) {
      EXPECT_EQ(calc.GetLoopVolume(), 0) << "never a volume of a missing group";
    }
  }
  // The loop rows count from 1 again, with absolute areas.
  const CLoopCalCalc four(PeakAnalysis({100, 102, 104, -50}), SExperimentHeading());
  EXPECT_EQ(four.GetLoopRows()[0].number, 1);
  EXPECT_EQ(four.GetLoopRows()[0].area, 50);
  EXPECT_EQ(four.GetLoopRows()[0].start, 4.0);
}

TEST(LoopCalCalc, PeakAnalysisVolumeAgainstTheHandValue) {
  const CLoopCalCalc calc(PeakAnalysis({100, 102, 104, 50, 52, 54}), SExperimentHeading());
  // The loop is at the ambient pressure: V = Vinj (Aloop/Acal) (Tloop/Tamb).
  const double v = 0.25 * 52.0 / 102.0 * (40 + 273.1499938964844) / (22 + 273.1499938964844) * 750 / 750;
  EXPECT_DOUBLE_EQ(calc.GetLoopVolume(), v);
  EXPECT_DOUBLE_EQ(calc.GetLoopVolumeStp(), v * 273.1499938964844 / (40 + 273.1499938964844));
  EXPECT_DOUBLE_EQ(calc.GetCalInjectionVolumeStp(), 0.25 * 273.1499938964844 / (22 + 273.1499938964844) * 750 / 760);
  EXPECT_NEAR(calc.GetAmbientTemperature(), 22, 1e-12);
  EXPECT_NEAR(calc.GetLoopTemperature(), 40, 1e-12);
  // 0 K ambient: no volume, never a division by it.
  SLoopCalInput cold = PeakAnalysis({100, 102, 104, 50, 52, 54});
  cold.ambientTemperature = 0;
  const CLoopCalCalc c0(cold, SExperimentHeading());
  EXPECT_FALSE(c0.HasAmbientTemperature());
  EXPECT_EQ(c0.GetLoopVolume(), 0);
  EXPECT_EQ(c0.GetCalInjectionVolumeStp(), 0);
}

// Injections of the given kinds, each opened by its status event (2 for a
// calibration, 3 for a loop injection) at 1, 3, 5 ... min, a closing event
// after them, and one peak starting half a minute after each injection.
SLoopCalInput Matching(const std::vector<uint32_t>& kinds, const std::vector<double>& areas) {
  SLoopCalInput in;
  in.ambientPressure = 760;
  in.ambientTemperature = 25 + kT0;
  in.loopTemperature = 50 + kT0;
  in.kinds = kinds;
  for (size_t n = 0; n < kinds.size(); ++n) {
    in.volumes.push_back(kinds[n] == 1 ? 0.5 : 0);
    in.pressures.push_back(kinds[n] == 1 ? 760 : 800 + 10.0 * n);
    in.events.push_back({kinds[n] == 1 ? 2u : 3u, 1.0 + 2.0 * n});
  }
  in.events.push_back({0, 1.0 + 2.0 * kinds.size()});
  for (size_t i = 0; i < areas.size(); ++i) in.peaks.push_back({1.5 + 2.0 * i, 2.5 + 2.0 * i, areas[i]});
  return in;
}

// The expected volumes by hand: calibration STP volumes p V / T · T0 / 760,
// a line through the origin, the loop STP volumes on it, the loop volume at
// the mean loop pressure and the loop temperature.
struct SHand {
  double slope, meanStp, loopPressure, loopVolume;
};
SHand Hand(const std::vector<std::pair<double, double>>& cal, const std::vector<std::pair<double, double>>& loop) {
  double sxy = 0, sxx = 0;
  for (const auto& [a, v] : cal) {
    const double stp = 760 * v / (25 + kT0) * kT0 / 760;
    sxy += a * stp;
    sxx += a * a;
  }
  SHand h{sxy / sxx, 0, 0, 0};
  for (const auto& [a, p] : loop) {
    h.meanStp += h.slope * a / static_cast<double>(loop.size());
    h.loopPressure += p / static_cast<double>(loop.size());
  }
  h.loopVolume = h.meanStp * (50 + kT0) / h.loopPressure * 760 / kT0;
  return h;
}

// The injections are counted by kind; the first calibration-count matched
// entries in recording order are the calibration points and the rest the
// loop injections, also where the kinds are interleaved.
TEST(LoopCalCalc, InjectionMatchingTakesTheFirstEntriesAsTheCalibrations) {
  struct Case {
    const char* name;
    std::vector<uint32_t> kinds;
    std::vector<double> areas;
    std::vector<std::pair<double, double>> cal;   // signed area, volume
    std::vector<std::pair<double, double>> loop;  // signed area, pressure
  };
  const Case cases[] = {
      {"calibrations first", {1, 1, 0, 0}, {100, 104, 40, 42}, {{100, 0.5}, {104, 0.5}}, {{40, 820}, {42, 830}}},
      // Two calibrations counted: the first two entries are taken, the
      // second of them a loop injection with no volume.
      {"interleaved", {1, 0, 1, 0}, {100, 40, -104, 42}, {{100, 0.5}, {40, 0}}, {{-104, 760}, {42, 830}}},
      {"loop first", {0, 0, 1, 1}, {40, 42, 100, 104}, {{40, 0}, {42, 0}}, {{100, 760}, {104, 760}}},
  };
  for (const Case& c : cases) {
    const CLoopCalCalc calc(Matching(c.kinds, c.areas), SExperimentHeading());
    ASSERT_EQ(calc.GetCalCount(), c.cal.size()) << c.name;
    ASSERT_EQ(calc.GetLoopCount(), c.loop.size()) << c.name;
    const SHand h = Hand(c.cal, c.loop);
    EXPECT_NEAR(calc.GetCalAreaMean(), (std::fabs(c.cal[0].first) + std::fabs(c.cal[1].first)) / 2, 1e-12) << c.name;
    EXPECT_NEAR(calc.GetLoopPressure(), h.loopPressure, 1e-9) << c.name;
    EXPECT_NEAR(calc.GetMeanLoopVolumeStp(), h.meanStp, 1e-12) << c.name;
    EXPECT_NEAR(calc.GetMatchedLoopVolume(), h.loopVolume, 1e-12) << c.name;
    EXPECT_EQ(calc.GetCalInjectionVolumes(), (std::vector<double>{0.5, 0.5})) << c.name;
    EXPECT_TRUE(calc.HasVolumes()) << c.name;
  }
}

TEST(LoopCalCalc, InjectionMatchingEdges) {
  // An injection whose window closes before the next peak starts owns
  // none; the next injection is tried against that peak.
  SLoopCalInput late = Matching({1, 1, 0}, {100, 40});
  late.peaks[0].start = 3.5;  // after the second injection's event at 3
  late.peaks[1].start = 5.5;
  const CLoopCalCalc l(late, SExperimentHeading());
  EXPECT_EQ(l.GetCalCount(), 1);
  EXPECT_EQ(l.GetLoopCount(), 1);
  EXPECT_EQ(l.GetCalRows()[0].start, 3.5);

  // Calibration injections only: no loop, no volume.
  const CLoopCalCalc calOnly(Matching({1, 1}, {100, 104}), SExperimentHeading());
  EXPECT_EQ(calOnly.GetLoopCount(), 0);
  EXPECT_FALSE(calOnly.HasVolumes());
  EXPECT_EQ(calOnly.GetMatchedLoopVolume(), 0);

  // No peaks: nothing is matched.
  const CLoopCalCalc none(Matching({1, 0}, {}), SExperimentHeading());
  EXPECT_EQ(none.GetCalCount(), 0);
  EXPECT_TRUE(none.GetCalRows().empty());

  // Events that never name the next injection, or no events at all: the
  // walk stays inside the list (the last event closes the window).
  SLoopCalInput odd = Matching({1, 0, 0}, {100, 40, 42});
  odd.events = {{2, 1.0}, {9, 8.0}};
  const CLoopCalCalc o(odd, SExperimentHeading());
  EXPECT_EQ(o.GetCalCount(), 1);
  EXPECT_EQ(o.GetLoopCount(), 2);
  SLoopCalInput empty = Matching({1, 0}, {100, 40});
  empty.events.clear();
  const CLoopCalCalc e(empty, SExperimentHeading());
  EXPECT_EQ(e.GetCalCount() + e.GetLoopCount(), 0);

  // A loop pressure of 0 gives no volume rather than a division by it.
  SLoopCalInput flat = Matching({1, 0}, {100, 40});
  flat.pressures = {760, 0};
  const CLoopCalCalc f(flat, SExperimentHeading());
  EXPECT_FALSE(f.HasVolumes());
  EXPECT_EQ(f.GetMatchedLoopVolume(), 0);
}

// A body as stored: version byte, the report base (word 2, an empty
// selection), then what the version adds.
std::string LoopBody(uint8_t version, bool extra) {
  std::string b(1, static_cast<char>(version));
  b += std::string("\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 15);
  if (extra) b += std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8);
  return b;
}

TEST(LoopCalRptRecord, Version2DropsItsVolumeAndTruncatedBodiesFail) {
  CLoopCalRpt r(static_cast<CCoordSubset*>(nullptr));
  for (const auto& [body, good] : std::vector<std::pair<std::string, bool>>{
           {LoopBody(1, false), true},
           {LoopBody(2, true), true},
           {LoopBody(3, false), true},
           {LoopBody(2, false), false},  // the volume is missing
       }) {
    std::istringstream is(body);
    EXPECT_EQ(r.Load(is), good) << static_cast<int>(body[0]) << " " << body.size();
    if (good) {
      EXPECT_EQ(is.peek(), EOF) << "all of the body is read";
    }
  }
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str()[0], 3);
  for (size_t cut = 1; cut < os.str().size(); ++cut) {
    std::istringstream is(os.str().substr(0, cut));
    EXPECT_FALSE(r.Load(is)) << cut;
  }
}

class LoopCalRptTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(LoopCalRptTest, PageOfALoopExperimentInPeakAnalysisMode) {
  SetOptions({6145});
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.type = i == 0 ? 8 : 2;
    e.useFitPeaks = 0;
    e.loopVolumes = {0.25};
    e.peaks.clear();
    for (double a : {100.0, 102.0, 104.0, 50.0}) {
      zadtest::flowchem::SPeak p;
      p.area = a;
      e.peaks.push_back(p);
    }
  };
  ASSERT_TRUE(Write("loop.SMP", c));
  ASSERT_TRUE(OpenWithReport("loop.SMP", CLoopCalRpt::kListId));
  EXPECT_EQ(Run(), std::vector<std::string>{"Loop Calibration"});
  CLoopCalRpt* loop = Find<CLoopCalRpt>(CLoopCalRpt::kListId);
  ASSERT_TRUE(loop);
  ASSERT_EQ(loop->GetCalcs().size(), 1u) << "only the type 8 experiment";
  const CLoopCalCalc& calc = *loop->GetCalcs()[0];
  EXPECT_TRUE(calc.IsPeakAnalysisMode());
  EXPECT_DOUBLE_EQ(calc.GetLoopAreaMean(), 50.0 / 3) << "one loop peak of three";
  EXPECT_DOUBLE_EQ(calc.GetInjectionVolume(), 0.25);
  EXPECT_TRUE(calc.HasVolumes());
  // Four peaks: the note after the volumes names the experiment and count.
  EXPECT_NE(text.find("4 peaks found"), std::string::npos) << text;
  EXPECT_NE(text.find("Loop volume:"), std::string::npos) << text;
  EXPECT_NE(text.find(DPhysicalVolume(calc.GetLoopVolume()).Format().ToUtf8()), std::string::npos) << text;
  // The peaks' start and end name their minutes once.
  int times = 0;
  for (const std::string& title : columnTitles) {
    if (title.rfind("Start", 0) != 0 && title.rfind("End", 0) != 0) continue;
    ++times;
    EXPECT_NE(title.find("(min)"), std::string::npos) << title;
    EXPECT_EQ(title.find("(min)"), title.rfind("(min)")) << title;
  }
  EXPECT_GE(times, 2);

  // Without a loop experiment: the heading and the message.
  loop->GetSelectedExperiments()->GetAt(0).included = 0;
  Run();
  EXPECT_NE(text.find("No included experiment is a loop calibration."), std::string::npos) << text;
}

}  // namespace
