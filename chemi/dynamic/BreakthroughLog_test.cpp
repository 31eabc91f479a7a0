#include "chemi/dynamic/BreakthroughLog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace NFlowChem;

const std::string kTags = "ALIAS\tGC01 INJ\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\tNOTE";
const std::string kLabels = "USER LABEL\tInject\tArgon 5.0\tHelium\tOven\tLoop\tPressure\tValve\tremark";

// Rows at `step` seconds from 10:00:00, the injection at row `inject`, valve
// 1 open from row `valveFrom` on.
std::string Log(int rows, int step, int inject, int valveFrom, const std::string& decimal = ".", int start = 36000) {
  std::string s = kTags + "\n" + kLabels + "\n";
  for (int i = 0; i < rows; ++i) {
    const int t = (start + i * step) % 86400;
    s += std::to_string(t / 3600) + ":" + std::to_string(t / 60 % 60) + ":" + std::to_string(t % 60) + "\t" +
         (i == inject ? "1" : "0") + "\t1" + decimal + "5\t20\t35" + decimal + "25\t30\t1" + decimal + "0\t" +
         (i >= valveFrom ? "1" : "0") + "\tx\n";
  }
  return s;
}

TEST(BreakthroughLog, CutAtTheFirstInjectionWithTheSeriesAndTheGasLabels) {
  const SBreakthroughLog log = ReadBreakthroughLog(Log(20, 1, 3, 13));
  ASSERT_EQ(log.error, SBreakthroughLog::kNone);
  const SBreakthroughSeries& s = log.series;
  ASSERT_EQ(s.times.size(), 17u);
  EXPECT_EQ(s.times[0], 0u);
  EXPECT_EQ(s.times[16], 16000u);
  EXPECT_EQ(s.carrierFlow[0], 1.5);
  EXPECT_EQ(s.referenceFlow[0], 20);
  EXPECT_EQ(s.sampleTemperature[0], 35.25);
  EXPECT_EQ(s.loopTemperature[0], 30);
  EXPECT_NEAR(s.carrierPressure[0], 14.5038, 1e-4);
  EXPECT_EQ(s.valveStates[10][0], 1);
  EXPECT_EQ(s.switchTimes, (std::vector<uint32_t>{10000}));
  EXPECT_TRUE(s.loopFlow.empty());
  ASSERT_EQ(log.flowControllerLabels.size(), 2u);
  EXPECT_EQ(log.flowControllerLabels[0], CStr(u"Argon"));
  EXPECT_EQ(log.flowControllerLabels[1], CStr(u"Helium"));
}

// Without an injection the clock times stay: 10:00:00 is 36,000 s.
TEST(BreakthroughLog, ClockTimesStayWithoutAnInjection) {
  const SBreakthroughLog log = ReadBreakthroughLog(Log(3, 10, -1, 99));
  ASSERT_EQ(log.error, SBreakthroughLog::kNone);
  EXPECT_EQ(log.series.times, (std::vector<uint32_t>{36000000, 36010000, 36020000}));
  EXPECT_TRUE(log.series.switchTimes.empty());
}

// A run past midnight: the clock starts again at 0:00:00, the times of the
// run go on (23:59:40 to 0:00:20 at 10 s from the injection at 23:59:50).
TEST(BreakthroughLog, RunPastMidnightKeepsItsTimesInOrder) {
  const SBreakthroughLog log = ReadBreakthroughLog(Log(5, 10, 1, 3, ".", 86380));
  ASSERT_EQ(log.error, SBreakthroughLog::kNone);
  EXPECT_EQ(log.series.times, (std::vector<uint32_t>{0, 10000, 20000, 30000}));
  EXPECT_EQ(log.series.switchTimes, (std::vector<uint32_t>{20000}));
  // Without an injection the clock times go on past a day.
  const SBreakthroughLog plain = ReadBreakthroughLog(Log(3, 10, -1, 99, ".", 86390));
  EXPECT_EQ(plain.series.times, (std::vector<uint32_t>{86390000, 86400000, 86410000}));
}

// After a valve change the next five seconds of rows are skipped: the valve
// shut at row 11 and open again at row 12 goes unrecorded at 1 s spacing,
// while at 10 s spacing no row is skipped.
TEST(BreakthroughLog, ValveSwitchTimesSkipFiveSecondsAfterEachChange) {
  struct Case {
    int step;
    std::vector<uint32_t> switches;
  } const cases[] = {{1, {10000}}, {10, {100000, 110000, 120000}}};
  for (const Case& c : cases) {
    std::string text = kTags + "\n" + kLabels + "\n";
    for (int i = 0; i < 20; ++i)
      text += "0:0:" + std::to_string(i * c.step) + "\t0\t1\t2\t3\t4\t1\t" + (i == 10 || i >= 12 ? "1" : "0") + "\t\n";
    const SBreakthroughLog log = ReadBreakthroughLog(text);
    ASSERT_EQ(log.error, SBreakthroughLog::kNone) << c.step;
    EXPECT_EQ(log.series.switchTimes, c.switches) << c.step;
  }
}

