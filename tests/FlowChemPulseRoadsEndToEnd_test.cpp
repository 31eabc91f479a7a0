// A pulse run whose peaks are in has its active-gas concentration or its
// ambient pressure typed in the peak editor's Calibration... window, or its
// sample mass retyped on the Sample Information page, afterwards: the pulse
// report's uptake per gram and dispersion, on screen, in the PDF and in the
// spreadsheet, follow the gas law for the typed values (a dose of Vloop
// p/p0 273.15/T times the active share; the uptake divided by the mass), in
// both locales, typed as their users type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemPulseRun.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

using zadtest::flowchem::pulse::ExpectNear;
using zadtest::flowchem::pulse::kLoop;
using zadtest::flowchem::pulse::kLoopCelsius;
using zadtest::flowchem::pulse::kMass;
using zadtest::flowchem::pulse::kShares;
using zadtest::flowchem::pulse::PulseFile;

TEST(FlowChemPulseRoadsEndToEnd, ConcentrationPressureAndMassTypedAfterThePeaksMoveTheUptake) {
  const struct {
    const char* name;
    const char* locale;
    const char* inWindow;  // typed in the Calibration... window
    const char* after;     // typed on the Sample Information page afterwards
    double concentration, mass;
    double kilopascal = 101.325;  // the ambient pressure the loop was filled at
  } roads[] = {
      {"as-imported", "en_US.UTF-8", "", "", 100, kMass},
      {"concentration", "en_US.UTF-8", "type 121 12.5\n", "", 12.5, kMass},
      {"concentration-de", "de_DE.UTF-8", "type 121 12,5\n", "", 12.5, kMass},
      {"mass", "en_US.UTF-8", "", "type 4002 0.4000\n", 100, 0.4},
      {"mass-de", "de_DE.UTF-8", "", "type 4002 0,4000\n", 100, 0.4},
      {"both", "en_US.UTF-8", "type 121 50\n", "type 4002 1.0000\n", 50, 1.0},
      // The file's barometer read 1.01325 bar; the lab's was 95 kPa.
      {"pressure", "en_US.UTF-8", "type 128 95.0\n", "", 100, kMass, 95},
      {"pressure-de", "de_DE.UTF-8", "type 128 95,0\n", "", 100, kMass, 95},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    if (!CProgramSandbox::HasLocale(road.locale)) continue;
    CProgramSandbox box;
    box.SetLocale(road.locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/pulse.Zolt";
    plat::WriteFileAtomic(source, PulseFile());
    const std::string sample = box.Data() + "/pulse.SMP";
    // 1 % platinum in the default sample; the run imported; the peaks
    // found with hydrogen chosen, saved; then the values retyped.
    fc::RunScript(box,
                  "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\n"
                  "command 1003\nclose\n",
                  "default.out");
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string found = fc::RunScript(
        box, "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\ncommand 1003\nclose\n",
        "found.out");
    EXPECT_EQ(found.find("box:"), std::string::npos) << found;
    const std::string edited = fc::RunScript(box,
                                             "open " + sample + "\nview 4\npress 117\n" + road.inWindow + "press 1\n" +
                                                 (*road.after ? "view 1\ntab Sample Information\n" + std::string(road.after) : "") +
                                                 "command 1002\ncommand 1003\nclose\n",
                                             "edit.out");
    // The question whether the peaks are found again is answered by the
    // scripted run's default (they are kept and their quantities computed
    // again); no other box.
    const size_t asked = edited.find("box: The gas, its concentration or the ambient pressure changed.");
    EXPECT_EQ(edited.find("box:", asked == std::string::npos ? 0 : asked + 5), std::string::npos) << edited;
    EXPECT_EQ(edited.find("greyed"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;

    const fc::SOutputs o = fc::Report(box, sample, {"Pulse Chemisorption"}, std::string("pulse-road-") + road.name);
    // By hand: each pulse doses 0.05 cm3 at the loop's 30 degrees and
    // 760 mmHg, of which the active share; the peaks (0.5, 0.8, 1, 1 of the
    // saturated one) left 0.5 + 0.2 of a dose on the sample.
    const double dose =
        kLoop * road.kilopascal / 101.325 * 273.15 / (kLoopCelsius + 273.15) * road.concentration / 100;
    const double uptake = dose * (0.5 + 0.2) / road.mass;  // cm3 STP per gram
    const double dispersion = uptake / 22414 * 2 * 100 / (0.01 / 195.09);
    // The page and the sheet's text cells write the locale's decimal comma.
    std::string screen = o.screen, rows = o.rows, pdf = o.pdf;
    if (road.locale[0] == 'd')
      for (std::string* t : {&screen, &rows, &pdf}) std::replace(t->begin(), t->end(), ',', '.');
    for (const auto& [where, text] : {std::pair<std::string, const std::string&>{"screen", screen},
                                      std::pair<std::string, const std::string&>{"spreadsheet", rows},
                                      std::pair<std::string, const std::string&>{"PDF", pdf}}) {
      ExpectNear(where, text, "Cumulative quantity:", uptake / 22.414);
      ExpectNear(where, text, "Metal dispersion:", dispersion);
    }
  }
}

}  // namespace

namespace {

// The detector calibration files of the documents folder's units.
std::vector<std::string> CalibrationFilesUnder(const std::string& param) {
  std::vector<std::string> units, out;
  plat::ListDir(param, units);
  for (const std::string& u : units) {
    std::vector<std::string> names;
    plat::ListDir(param + "/" + u, names);
    for (const std::string& n : names)
      if (n.size() > 4 && (n.substr(n.size() - 4) == ".TCD" || n.substr(n.size() - 4) == ".tcd"))
        out.push_back(param + "/" + u + "/" + n);
  }
  return out;
}

// "Calibrate from the peaks..." on a pulse run: the first two doses were
// partly taken up (peaks of 0.5 and 0.8 of the saturated one), so only the
// last two, which passed whole, calibrate the detector, and the user is told
// which. Their one dose gives a response factor (a line through zero), and
// R² describes that line. Typed in both locales: the calibration's own
// window shows the points, its coefficients and R².
TEST(FlowChemPulseRoadsEndToEnd, CalibratingFromAPulseRunTakesTheInjectionsThatPassedWhole) {
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    box.SetLocale(locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/pulse.Zolt";
    plat::WriteFileAtomic(source, PulseFile());
    const std::string sample = box.Data() + "/pulse.SMP";
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
    ASSERT_FALSE(Slurp(sample).empty());
    fc::RunScript(box,
                  "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\ncommand 1003\nclose\n",
                  "found.out");
    const std::string out = fc::RunScript(box,
                                          "open " + sample +
                                              "\nview 4\npress 117\npress 126\nframes\nread 105\nread 106\nread 111\n"
                                              "check 104 on\nread 106\nread 111\npress 115\npress 116\nclose\nreply no\n",
                                          "cal.out");
    EXPECT_EQ(out.find("no control"), std::string::npos) << out;
    EXPECT_NE(out.find("box: The sample took up part of some doses of 1: Pt 1% on alumina: only injections 3, 4, "
                       "which passed it whole"),
              std::string::npos)
        << out;
    // By hand: a dose is 0.05 cm3 at 30 °C and 760 mmHg, 0.05 x 273.15 /
    // 303.15 cm3 STP = 2.01000 umol (22.414 cm3 a mmol); a saturated peak's
    // area is 800 mV x 6 s x sqrt(2 pi) = 200.5418 mV min. The factor is
    // the dose over that area; the two equal points lie on it (R² 1), with
    // or without Force through zero.
    const double dose = kLoop * 273.15 / (kLoopCelsius + 273.15) / 22.414 * 1000;
    const double area = 800 * 6 * std::sqrt(2 * M_PI) / 60;
    std::string said = out;
    if (locale[0] == 'd') std::replace(said.begin(), said.end(), ',', '.');
    const std::vector<fc::SPrinted> c0 = fc::NumbersAfter(said, "read: 105 | enabled | text: ");
    const std::vector<fc::SPrinted> c1 = fc::NumbersAfter(said, "read: 106 | enabled | text: ");
    const std::vector<fc::SPrinted> r2 = fc::NumbersAfter(said, "read: 111 | enabled | text: ");
    ASSERT_FALSE(c0.empty() || c1.empty() || r2.empty()) << out;
    EXPECT_EQ(c0.front().value, 0.0) << out;
    EXPECT_NEAR(c1.front().value, dose / area, 2e-4 * dose / area) << out;
    EXPECT_NEAR(r2.front().value, 1.0, 1e-6) << out;
    const size_t zero = said.find("step: check 104 on");
    ASSERT_NE(zero, std::string::npos);
    const std::vector<fc::SPrinted> c1Zero = fc::NumbersAfter(said.substr(zero), "read: 106 | enabled | text: ");
    ASSERT_FALSE(c1Zero.empty()) << out;
    EXPECT_NEAR(c1Zero.front().value, dose / area, 2e-4 * dose / area) << out;

    // The saved file holds the two saturated injections only, each the
    // whole dose (cm3 STP) at its area (stored in V min).
    const std::vector<std::string> files = CalibrationFilesUnder(box.Docs() + "/param");
    ASSERT_EQ(files.size(), 1u) << out;
    std::unique_ptr<CHrxHub> ownHub;
    if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
    const bool ownManager = CFileManager::Get() == nullptr;
    if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
    {
      CNexilCalibrationFile f(CFileSpec::FromNative(files[0]), HRX_READER);
      ASSERT_TRUE(f.IsReadOk()) << files[0];
      ASSERT_EQ(f.GetPoints().size(), 2u) << out;
      for (const CNexilNewPeakInfo& p : f.GetPoints()) {
        EXPECT_NEAR(p.y, kLoop * 273.15 / (kLoopCelsius + 273.15), 1e-5);
        EXPECT_NEAR(p.x, area / 1000, 1e-4 * area / 1000);
      }
    }
    if (ownManager) CFileManager::Destroy();
  }
}

}  // namespace

namespace {

// Units changed with a TPD run's report open (View > Units: µmol, °C): the
// window follows in every part, the summary's "Flow at start" row and the
// Temperature vs. Time graph with its axis as well as the tables, and so do
// the PDF and the spreadsheet written from it afterwards. By hand: the
// carrier's 20 cm3 STP/min are 892.3 umol/min (22.414 cm3 a mmol); the
// sample's 35 °C are 308.15 K.
TEST(FlowChemPulseRoadsEndToEnd, UnitsChangedWithTheReportOpenReachEveryRowAxisAndColumn) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  std::string file = PulseFile();
  file.replace(file.find("PulseChem"), 9, "TPD");
  plat::WriteFileAtomic(src + "/tpd.Zolt", file);
  fc::RunScript(box, "answer \"" + src + "/tpd.Zolt\"\ncommand 1017\ncommand 1003\nclose\n", "import.out");
  const std::string sample = box.Data() + "/tpd.SMP";
  ASSERT_FALSE(Slurp(sample).empty());
  const std::string before = box.File("before.txt"), after = box.File("after.txt"), pdf = box.File("units.PDF"),
                    xls = box.File("units.XLS");
  const std::string out = fc::RunScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\nclick 1428\nreportshown\nreporttext " + before +
          "\ncommand 1100\nunitdialog check 100 on\nunitdialog check 124 on\nunitdialog check 126 on\n"
          "unitdialog press 1\nreporttext " + after + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
          "\nanswer " + xls + "\nreportbutton 101\nwait " + xls + "\nclose\nreply no\n",
      "units.out");
  for (const char* bad : {"no control", "not offered", "no dialog", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string first = Slurp(before), shown = Slurp(after);
  ASSERT_NE(first.find("Flow at start"), std::string::npos) << first.substr(0, 3000);
  const std::string pdfText = fc::Shell("pdftotext -layout '" + pdf + "' -");
  const std::string cells = fc::Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                      "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                      "    print(chr(9).join(repr(c.value) for c in s.row(r)))\" '" + xls + "'");
  EXPECT_NE(first.find("(K)"), std::string::npos) << "the report opened in kelvin";
  for (const auto& [where, text] : {std::pair<std::string, const std::string&>{"screen", shown},
                                    std::pair<std::string, const std::string&>{"PDF", pdfText},
                                    std::pair<std::string, const std::string&>{"spreadsheet", cells}}) {
    SCOPED_TRACE(where);
    const size_t flow = text.find("Flow at start:");
    ASSERT_NE(flow, std::string::npos) << text.substr(0, 3000);
    const std::string row = text.substr(flow, text.find('\n', flow) - flow);
    EXPECT_NE(row.find("µmol/min"), std::string::npos) << row;
    ExpectNear(where, row, "Flow at start:", 20.0 / 22.414 * 1000);
    // The graph's axis and its column: degrees Celsius, no kelvin left.
    EXPECT_NE(text.find("Temperature (°C)"), std::string::npos) << text.substr(0, 3000);
    EXPECT_EQ(text.find("(K)"), std::string::npos) << text.substr(text.find("(K)") - std::min<size_t>(text.find("(K)"), 300), 600);
  }
  // The first temperature under the axis: 35 °C on the screen and in the
  // spreadsheet's number cell.
  for (const std::string* t : {&shown, &cells}) {
    // The graph's column titles follow its curve's title.
    const size_t column = t->find("Time (min)", t->find("Temperature (°C) - 1: Pt 1% on alumina"));
    ASSERT_NE(column, std::string::npos) << *t;
    const size_t line = t->find('\n', column) + 1;
    std::string first = t->substr(line, t->find('\n', line) - line);
    std::istringstream values(first);
    double time = -1, celsius = 0;
    values >> time >> celsius;
    EXPECT_NEAR(celsius, 35.0, 1e-3) << first;
  }
}

}  // namespace
