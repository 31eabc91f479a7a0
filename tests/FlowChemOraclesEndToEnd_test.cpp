// Flow-chemisorption numbers in the real program against python3 oracles
// written from the formulas alone: a sample made from File > New Sample,
// given its experiments as the instrument writes them, reported from its
// Report Options page; the numbers on the screen and in the spreadsheet, in
// the user's units, are those the oracle computes from the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/FlowChemReportRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

bool HaveTools() {
  return std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") == 0 &&
         std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string Json(const std::vector<double>& v) {
  std::ostringstream o;
  o.precision(17);
  o << '[';
  for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << v[i];
  return o.str() + ']';
}

// ---- loop calibration

struct SLoopCase {
  bool peakAnalysis = false;
  std::vector<uint32_t> kinds;
  std::vector<double> volumes, pressures;
  fc::StatusEvents events;  // code, ms
  std::vector<std::array<double, 3>> peaks;  // start, end (minutes), signed area
};

// The loop channel of the recording reads 107 degrees C at the start; the
// experiment's entered ambient values are 22.5 degrees C and 745 mmHg.
constexpr double kLoopC = 107, kAmbientC = 22.5, kAmbientP = 745;

bool AddLoopExperiment(const std::string& sample, const SLoopCase& k) {
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 0;
  c.points = 10000;  // 1000 s
  c.extraChannels = {107};
  c.events = [&k](size_t) { return k.events; };
  c.adjust = [&k](fc::SExperiment& e, size_t) {
    e.type = 8;
    e.name = u"Loop";
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.ambT = kAmbientC;
    e.ambP = kAmbientP;
    e.loopVolumes = k.volumes;
    e.injectionPressures = k.pressures;
    e.injectionStatus = k.kinds;
    e.peaks.clear();
    for (const auto& p : k.peaks) {
      fc::SPeak q;
      q.start = static_cast<uint32_t>(std::lround(p[0] * 60000));
      q.stop = static_cast<uint32_t>(std::lround(p[1] * 60000));
      q.center = (q.start + q.stop) / 2;
      q.area = p[2];
      e.peaks.push_back(q);
    }
  };
  return fc::AddFlowChemData(sample, c);
}

std::string LoopInput(const SLoopCase& k) {
  std::ostringstream o;
  o.precision(17);
  o << "{\"mode\": \"" << (k.peakAnalysis ? "peaks" : "matching") << "\", \"ambient_pressure\": " << kAmbientP
    << ", \"ambient_c\": " << kAmbientC << ", \"loop_c\": " << kLoopC << ", \"volumes\": " << Json(k.volumes)
    << ", \"pressures\": " << Json(k.pressures) << ", \"kinds\": [";
  for (size_t i = 0; i < k.kinds.size(); ++i) o << (i ? "," : "") << k.kinds[i];
  o << "], \"events\": [";
  for (size_t i = 0; i < k.events.size(); ++i)
    o << (i ? "," : "") << '[' << k.events[i].first << ',' << k.events[i].second / 60000.0 << ']';
  o << "], \"peaks\": [";
  for (size_t i = 0; i < k.peaks.size(); ++i)
    o << (i ? "," : "") << '[' << k.peaks[i][0] << ',' << k.peaks[i][1] << ',' << k.peaks[i][2] << ']';
  o << "], \"units\": {\"pressure\": \"kPa\", \"amount\": \"mmol\"}}\n";
  return o.str();
}

// The report text between two titles.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return std::string();
  const size_t b = text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The peak numbers of a peak table: its rows' first cells.
std::vector<double> TableRows(const std::string& table) {
  std::vector<double> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    double n = 0, start = 0, end = 0;
    if (words >> n >> start >> end && n == std::floor(n)) rows.push_back(n);
  }
  return rows;
}