// The same log reads the same under any locale and with either mark.
TEST(BreakthroughLog, DecimalCommaAndPointReadAlikeWhateverTheLocale) {
  const SBreakthroughLog point = ReadBreakthroughLog(Log(5, 1, 0, 9));
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const SBreakthroughLog comma = ReadBreakthroughLog(Log(5, 1, 0, 9, ","));
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_EQ(comma.error, SBreakthroughLog::kNone);
  EXPECT_EQ(comma.series.carrierFlow, point.series.carrierFlow);
  EXPECT_EQ(comma.series.sampleTemperature, point.series.sampleTemperature);
  EXPECT_EQ(comma.series.carrierPressure, point.series.carrierPressure);
}

TEST(BreakthroughLog, RefusedLogs) {
  const std::string row = "10:00:00\t1\t1.5\t20\t35\t30\t1\t0\tx\n";
  struct Case {
    const char* what;
    std::string text;
    SBreakthroughLog::EError error;
    int line;
  } const cases[] = {
      {"six known tags", "ALIAS\tGC01 INJ\tFIC01 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\nUSER LABEL\ta\tb\tc\td\te\n",
       SBreakthroughLog::kBadHeader, 0},
      {"labels short", kTags + "\nUSER LABEL\ta\n" + row, SBreakthroughLog::kBadHeader, 0},
      {"no label line", kTags + "\nLABEL\ta\tb\tc\td\te\tf\tg\th\n" + row, SBreakthroughLog::kBadHeader, 0},
      {"no data", kTags + "\n" + kLabels + "\n", SBreakthroughLog::kBadData, 0},
      {"blank line", kTags + "\n" + kLabels + "\n" + row + "\n" + row, SBreakthroughLog::kBadData, 0},
      {"field past the columns", kTags + "\n" + kLabels + "\n" + row + "10:00:01\t0\t1\t2\t3\t4\t5\t6\t7\t8\n",
       SBreakthroughLog::kBadData, 4},
      {"word for a number", kTags + "\n" + kLabels + "\n" + "10:00:00\t1\tfull\t20\t35\t30\t1\t0\tx\n",
       SBreakthroughLog::kBadData, 3},
      {"empty field", kTags + "\n" + kLabels + "\n" + "10:00:00\t1\t\t20\t35\t30\t1\t0\tx\n", SBreakthroughLog::kBadData, 3},
      {"bad clock part", kTags + "\n" + kLabels + "\n" + "10:0a:00\t1\t1\t20\t35\t30\t1\t0\tx\n",
       SBreakthroughLog::kBadData, 3},
  };
  for (const Case& c : cases) {
    const SBreakthroughLog log = ReadBreakthroughLog(c.text);
    EXPECT_EQ(log.error, c.error) << c.what;
    EXPECT_EQ(log.badLine, c.line) << c.what;
  }
  // Missing tags named in their sorted order.
  const SBreakthroughLog missing = ReadBreakthroughLog(
      "ALIAS\tFIC01 PV\tFIC02 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tNOTE\nUSER LABEL\ta\tb\tc\td\te\tf\n" + row);
  EXPECT_EQ(missing.error, SBreakthroughLog::kMissingTags);
  EXPECT_EQ(missing.missing, CStr(u"GC01 INJ, VALVE01 STATE"));
  // Without the second flow controller the tags pass and the counts do not.
  const SBreakthroughLog noFic02 = ReadBreakthroughLog(
      "ALIAS\tGC01 INJ\tFIC01 PV\tTIC02 PV\tTIA12 PV\tPIC01 PV\tVALVE01 STATE\nUSER LABEL\ta\tb\tc\td\te\tf\n"
      "10:00:00\t1\t1\t2\t3\t4\t0\n");
  EXPECT_EQ(noFic02.error, SBreakthroughLog::kBadData);
}

TEST(BreakthroughLog, MassToChargeFromTheExperimentName) {
  EXPECT_EQ(MassToChargeFromName(CStr(u"[CO2]: m/z 44")), 44);
  EXPECT_EQ(MassToChargeFromName(CStr(u"Run 1 [Ar]:mass 40 (2)")), 40);
  EXPECT_EQ(MassToChargeFromName(CStr(u"CO2 m/z 44")), -1);
  EXPECT_EQ(MassToChargeFromName(CStr(u"[CO2]: none")), -1);
}

}  // namespace