void ExpectLoopReport(const fc::SOutputs& o, const fc::OracleValues& want, bool peakAnalysis) {
  ASSERT_TRUE(want.count("loop_volume")) << "python3 oracle did not answer";
  const std::string& s = o.screen;
  ASSERT_NE(s.find("Calibration Peaks"), std::string::npos) << o.said << s;
  EXPECT_EQ(TableRows(Between(s, "Calibration Peaks", "Loop Peaks")), want.at("cal_rows")) << s;
  EXPECT_EQ(TableRows(Between(s, "Loop Peaks", "Loop temperature:")), want.at("loop_rows")) << s;
  // A new installation's units: kPa and mmol.
  EXPECT_NE(s.find("Ambient pressure:    99.3 kPa"), std::string::npos) << s;
  for (const auto* where : {&o.screen, &o.rows}) {
    const std::string name = where == &o.screen ? "screen" : "spreadsheet";
    fc::ExpectShown(name, *where, "Loop temperature:", kLoopC);
    fc::ExpectShown(name, *where, "Ambient temperature:", kAmbientC);
    fc::ExpectShown(name, *where, "Ambient pressure:", want.at("ambient_pressure")[0]);
    fc::ExpectShown(name, *where, "Mean calibration peak area:", want.at("cal_mean")[0]);
    fc::ExpectShown(name, *where, "Mean loop peak area:", want.at("loop_mean")[0]);
    fc::ExpectShown(name, *where, "Loop volume at STP (loop at 107.0 °C):", want.at("loop_stp")[0]);
    // "Loop volume:" is the last row, behind the STP row's "Loop volume at".
    const std::vector<fc::SPrinted> volume = fc::NumbersAfter(*where, "Loop volume:");
    ASSERT_FALSE(volume.empty()) << name;
    EXPECT_TRUE(fc::Agrees(volume.back(), want.at("loop_volume")[0]))
        << name << ": loop volume " << volume.back().value << ", the oracle " << want.at("loop_volume")[0];
    if (peakAnalysis) {
      fc::ExpectShown(name, *where, "Injection volume at STP:", want.at("injection_stp")[0]);
    } else {
      // A row per calibration injection: the first labelled, the others not.
      const std::vector<fc::SPrinted> stp = fc::NumbersAfter(*where, "Injection volume at STP:");
      ASSERT_EQ(stp.size(), 1u) << name;
      EXPECT_TRUE(fc::Agrees(stp[0], want.at("cal_stp")[0])) << name << " " << stp[0].value;
    }
  }
}

// The program's own instrument matches injections to peaks by the status
// events: calibration injections (kind 1, event 2) and loop injections
// (event 3) alternate, one injection finds no peak in its window, and the
// first calibration-count matched entries are the calibration points.
TEST(FlowChemOracleEndToEnd, LoopCalibrationByInjectionMatching) {
  if (!HaveTools()) GTEST_SKIP() << "needs xlrd and pdftotext";
  CProgramSandbox box;
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = fc::NewSample(box, "loop.SMP");
  SLoopCase k;
  k.kinds = {1, 0, 1, 1, 0, 0, 0};
  k.volumes = {0.1, 0.5, 0.12, 0.1, 0.5, 0.5, 0.5};
  k.pressures = {745, 760, 745, 745, 770, 765, 772};
  k.events = {{2, 60000}, {3, 180000}, {2, 300000}, {2, 420000}, {3, 540000}, {3, 660000}, {3, 780000}, {5, 900000}};
  k.peaks = {{1.5, 2.5, 2.0}, {3.5, 4.5, 9.5}, {5.5, 6.5, 2.5}, {9.5, 10.5, 10.2}, {11.5, 12.5, 9.8}, {13.5, 14.5, 10.1}};
  ASSERT_TRUE(AddLoopExperiment(sample, k));
  const std::string input = box.File("loop.json");
  plat::WriteFileAtomic(input, LoopInput(k));
  const fc::OracleValues want = fc::RunOracle("loop_calibration_oracle.py", input);
  const fc::SOutputs o = fc::Report(box, sample, {"Loop Calibration"}, "flowchem-loop-matching");
  if (std::getenv("FCORACLE_DUMP")) std::cerr << o.said << o.screen << o.cells;
  ExpectLoopReport(o, want, false);
  // Each calibration injection's own volume, both in the table.
  const std::vector<fc::SPrinted> volumes = fc::NumbersAfter(o.screen, "Injection volume:");
  ASSERT_FALSE(volumes.empty()) << o.screen;
  EXPECT_TRUE(fc::Agrees(volumes[0], want.at("cal_volumes")[0])) << o.screen;
  EXPECT_NE(o.xmlLint.find("well-formed"), std::string::npos) << o.xmlLint;
}

// The older instruments inject three times from the calibration and three
// times from the loop; the means are group sums over three even when a
// peak is missing (five peaks here).
TEST(FlowChemOracleEndToEnd, LoopCalibrationOfThePeakAnalysisInstruments) {
  if (!HaveTools()) GTEST_SKIP() << "needs xlrd and pdftotext";
  CProgramSandbox box;
  // A lab that reads its temperatures in degrees Celsius.
  plat::WriteFileAtomic(box.Ini(), "[private]\nAbsTemp=\xC2\xB0" "C\n");
  const std::string sample = fc::NewSample(box, "loop.SMP", "Jevk Zadoravo");
  SLoopCase k;
  k.peakAnalysis = true;
  k.kinds = {0};
  k.volumes = {0.25};
  k.pressures = {745};
  k.events = {{2, 60000}, {5, 900000}};
  k.peaks = {{1.5, 2.5, 2.0}, {3.5, 4.5, 2.2}, {5.5, 6.5, 2.1}, {7.5, 8.5, 9.9}, {9.5, 10.5, 10.3}};
  ASSERT_TRUE(AddLoopExperiment(sample, k));
  const std::string input = box.File("loop.json");
  plat::WriteFileAtomic(input, LoopInput(k));
  const fc::OracleValues want = fc::RunOracle("loop_calibration_oracle.py", input);
  const fc::SOutputs o = fc::Report(box, sample, {"Loop Calibration"}, "flowchem-loop-peaks");
  if (std::getenv("FCORACLE_DUMP")) std::cerr << o.said << o.screen << o.cells;
  ExpectLoopReport(o, want, true);
  // The missing sixth peak is said under the results.
  EXPECT_NE(o.screen.find("5 peaks found; six are expected."), std::string::npos) << o.screen;
}

// ---- flow Langmuir

struct SLangmuirExperiment {
  double concentration;         // percent of the active gas, entered
  std::vector<double> volumes;  // cm3 STP taken up by each peak
};

// Four flowing-gas experiments on 0.5 g: one of two peaks, one without any
// (it still gives the fit a point).
const std::vector<SLangmuirExperiment> kLangmuir = {
    {5, {0.1}}, {10, {0.09, 0.06}}, {15, {}}, {20, {0.2}}, {25, {0.23}}};
constexpr double kLangmuirMass = 0.5, kSaturation = 760, kCrossSection = 0.162;

bool AddLangmuirExperiments(const std::string& sample) {
  fc::SSampleContent c;
  c.experiments = kLangmuir.size();
  c.linkedToFirst = 0;
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.type = 3;
    e.name = u"Flow " + std::u16string(1, static_cast<char16_t>(u'1' + i));
    e.loopFlow = 0;
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.conc = kLangmuir[i].concentration;
    e.concSet = 1;
    e.sat = kSaturation;
    e.satSet = 1;
    e.csArea = kCrossSection;
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.peaks.clear();
    for (size_t k = 0; k < kLangmuir[i].volumes.size(); ++k) {
      fc::SPeak p;
      p.start = static_cast<uint32_t>(60000 * (2 * k + 1));
      p.stop = p.start + 30000;
      p.center = p.start + 15000;
      p.quantity = kLangmuir[i].volumes[k];
      e.peaks.push_back(p);
    }
  };
  return fc::AddFlowChemData(sample, c);
}

std::string LangmuirInput(const std::string& pressure, const std::string& amount, const std::vector<size_t>& left) {
  std::ostringstream o;
  o.precision(17);
  o << "{\"mass\": " << kLangmuirMass << ", \"cross_section\": " << kCrossSection << ", \"units\": {\"pressure\": \""
    << pressure << "\", \"amount\": \"" << amount << "\"}, \"experiments\": [";
  const char* comma = "";
  for (size_t i = 0; i < kLangmuir.size(); ++i) {
    if (std::find(left.begin(), left.end(), i) != left.end()) continue;
    o << comma << "{\"number\": " << i + 1 << ", \"concentration\": " << kLangmuir[i].concentration
      << ", \"saturation\": " << kSaturation << ", \"volumes\": " << Json(kLangmuir[i].volumes) << "}";
    comma = ",";
  }
  o << "]}\n";
  return o.str();
}

// The rows of the points table: five numbers each, the first a whole
// experiment number.
std::vector<std::vector<fc::SPrinted>> PointRows(const std::string& text) {
  std::vector<std::vector<fc::SPrinted>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t i = 0;
    std::vector<fc::SPrinted> row;
    for (fc::SPrinted p; fc::NextNumber(line, i, line.size(), p);) row.push_back(p);
    if (row.size() == 5 && row[0].value == std::floor(row[0].value) && row[0].value >= 1 &&
        line.find_first_not_of(" \t\r0123456789.e+-") == std::string::npos)
      rows.push_back(row);
  }
  return rows;
}

void ExpectLangmuirReport(const std::string& name, const std::string& text, const fc::OracleValues& want) {
  const std::vector<std::vector<fc::SPrinted>> rows = PointRows(text);
  const std::vector<double>& w = want.at("rows");
  ASSERT_EQ(rows.size() * 5, w.size()) << name << "\n" << text.substr(0, 6000);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < 5; ++c)
      EXPECT_TRUE(fc::Agrees(rows[r][c], w[5 * r + c]))
          << name << ": points row " << r + 1 << " column " << c + 1 << " shows " << rows[r][c].value << ", the oracle "
          << w[5 * r + c];
  const struct {
    const char* label;
    const char* value;
    const char* error;
  } results[] = {{"Slope:", "slope", "slope_error"},
                 {"Y-intercept:", "intercept", "intercept_error"},
                 {"Correlation coefficient:", "correlation", nullptr},
                 {"Langmuir constant:", "constant", nullptr},
                 {"Monolayer volume:", "monolayer", nullptr},
                 {"Langmuir surface area:", "area", nullptr}};
  for (const auto& r : results) {
    const std::vector<fc::SPrinted> n = fc::LineNumbers(text, r.label);
    ASSERT_GE(n.size(), r.error ? 2u : 1u) << name << ": " << r.label << "\n" << text.substr(0, 6000);
    EXPECT_TRUE(fc::Agrees(n[0], want.at(r.value)[0]))
        << name << ": " << r.label << " shows " << n[0].value << ", the oracle " << want.at(r.value)[0];
    if (r.error) {
      EXPECT_TRUE(fc::Agrees(n[1], want.at(r.error)[0]))
          << name << ": " << r.label << " error " << n[1].value << ", the oracle " << want.at(r.error)[0];
    }
  }
}

// The sample is reported in the gas-amount units chosen in the Units
// window, as the window stores the choice: in mmol/g with every experiment
// (the one without peaks gives its point of the default saturation
// pressure), in µmol/g without it, taken out on the report's options page.
TEST(FlowChemOracleEndToEnd, LangmuirFitInTheUsersUnits) {
  if (!HaveTools()) GTEST_SKIP() << "needs xlrd and pdftotext";
  if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs numpy";
  CProgramSandbox box;
  const std::string sample = fc::NewSample(box, "langmuir.SMP", "Jevk Zadoravo");
  const std::string mass = fc::RunScript(
      box, "open " + sample + "\nview 1\ntab Sample Information\ntype 4002 0.5\ncommand 1002\ncommand 1003\nclose\n",
      "mass.out");
  ASSERT_TRUE(AddLangmuirExperiments(sample)) << mass;
  const struct {
    const char* amount;
    const char* choice;
    const char* label;
    std::vector<size_t> left;
  } units[] = {{"mmol", "mmol", "(mmol/g)", {}}, {"umol", "µmol", "(µmol/g)", {2}}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.amount);
    const std::string input = box.File(std::string("langmuir-") + u.amount + ".json");
    plat::WriteFileAtomic(input, LangmuirInput("kPa", u.amount, u.left));
    const fc::OracleValues want = fc::RunOracle("flow_langmuir_oracle.py", input);
    ASSERT_TRUE(want.count("slope")) << "python3 oracle did not answer";
    plat::WriteFileAtomic(box.Ini(), std::string("[private]\nGasAdsorbed=") + u.choice + "\n");
    std::string choices;
    for (size_t i : u.left)
      choices += "choose 1221 Langmuir Surface Area\npress 1220\ncheck 300 " + std::to_string(i + 1) + ": Flow " +
                 std::to_string(i + 1) + " off\npress 1422\n";
    const fc::SOutputs o =
        fc::Report(box, sample, {"Langmuir Surface Area"}, std::string("flowchem-langmuir-") + u.amount, choices);
    if (std::getenv("FCORACLE_DUMP")) std::cerr << o.said << o.screen << o.rows;
    EXPECT_NE(o.screen.find(u.label), std::string::npos) << o.screen;
    ExpectLangmuirReport("screen", o.screen, want);
    ExpectLangmuirReport("spreadsheet", o.rows, want);
    EXPECT_EQ(o.screen.find("No usable peak data.") != std::string::npos, u.left.empty()) << o.screen;
    EXPECT_NE(o.xmlLint.find("well-formed"), std::string::npos) << o.xmlLint;
  }
}

}  // namespace
